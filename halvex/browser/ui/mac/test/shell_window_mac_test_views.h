// The real Mac views of a shell window, for window tests.
#ifndef HALVEX_BROWSER_UI_MAC_TEST_SHELL_WINDOW_MAC_TEST_VIEWS_H_
#define HALVEX_BROWSER_UI_MAC_TEST_SHELL_WINDOW_MAC_TEST_VIEWS_H_

#include "halvex/browser/ui/mac/shell_native_widget_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge_mac.h"
#include "halvex/browser/window/shell_window.h"
#include "mac/appkit/ns_window.h"

namespace halvex {

// The window's toolkit window.
inline NSWindow* NSWindowOf(ShellWindow* window) {
  return static_cast<ShellNativeWidgetMac*>(window->widget()->native_widget())
      ->GetNativeNSWindow();
}

// The sidebar's content view, under the real views.
inline HalvexSidebarContent* SidebarContentOf(ShellWindow* window) {
  return static_cast<ShellSidebarBridgeMac*>(window->mac_views().sidebar.get())
      ->content();
}

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_TEST_SHELL_WINDOW_MAC_TEST_VIEWS_H_
