// The shell window's adapter of one platform browser: the window the
// platform's browser talks to when the browser lives in a shell window.
// Until the shell window exists no browser has one, and the window
// factory's question is answered with none.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_BROWSER_WINDOW_H_
#define HALVEX_BROWSER_WINDOW_SHELL_BROWSER_WINDOW_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "chrome/browser/ui/browser_window.h"

class Browser;

namespace halvex {

class ShellToastHook;
class ShellWindow;
struct ShellPlacement;

class ShellBrowserWindow : public BrowserWindow {
 public:
  // The adapter of |browser| when the browser is shown in a shell window,
  // else null.
  static ShellBrowserWindow* FromBrowser(const Browser* browser);

  ShellBrowserWindow(const ShellBrowserWindow&) = delete;
  ShellBrowserWindow& operator=(const ShellBrowserWindow&) = delete;
  ~ShellBrowserWindow() override;

  Browser* browser() const { return browser_; }
  // The library space the browser shows; the private space's id for the
  // private browser; empty until assigned.
  const std::string& space_id() const { return space_id_; }
  void SetSpaceId(const std::string& space_id) { space_id_ = space_id; }

  // Whether the adapter's shell window can show the site information panel
  // (and so the page request card) now.
  virtual bool CanShowSiteInfo() const;

  // Whether the adapter's shell window is a popup window.
  virtual bool IsInPopupWindow() const = 0;

  // The shell window that shows the browser; null while none does.
  virtual ShellWindow* GetShellWindow() const;

  // The hook that shows the browser's platform toasts in the shell window;
  // null when it has none.
  virtual ShellToastHook* GetToastHook();

 protected:
  // Registers the adapter as |browser|'s until it is destroyed.
  explicit ShellBrowserWindow(Browser* browser);

  // Stops being |browser|'s adapter before the adapter goes (the browser
  // left its shell window).
  void Unregister();

 private:
  Browser* const browser_;
  bool registered_ = true;
  std::string space_id_;
};

// Whether |browser| is shown in a main (not popup) shell window.
bool IsInMainShellWindow(const Browser* browser);

// The window factory's question: a new adapter that becomes |browser|'s
// window (and takes |browser|), or null, which leaves |browser| with the
// caller. Null when the feature is off and for every browser type but
// normal, popup and an app popup. A normal browser consumes the pending
// browser target, whatever the answer.
ShellBrowserWindow* CreateShellBrowserWindow(std::unique_ptr<Browser>& browser);

// Stands in for the shell windows in tests: |factory| answers
// CreateShellBrowserWindow, after its feature and type checks and with the
// placement chosen for the browser, while it is set (a null callback
// removes it).
using ShellBrowserWindowFactory =
    base::RepeatingCallback<ShellBrowserWindow*(std::unique_ptr<Browser>&,
                                                const ShellPlacement&)>;
void SetShellBrowserWindowFactoryForTesting(ShellBrowserWindowFactory factory);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_BROWSER_WINDOW_H_
