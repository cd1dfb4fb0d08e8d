// The six bridges of one shell window, and the views factory that makes
// them. Tests install their own factory.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_MAC_VIEWS_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_MAC_VIEWS_H_

#include <memory>

#include "base/functional/callback.h"

namespace halvex {

class ShellCommandBarBridge;
class ShellCommandBarDelegate;
class ShellDownloadsDelegate;
class ShellOverviewBridge;
class ShellOverviewDelegate;
class ShellPageOverlayBridge;
class ShellPageOverlayDelegate;
class ShellSidebarBridge;
class ShellSidebarDelegate;
class ShellToolbarBridge;
class ShellToolbarDelegate;
class ShellWindowFrameBridge;

// Owns the six bridges; destroys them in reverse order (window frame,
// overview, page overlay, command bar, toolbar, sidebar).
struct ShellMacViews {
  ShellMacViews();
  ShellMacViews(ShellMacViews&& other) noexcept;
  // Takes the other's bridges and destroys the ones held before.
  ShellMacViews& operator=(ShellMacViews&& other) noexcept;
  ShellMacViews(const ShellMacViews&) = delete;
  ShellMacViews& operator=(const ShellMacViews&) = delete;
  ~ShellMacViews();

  // Destroys the bridges now, in the reverse order.
  void Reset();

  std::unique_ptr<ShellSidebarBridge> sidebar;
  std::unique_ptr<ShellToolbarBridge> toolbar;
  std::unique_ptr<ShellCommandBarBridge> command_bar;
  std::unique_ptr<ShellPageOverlayBridge> page_overlay;
  std::unique_ptr<ShellOverviewBridge> overview;
  std::unique_ptr<ShellWindowFrameBridge> window_frame;
};

// The delegates a new window's bridges report to.
struct ShellMacViewsDelegates {
  ShellSidebarDelegate* sidebar = nullptr;
  ShellToolbarDelegate* toolbar = nullptr;
  ShellCommandBarDelegate* command_bar = nullptr;
  ShellPageOverlayDelegate* page_overlay = nullptr;
  ShellDownloadsDelegate* downloads = nullptr;
  ShellOverviewDelegate* overview = nullptr;
};

// Makes the bridges in the order sidebar, toolbar, command bar, page
// overlay, overview, window frame, and gives the downloads delegate to the
// sidebar and the page overlay.
ShellMacViews CreateShellMacViews(ShellSidebarDelegate* sidebar,
                                  ShellToolbarDelegate* toolbar,
                                  ShellCommandBarDelegate* command_bar,
                                  ShellPageOverlayDelegate* page_overlay,
                                  ShellDownloadsDelegate* downloads,
                                  ShellOverviewDelegate* overview);

// The six creation functions, one per bridge, called in field order.
struct ShellMacViewsMakers {
  ShellMacViewsMakers();
  ShellMacViewsMakers(const ShellMacViewsMakers&);
  ~ShellMacViewsMakers();

  base::RepeatingCallback<std::unique_ptr<ShellSidebarBridge>(
      ShellSidebarDelegate*)>
      sidebar;
  base::RepeatingCallback<std::unique_ptr<ShellToolbarBridge>(
      ShellToolbarDelegate*)>
      toolbar;
  base::RepeatingCallback<std::unique_ptr<ShellCommandBarBridge>(
      ShellCommandBarDelegate*)>
      command_bar;
  base::RepeatingCallback<std::unique_ptr<ShellPageOverlayBridge>(
      ShellPageOverlayDelegate*)>
      page_overlay;
  base::RepeatingCallback<std::unique_ptr<ShellOverviewBridge>(
      ShellOverviewDelegate*)>
      overview;
  base::RepeatingCallback<std::unique_ptr<ShellWindowFrameBridge>()>
      window_frame;
};

// The running program's makers: the Mac sidebar and command bar; the
// toolbar, page overlay, overview and window frame are headless for now.
ShellMacViewsMakers DefaultShellMacViewsMakers();

// Fills a record through `makers`, sidebar first and window frame last.
ShellMacViews MakeShellMacViews(const ShellMacViewsDelegates& delegates,
                                const ShellMacViewsMakers& makers);

// The seam behind CreateShellMacViews: makes the six bridges (null ones are
// left null). Without an installed factory the default makers run.
using ShellMacViewsFactory =
    base::RepeatingCallback<ShellMacViews(const ShellMacViewsDelegates&)>;

class ScopedShellMacViewsFactory {
 public:
  explicit ScopedShellMacViewsFactory(ShellMacViewsFactory factory);
  ScopedShellMacViewsFactory(const ScopedShellMacViewsFactory&) = delete;
  ScopedShellMacViewsFactory& operator=(const ScopedShellMacViewsFactory&) =
      delete;
  ~ScopedShellMacViewsFactory();

 private:
  ShellMacViewsFactory previous_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_MAC_VIEWS_H_
