// The private space: the off-the-record side of the window's profiles.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_PRIVATE_SPACE_H_
#define HALVEX_BROWSER_WINDOW_SHELL_PRIVATE_SPACE_H_

class Browser;

namespace halvex {

// The browser's profile is the private space's off-the-record profile;
// false for null.
bool IsPrivateBrowser(const Browser* browser);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_PRIVATE_SPACE_H_
