// Platform toasts raised for a browser shown in a shell window: the shell
// window's toast layer shows them (or drops those it has no form for) in
// place of the platform's toast view.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_PLATFORM_TOASTS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_PLATFORM_TOASTS_H_

class Browser;
class ToastSpecification;
struct ToastParams;

namespace toasts {
enum class ToastCloseReason;
}

namespace halvex {

// What a shell window offers the platform's toast controller for each of
// its browsers.
class ShellPlatformToastHook {
 public:
  virtual ~ShellPlatformToastHook() = default;

  // Shows the toast in the window's toast layer, or releases it when it
  // has no product form.
  virtual void ShowPlatformToast(const ToastParams& params,
                                 const ToastSpecification& spec) = 0;
  // Whether a toast shown through ShowPlatformToast is showing.
  virtual bool IsPlatformToastShowing() const = 0;
  // Closes that toast, except that for kAutoDismissed (the platform's own
  // timer) a toast that is still the one shown stays: the toast layer
  // keeps its own timing.
  virtual void ClosePlatformToast(toasts::ToastCloseReason reason) = 0;
};

// The shell window sets the hook of a browser it shows (null removes it).
void SetShellPlatformToastHook(Browser* browser, ShellPlatformToastHook* hook);
ShellPlatformToastHook* GetShellPlatformToastHook(Browser* browser);

// True when the product took the toast. False with the feature off, for a
// browser without a hook (not shown in a shell window) or without a
// specification.
bool HandlePlatformToastShow(Browser* browser,
                             const ToastParams& params,
                             const ToastSpecification* spec);

// False with the feature off or without a hook; otherwise whether the hook
// had a toast showing, which it closes as the reason says.
bool HandlePlatformToastClose(Browser* browser,
                              toasts::ToastCloseReason reason);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_PLATFORM_TOASTS_H_
