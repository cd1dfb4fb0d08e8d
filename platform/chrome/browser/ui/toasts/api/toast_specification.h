// What a kind of toast looks like: its body text and its optional action
// button, and whether it stays until closed.
#ifndef CHROME_BROWSER_UI_TOASTS_API_TOAST_SPECIFICATION_H_
#define CHROME_BROWSER_UI_TOASTS_API_TOAST_SPECIFICATION_H_

#include <optional>

class ToastSpecification {
 public:
  explicit ToastSpecification(int body_string_id)
      : body_string_id_(body_string_id) {}

  int body_string_id() const { return body_string_id_; }

  void AddActionButton(int string_id) { action_button_string_id_ = string_id; }
  std::optional<int> action_button_string_id() const {
    return action_button_string_id_;
  }

  void AddCloseButton() { has_close_button_ = true; }
  bool has_close_button() const { return has_close_button_; }

  void SetPersistent() { is_persistent_ = true; }
  bool is_persistent() const { return is_persistent_; }

 private:
  const int body_string_id_;
  std::optional<int> action_button_string_id_;
  bool has_close_button_ = false;
  bool is_persistent_ = false;
};

#endif  // CHROME_BROWSER_UI_TOASTS_API_TOAST_SPECIFICATION_H_
