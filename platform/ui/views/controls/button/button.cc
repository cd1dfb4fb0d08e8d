#include "ui/views/controls/button/button.h"

#include <utility>

namespace views {

Button::Button(PressedCallback callback) : callback_(std::move(callback)) {}

Button::~Button() = default;

void Button::NotifyClick() {
  if (!GetEnabled() || !callback_) {
    return;
  }
  // A copy: the callback may delete the button with its members.
  PressedCallback callback = callback_;
  callback.Run();
}

}  // namespace views
