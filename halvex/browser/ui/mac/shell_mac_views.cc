#include "halvex/browser/ui/mac/shell_mac_views.h"

#include <utility>

#include "base/no_destructor.h"
#include "halvex/browser/ui/mac/shell_command_bar_bridge.h"
#include "halvex/browser/ui/mac/shell_headless_bridges.h"
#include "halvex/browser/ui/mac/shell_overview_bridge.h"
#include "halvex/browser/ui/mac/shell_page_overlay_bridge.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge.h"
#include "halvex/browser/ui/mac/shell_window_frame_bridge.h"

namespace halvex {

namespace {

ShellMacViewsFactory& InstalledFactory() {
  static base::NoDestructor<ShellMacViewsFactory> factory;
  return *factory;
}

}  // namespace

ShellMacViews::ShellMacViews() = default;

ShellMacViews::ShellMacViews(ShellMacViews&& other) noexcept {
  *this = std::move(other);
}

ShellMacViews& ShellMacViews::operator=(ShellMacViews&& other) noexcept {
  if (this == &other) {
    return *this;
  }
  Reset();
  sidebar = std::move(other.sidebar);
  toolbar = std::move(other.toolbar);
  command_bar = std::move(other.command_bar);
  page_overlay = std::move(other.page_overlay);
  overview = std::move(other.overview);
  window_frame = std::move(other.window_frame);
  return *this;
}

ShellMacViews::~ShellMacViews() {
  Reset();
}

void ShellMacViews::Reset() {
  window_frame.reset();
  overview.reset();
  page_overlay.reset();
  command_bar.reset();
  toolbar.reset();
  sidebar.reset();
}

ShellMacViews CreateShellMacViews(ShellSidebarDelegate* sidebar,
                                  ShellToolbarDelegate* toolbar,
                                  ShellCommandBarDelegate* command_bar,
                                  ShellPageOverlayDelegate* page_overlay,
                                  ShellDownloadsDelegate* downloads,
                                  ShellOverviewDelegate* overview) {
  const ShellMacViewsDelegates delegates{sidebar,      toolbar,   command_bar,
                                         page_overlay, downloads, overview};
  const ShellMacViewsFactory& factory = InstalledFactory();
  ShellMacViews views =
      factory ? factory.Run(delegates) : CreateHeadlessShellMacViews(delegates);
  if (views.sidebar) {
    views.sidebar->SetDownloadsDelegate(downloads);
  }
  if (views.page_overlay) {
    views.page_overlay->SetDownloadsDelegate(downloads);
  }
  return views;
}

ScopedShellMacViewsFactory::ScopedShellMacViewsFactory(
    ShellMacViewsFactory factory)
    : previous_(std::move(InstalledFactory())) {
  InstalledFactory() = std::move(factory);
}

ScopedShellMacViewsFactory::~ScopedShellMacViewsFactory() {
  InstalledFactory() = std::move(previous_);
}

}  // namespace halvex
