// Takes over the platform's own toasts of one browser in a shell window:
// ten kinds are shown as shell toasts, every other one is swallowed. The
// platform is told when the toast it believes shown has gone.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_TOAST_HOOK_H_
#define HALVEX_BROWSER_WINDOW_SHELL_TOAST_HOOK_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"

class Browser;
class ToastController;
class ToastSpecification;
struct ToastParams;

namespace halvex {

class ShellToasts;

// The message `string_id` with $1, $2, ... replaced by `replacements` and,
// with a plural count, read as a plural message over it; empty when the
// message is unknown or cannot be formatted.
std::u16string FormatToastString(
    int string_id,
    const std::vector<std::u16string>& replacements,
    std::optional<int> plural_count);

// The icon of a taken-over toast kind, or nothing for the kinds that are
// swallowed.
std::optional<int32_t> ShellToastIconForPlatformToast(int toast_id);

class ShellToastHook {
 public:
  // `controller` is the browser's toast controller; `toasts` the window's.
  ShellToastHook(ToastController* controller,
                 base::WeakPtr<ShellToasts> toasts);
  ShellToastHook(const ShellToastHook&) = delete;
  ShellToastHook& operator=(const ShellToastHook&) = delete;
  ~ShellToastHook();

  void Show(const ToastParams& params, const ToastSpecification& spec);
  // Always true while the platform believes a toast shown.
  bool Close(int reason);

  int32_t serial() const { return serial_; }
  bool showing() const { return showing_; }

 private:
  void PostRelease();
  void Release(int32_t generation);
  void OnShellToastGone(int32_t generation, int32_t reason);
  void TellControllerClosed();

  ToastController* const controller_;
  base::WeakPtr<ShellToasts> toasts_;
  bool showing_ = false;
  int32_t generation_ = 0;
  int32_t serial_ = 0;
  base::WeakPtrFactory<ShellToastHook> weak_factory_{this};
};

// The platform's toast controller asks these first. True: the shell window
// took the toast (or its close) over.
bool HandlePlatformToastShow(Browser* browser,
                             const ToastParams& params,
                             const ToastSpecification* spec);
bool HandlePlatformToastClose(Browser* browser, int reason);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_TOAST_HOOK_H_
