/*
 * Tracks the run of a menu model: RunMenuAt stores the request and starts the run, Cancel or
 * ChooseItemAt ends it, and calls that do not fit the current state do nothing.
 */
#include "ui/views/controls/menu/menu_runner.h"

#include "ui/menus/simple_menu_model.h"

namespace views {

MenuRunner::MenuRunner(ui::SimpleMenuModel* model, int32_t run_types)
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
}

void MenuRunner::Cancel() {
  if (!running_) {
    return;
  }
  running_ = false;
}

void MenuRunner::ChooseItemAt(size_t index) {
  if (!running_) {
    return;
  }
  // Cleared before the command, which thus finds the menu closed and may run it again.
  running_ = false;
  // The command may destroy the runner and the model: nothing is touched
  // after it.
  if (model_) {
    model_->ActivatedAt(index, 0);
  }
}

}  // namespace views
