#include "halvex/browser/ui/mac/shell_site_info_panel_mac.h"

namespace halvex {

HalvexSiteInfoPanel::HalvexSiteInfoPanel() = default;
HalvexSiteInfoPanel::~HalvexSiteInfoPanel() = default;

void HalvexSiteInfoPanel::showUnderRect(NSRect screen_anchor,
                                        NSWindow* window,
                                        const ShellSiteInfo& info) {}

void HalvexSiteInfoPanel::showCenteredInRect(NSRect screen_area,
                                             NSWindow* window,
                                             const ShellSiteInfo& info) {}

void HalvexSiteInfoPanel::moveCenteredToRect(NSRect screen_area) {}

void HalvexSiteInfoPanel::setInfo(const ShellSiteInfo& info) {}

bool HalvexSiteInfoPanel::isShown() const {
  return false;
}

int HalvexSiteInfoPanel::tabId() const {
  return 0;
}

void HalvexSiteInfoPanel::close() {}

}  // namespace halvex
