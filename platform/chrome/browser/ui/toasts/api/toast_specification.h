// What a kind of toast says and offers: its body text and an optional
// action button with the callback it runs.
#ifndef CHROME_BROWSER_UI_TOASTS_API_TOAST_SPECIFICATION_H_
#define CHROME_BROWSER_UI_TOASTS_API_TOAST_SPECIFICATION_H_

#include <optional>

#include "base/functional/callback.h"

class ToastSpecification {
 public:
  explicit ToastSpecification(int body_string_id)
      : body_string_id_(body_string_id) {}

  int body_string_id() const { return body_string_id_; }
  const std::optional<int>& action_button_string_id() const {
    return action_button_string_id_;
  }
  const base::RepeatingClosure& action_button_callback() const {
    return action_button_callback_;
  }
  void AddActionButton(int string_id, base::RepeatingClosure callback) {
    action_button_string_id_ = string_id;
    action_button_callback_ = std::move(callback);
  }

 private:
  int body_string_id_;
  std::optional<int> action_button_string_id_;
  base::RepeatingClosure action_button_callback_;
};

#endif  // CHROME_BROWSER_UI_TOASTS_API_TOAST_SPECIFICATION_H_
