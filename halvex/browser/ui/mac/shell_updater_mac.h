// The update framework's start for the shell windows.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_UPDATER_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_UPDATER_MAC_H_

namespace halvex {

// Starts the update framework once per process; every shell window's native
// widget calls it. There is no framework to load here, so it starts nothing.
void StartShellUpdater();

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_UPDATER_MAC_H_
