// The start-up step that lets shell windows answer the downloads model's
// question before quitting with downloads running.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_DOWNLOADS_QUIT_H_
#define HALVEX_BROWSER_WINDOW_SHELL_DOWNLOADS_QUIT_H_

namespace halvex {

// Installs the windows' answer once; later calls change nothing.
void InstallShellDownloadsQuitConfirmer();

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_DOWNLOADS_QUIT_H_
