/*
 * Registers for one browser while it lives and lists the toast ids shown and the close reasons
 * received, each in order.
 */
#include "halvex/browser/window/test/fake_shell_platform_toast_hook.h"

namespace halvex {

FakeShellPlatformToastHook::FakeShellPlatformToastHook(Browser* browser)
    : browser_(browser) {
  SetShellPlatformToastHook(browser_, this);
}

FakeShellPlatformToastHook::~FakeShellPlatformToastHook() {
  SetShellPlatformToastHook(browser_, nullptr);
}

void FakeShellPlatformToastHook::ShowPlatformToast(
    const ToastParams& params,
    const ToastSpecification& spec) {
  shown_.push_back(params.toast_id);
  showing_ = true;
}

void FakeShellPlatformToastHook::ClosePlatformToast(
    toasts::ToastCloseReason reason) {
  // Recorded whatever the reason, so after an automatic dismissal the request is listed while
  // IsPlatformToastShowing still returns true.
  close_requests_.push_back(reason);
  // The toast layer times its toasts itself.
  if (reason != toasts::ToastCloseReason::kAutoDismissed) {
    showing_ = false;
  }
}

}  // namespace halvex
