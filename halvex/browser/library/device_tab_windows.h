// The windows that the device tabs number in their snapshot: the main
// windows that show browsers, in their order, and the window that shows a
// given browser. Halvex's shell windows hold the browsers of every space of
// a window; until they take over, each platform browser window counts as a
// window of its own, in the browsers' creation order.
#ifndef HALVEX_BROWSER_LIBRARY_DEVICE_TAB_WINDOWS_H_
#define HALVEX_BROWSER_LIBRARY_DEVICE_TAB_WINDOWS_H_

#include <vector>

class Browser;

namespace halvex {

// Identifies a window; only compared.
using DeviceTabWindow = const void*;

// The main (not popup) windows that show at least one browser, in order.
std::vector<DeviceTabWindow> GetDeviceTabWindows();

// The window that shows `browser`, or null when it is shown in none.
DeviceTabWindow GetDeviceTabWindowOfBrowser(Browser* browser);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_DEVICE_TAB_WINDOWS_H_
