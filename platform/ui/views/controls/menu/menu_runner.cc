#include "ui/views/controls/menu/menu_runner.h"

#include "ui/base/models/menu_model.h"

namespace views {

MenuRunner::MenuRunner(ui::MenuModel* model, int32_t run_types)
    : model_(model), run_types_(run_types) {}

MenuRunner::~MenuRunner() {
  Cancel();
}

void MenuRunner::RunMenuAt(Widget* parent,
                           MenuButtonController* button_controller,
                           const gfx::Rect& bounds,
                           MenuAnchorPosition anchor,
                           ui::MenuSourceType source_type) {
  if (running_) {
    return;
  }
  parent_ = parent;
  bounds_ = bounds;
  anchor_ = anchor;
  source_type_ = source_type;
  running_ = true;
  if (model_) {
    model_->MenuWillShow();
  }
}

void MenuRunner::Cancel() {
  if (!running_) {
    return;
  }
  running_ = false;
  if (model_) {
    model_->MenuWillClose();
  }
}

void MenuRunner::ChooseItemAt(size_t index) {
  if (!running_) {
    return;
  }
  running_ = false;
  // The menu closes before the command runs: the command may destroy the
  // runner and the model.
  ui::MenuModel* model = model_;
  if (model) {
    model->MenuWillClose();
    model->ActivatedAt(index, 0);
  }
}

}  // namespace views
