// A browser window's toasts: at most one at a time, anchored to the
// window's top area, closed by its timer, by the user or by a newer toast.
#ifndef CHROME_BROWSER_UI_TOASTS_TOAST_CONTROLLER_H_
#define CHROME_BROWSER_UI_TOASTS_TOAST_CONTROLLER_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "base/timer/timer.h"
#include "chrome/browser/ui/toasts/api/toast_id.h"
#include "chrome/browser/ui/toasts/toast_view.h"

class Browser;
class ToastRegistry;
class ToastSpecification;

namespace toasts {
// Why a toast closed.
enum class ToastCloseReason {
  kAutoDismissed = 0,
  kCloseButton = 1,
  kActionButton = 2,
  kPreempted = 3,
  kAbort = 4,
  kFeatureDismiss = 5,
};
}  // namespace toasts

// What a caller asks to show.
struct ToastParams {
  explicit ToastParams(ToastId id);
  ToastParams(ToastParams&&);
  ToastParams& operator=(ToastParams&&);
  ~ToastParams();

  ToastId toast_id;
  // Fill the body text's placeholders.
  std::vector<std::u16string> body_string_replacement_params;
};

class ToastController {
 public:
  static constexpr base::TimeDelta kToastDefaultTimeout = base::Seconds(8);
  static constexpr base::TimeDelta kToastWithActionTimeout = base::Seconds(30);

  ToastController(Browser* browser, const ToastRegistry* registry);
  ToastController(const ToastController&) = delete;
  ToastController& operator=(const ToastController&) = delete;
  ~ToastController();

  // The view the toast is anchored to; a window without one has none.
  void SetAnchor(ToastAnchor* anchor) { anchor_ = anchor; }

  // Shows the toast in place of the current one; false when its kind is
  // not registered.
  bool MaybeShowToast(ToastParams params);
  // Closes the current toast.
  void CloseToast(toasts::ToastCloseReason reason);

  bool IsShowingToast() const;
  std::optional<ToastId> GetCurrentToastId() const;
  // The platform's own toast, or null.
  const ToastView* toast_view() const { return toast_view_.get(); }

 private:
  // False when no toast could be shown.
  bool CreateToast(ToastParams params, const ToastSpecification* spec);

  Browser* const browser_;
  const ToastRegistry* const registry_;
  ToastAnchor* anchor_ = nullptr;
  std::optional<ToastId> current_toast_id_;
  std::unique_ptr<ToastView> toast_view_;
  base::OneShotTimer toast_close_timer_;
};

#endif  // CHROME_BROWSER_UI_TOASTS_TOAST_CONTROLLER_H_
