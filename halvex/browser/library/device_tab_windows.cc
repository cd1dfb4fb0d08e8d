/*
 * Walks the browser collection in creation order to list the windows of normal browsers, leaving
 * out browsers that have no window.
 */
#include "halvex/browser/library/device_tab_windows.h"

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_window/internal/global_browser_collection.h"

namespace halvex {

std::vector<DeviceTabWindow> GetDeviceTabWindows() {
  std::vector<DeviceTabWindow> windows;
  GlobalBrowserCollection::GetInstance()->ForEach(
      [&](Browser* browser) {
        if (browser->is_type_normal() && browser->window()) {
          windows.push_back(browser->window());
        }
        // True keeps the walk going to the next browser.
        return true;
      },
      BrowserCollection::Order::kCreation);
  return windows;
}

DeviceTabWindow GetDeviceTabWindowOfBrowser(Browser* browser) {
  return browser->window();
}

}  // namespace halvex
