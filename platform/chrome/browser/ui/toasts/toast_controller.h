// Shows the platform's toasts of one browser, one at a time, each for a
// few seconds. The product may take a toast over: then the controller shows
// no view of its own and is told when the toast closed.
#ifndef CHROME_BROWSER_UI_TOASTS_TOAST_CONTROLLER_H_
#define CHROME_BROWSER_UI_TOASTS_TOAST_CONTROLLER_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/timer/timer.h"
#include "chrome/browser/ui/toasts/api/toast_id.h"
#include "chrome/browser/ui/toasts/api/toast_specification.h"
#include "chrome/browser/ui/toasts/toast_view.h"

class Browser;

struct ToastParams {
  explicit ToastParams(ToastId id) : toast_id(id) {}
  ToastParams(ToastParams&&);
  ToastParams& operator=(ToastParams&&);
  ~ToastParams();

  ToastId toast_id;
  std::vector<std::u16string> body_string_replacement_params;
  std::vector<std::u16string> action_button_string_replacement_params;
  std::optional<std::u16string> body_text_override;
  // Set for a body written as a plural message over this count.
  std::optional<int> body_string_plural_count;
};

// The specifications of the toasts a browser can show.
class ToastRegistry {
 public:
  ToastRegistry();
  ~ToastRegistry();
  void RegisterToast(ToastId id, std::unique_ptr<ToastSpecification> spec);
  const ToastSpecification* GetToastSpecification(ToastId id) const;

 private:
  std::map<ToastId, std::unique_ptr<ToastSpecification>> specs_;
};

// The toasts the browsers of this process show, registered by the features
// that show them.
ToastRegistry& GetBrowserToastRegistry();

// The closing reasons are the platform's; 0 is the toast's own timeout.
enum class ToastCloseReason {
  kAutoDismissed = 0,
  kCloseButton = 1,
  kPreempted = 2,
  kAbort = 3,
};

class ToastController {
 public:
  ToastController(Browser* browser, const ToastRegistry* registry);
  ToastController(const ToastController&) = delete;
  ToastController& operator=(const ToastController&) = delete;
  ~ToastController();

  // Shows the toast (replacing the shown one); false for an unknown id.
  bool MaybeShowToast(ToastParams params);
  bool IsShowingToast() const { return showing_; }
  // Whether the controller's own toast view is up (none when the product
  // took the toast over).
  bool IsShowingToastView() const { return showing_ && own_view_; }
  std::optional<ToastId> GetCurrentToastId() const { return current_id_; }
  // The part of the window the toast hangs from; a window whose frame has
  // none leaves it null.
  void SetAnchor(ToastAnchor* anchor) { anchor_ = anchor; }
  // The controller's own toast view, or null.
  const ToastView* toast_view() const { return toast_view_.get(); }
  // Closes the current toast for `reason`.
  void ClosePlatformToast(ToastCloseReason reason);
  // The toast the product took over has closed.
  void OnToastClosed();

 private:
  void ShowToast(ToastParams params);
  void OnTimer();

  Browser* const browser_;
  const ToastRegistry* const registry_;
  bool showing_ = false;
  bool own_view_ = false;
  std::optional<ToastId> current_id_;
  ToastAnchor* anchor_ = nullptr;
  std::unique_ptr<ToastView> toast_view_;
  base::OneShotTimer timer_;
};

#endif  // CHROME_BROWSER_UI_TOASTS_TOAST_CONTROLLER_H_
