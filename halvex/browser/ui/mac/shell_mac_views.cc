/*
 * Builds the set of native views of one shell window and fixes the order in which they are made
 * and torn down. A creation call gathers the delegates, then either hands them to a factory
 * installed for the moment or runs the default makers. It attaches the downloads delegate last,
 * the same way for both paths. The resulting set is movable and owns its views, which go in the
 * reverse of the order they were made. The installed factory is state shared by the whole process
 * and is swapped by a scoped object.
 */
#include "halvex/browser/ui/mac/shell_mac_views.h"

#include <utility>

#include "base/no_destructor.h"
#include "halvex/browser/ui/mac/shell_command_bar_bridge.h"
#include "halvex/browser/ui/mac/shell_command_bar_mac.h"
#include "halvex/browser/ui/mac/shell_headless_bridges.h"
#include "halvex/browser/ui/mac/shell_overview_bridge.h"
#include "halvex/browser/ui/mac/shell_overview_bridge_mac.h"
#include "halvex/browser/ui/mac/shell_page_overlay_bridge.h"
#include "halvex/browser/ui/mac/shell_page_overlay_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge_mac.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge_mac.h"
#include "halvex/browser/ui/mac/shell_window_frame_bridge.h"
#include "halvex/browser/ui/mac/shell_window_frame_mac.h"

namespace halvex {

namespace {

// Holds an empty callback until a factory is installed, which means the default makers are used.
ShellMacViewsFactory& InstalledFactory() {
  static base::NoDestructor<ShellMacViewsFactory> factory;
  return *factory;
}

// A bridge whose native views are not built yet; its delegate is unused.
template <typename Bridge, typename Headless, typename... Delegate>
std::unique_ptr<Bridge> MakeHeadless(Delegate*...) {
  return std::make_unique<Headless>();
}

}  // namespace

ShellMacViews::ShellMacViews() = default;

// All members start out empty, so the assignment's reset has nothing to destroy here.
ShellMacViews::ShellMacViews(ShellMacViews&& other) noexcept {
  *this = std::move(other);
}

ShellMacViews& ShellMacViews::operator=(ShellMacViews&& other) noexcept {
  // Without this check, moving a set onto itself would destroy its views in the reset below.
  if (this == &other) {
    return *this;
  }
  // Tears down the current views in the fixed order first. The assignments alone would replace
  // them one by one starting with the sidebar, which is to go last.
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
  // Explicit, so the views go in this order whatever order the members are declared in.
  Reset();
}

// The reverse of the order in MakeShellMacViews: the window frame, made last, goes first and the
// sidebar last. Empty members are fine, so it can run on a set that was moved from. A new view
// needs a line here and in the move assignment.
void ShellMacViews::Reset() {
  window_frame.reset();
  overview.reset();
  page_overlay.reset();
  command_bar.reset();
  toolbar.reset();
  sidebar.reset();
}

ShellMacViewsMakers::ShellMacViewsMakers() = default;
ShellMacViewsMakers::ShellMacViewsMakers(const ShellMacViewsMakers&) = default;
ShellMacViewsMakers::~ShellMacViewsMakers() = default;

ShellMacViewsMakers DefaultShellMacViewsMakers() {
  ShellMacViewsMakers makers;
  makers.sidebar = base::BindRepeating(&CreateShellSidebarBridgeMac);
  makers.toolbar = base::BindRepeating(&CreateShellToolbarBridgeMac);
  makers.command_bar = base::BindRepeating(&CreateShellCommandBarBridgeMac);
  makers.page_overlay = base::BindRepeating(&CreateShellPageOverlayBridgeMac);
  makers.overview = base::BindRepeating(&CreateShellOverviewBridgeMac);
  makers.window_frame = base::BindRepeating(&CreateShellWindowFrameBridgeMac);
  return makers;
}

// Runs every maker, so each must be set: running an empty callback crashes. The window frame takes
// no delegate, and the downloads delegate is not used here because CreateShellMacViews attaches
// it.
ShellMacViews MakeShellMacViews(const ShellMacViewsDelegates& delegates,
                                const ShellMacViewsMakers& makers) {
  ShellMacViews views;
  views.sidebar = makers.sidebar.Run(delegates.sidebar);
  views.toolbar = makers.toolbar.Run(delegates.toolbar);
  views.command_bar = makers.command_bar.Run(delegates.command_bar);
  views.page_overlay = makers.page_overlay.Run(delegates.page_overlay);
  views.overview = makers.overview.Run(delegates.overview);
  views.window_frame = makers.window_frame.Run();
  return views;
}

ShellMacViews CreateShellMacViews(ShellSidebarDelegate* sidebar,
                                  ShellToolbarDelegate* toolbar,
                                  ShellCommandBarDelegate* command_bar,
                                  ShellPageOverlayDelegate* page_overlay,
                                  ShellDownloadsDelegate* downloads,
                                  ShellOverviewDelegate* overview) {
  const ShellMacViewsDelegates delegates{sidebar,      toolbar,   command_bar,
                                         page_overlay, downloads, overview};
  // Read on each call, so an installed factory affects only the sets created while it is in place.
  const ShellMacViewsFactory& factory = InstalledFactory();
  ShellMacViews views =
      factory ? factory.Run(delegates)
              : MakeShellMacViews(delegates, DefaultShellMacViewsMakers());
  // A factory may leave out views, so each is checked before it is given the downloads delegate.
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
  // The previous factory has already been moved into previous_ by the initializer, so nothing is
  // lost by overwriting it. Scopes can be nested this way, provided the inner one ends first.
  InstalledFactory() = std::move(factory);
}

ScopedShellMacViewsFactory::~ScopedShellMacViewsFactory() {
  // Restores what was there before. If that was empty, the default makers are in use again.
  InstalledFactory() = std::move(previous_);
}

}  // namespace halvex
