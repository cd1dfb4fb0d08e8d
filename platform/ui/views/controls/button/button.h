// A view the user presses: a press runs the button's callback, unless the
// button is disabled.
#ifndef UI_VIEWS_CONTROLS_BUTTON_BUTTON_H_
#define UI_VIEWS_CONTROLS_BUTTON_BUTTON_H_

#include <utility>

#include "base/functional/callback.h"
#include "ui/views/view.h"

namespace views {

class Button : public View {
  METADATA_HEADER(Button, View)

 public:
  using PressedCallback = base::RepeatingClosure;

  explicit Button(PressedCallback callback = PressedCallback());
  ~Button() override;

  void SetCallback(PressedCallback callback) {
    callback_ = std::move(callback);
  }

  // The user clicked the button. The callback may delete the button.
  void NotifyClick();

 private:
  PressedCallback callback_;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_BUTTON_BUTTON_H_
