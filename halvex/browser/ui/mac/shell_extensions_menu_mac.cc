#include "halvex/browser/ui/mac/shell_extensions_menu_mac.h"

namespace halvex {

HalvexExtensionsMenu::HalvexExtensionsMenu() = default;
HalvexExtensionsMenu::~HalvexExtensionsMenu() = default;

void HalvexExtensionsMenu::showUnder(NSView* anchor,
                                     const ShellExtensionsMenu& menu) {}

void HalvexExtensionsMenu::setMenu(const ShellExtensionsMenu& menu) {}

bool HalvexExtensionsMenu::isShown() const {
  return false;
}

NSView* HalvexExtensionsMenu::button() const {
  return nullptr;
}

void HalvexExtensionsMenu::close() {}

}  // namespace halvex
