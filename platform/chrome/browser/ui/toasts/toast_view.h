// The platform's toast as drawn over its window: its texts and whether it
// was closed.
#ifndef CHROME_BROWSER_UI_TOASTS_TOAST_VIEW_H_
#define CHROME_BROWSER_UI_TOASTS_TOAST_VIEW_H_

#include <string>
#include <utility>

// The part of a window a toast hangs from.
class ToastAnchor {
 public:
  virtual ~ToastAnchor() = default;
};

class ToastView {
 public:
  ToastView(ToastAnchor* anchor,
            std::u16string body,
            std::u16string action_button_text,
            bool has_close_button)
      : anchor_(anchor),
        body_(std::move(body)),
        action_button_text_(std::move(action_button_text)),
        has_close_button_(has_close_button) {}

  const ToastAnchor* anchor() const { return anchor_; }
  const std::u16string& body() const { return body_; }
  const std::u16string& action_button_text() const {
    return action_button_text_;
  }
  bool has_close_button() const { return has_close_button_; }

 private:
  ToastAnchor* const anchor_;
  const std::u16string body_;
  const std::u16string action_button_text_;
  const bool has_close_button_;
};

#endif  // CHROME_BROWSER_UI_TOASTS_TOAST_VIEW_H_
