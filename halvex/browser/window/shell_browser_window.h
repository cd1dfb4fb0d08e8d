// The shell window's adapter for one platform browser, and the lookup of
// the adapter that shows a browser.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_BROWSER_WINDOW_H_
#define HALVEX_BROWSER_WINDOW_SHELL_BROWSER_WINDOW_H_

class Browser;

namespace halvex {

class ShellWindow;

class ShellBrowserWindow {
 public:
  // Shows `browser` in `window` while it lives; both outlive it.
  ShellBrowserWindow(ShellWindow* window, Browser* browser);
  ShellBrowserWindow(const ShellBrowserWindow&) = delete;
  ShellBrowserWindow& operator=(const ShellBrowserWindow&) = delete;
  ~ShellBrowserWindow();

  // The adapter showing `browser` in a shell window; null when none does.
  static ShellBrowserWindow* FromBrowser(const Browser* browser);

  Browser* browser() const { return browser_; }
  ShellWindow* window() const { return window_; }

 private:
  ShellWindow* const window_;
  Browser* const browser_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_BROWSER_WINDOW_H_
