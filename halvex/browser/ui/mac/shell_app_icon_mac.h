// The app-icon watcher's start for the shell windows.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_APP_ICON_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_APP_ICON_MAC_H_

namespace halvex {

// Starts following the app-icon preferences and the system appearance once
// per process; every shell window's native widget calls it. The watcher
// does not exist yet, so it starts nothing.
void StartAppIconUpdates();

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_APP_ICON_MAC_H_
