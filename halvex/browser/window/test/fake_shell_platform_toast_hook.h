// Records what the platform's toast controller hands a shell window's
// toast layer; for tests until the shell window's own hook exists.
#ifndef HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_PLATFORM_TOAST_HOOK_H_
#define HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_PLATFORM_TOAST_HOOK_H_

#include <vector>

#include "chrome/browser/ui/toasts/api/toast_id.h"
#include "chrome/browser/ui/toasts/toast_controller.h"
#include "halvex/browser/window/shell_platform_toasts.h"

namespace halvex {

class FakeShellPlatformToastHook : public ShellPlatformToastHook {
 public:
  // Registers itself for `browser` until destroyed.
  explicit FakeShellPlatformToastHook(Browser* browser);
  ~FakeShellPlatformToastHook() override;

  void ShowPlatformToast(const ToastParams& params,
                         const ToastSpecification& spec) override;
  bool IsPlatformToastShowing() const override { return showing_; }
  void ClosePlatformToast(toasts::ToastCloseReason reason) override;

  const std::vector<ToastId>& shown() const { return shown_; }
  const std::vector<toasts::ToastCloseReason>& close_requests() const {
    return close_requests_;
  }

 private:
  Browser* const browser_;
  bool showing_ = false;
  std::vector<ToastId> shown_;
  std::vector<toasts::ToastCloseReason> close_requests_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_PLATFORM_TOAST_HOOK_H_
