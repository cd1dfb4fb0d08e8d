// Runs a menu model as a menu of a widget. There is no native menu here:
// the runner keeps where and how it was asked to run and counts as running
// until it is cancelled or the menu is closed, so callers see the same
// life cycle as with a real menu.
#ifndef UI_VIEWS_CONTROLS_MENU_MENU_RUNNER_H_
#define UI_VIEWS_CONTROLS_MENU_MENU_RUNNER_H_

#include <cstdint>

#include "ui/gfx/geometry/rect.h"

namespace ui {
class SimpleMenuModel;

// What opened a menu.
enum MenuSourceType {
  MENU_SOURCE_NONE = 0,
  MENU_SOURCE_MOUSE = 1,
  MENU_SOURCE_KEYBOARD = 2,
};
}  // namespace ui

namespace views {

class MenuButtonController;
class Widget;

enum class MenuAnchorPosition {
  kTopLeft = 0,
  kTopRight = 1,
  kBottomCenter = 2,
};

class MenuRunner {
 public:
  enum RunTypes {
    NO_FLAGS = 0,
    HAS_MNEMONICS = 1 << 0,
    IS_NESTED = 1 << 1,
    FOR_DROP = 1 << 2,
    CONTEXT_MENU = 1 << 3,
  };

  MenuRunner(ui::SimpleMenuModel* model, int32_t run_types);
  MenuRunner(const MenuRunner&) = delete;
  MenuRunner& operator=(const MenuRunner&) = delete;
  ~MenuRunner();

  void RunMenuAt(Widget* parent,
                 MenuButtonController* button_controller,
                 const gfx::Rect& bounds,
                 MenuAnchorPosition anchor,
                 ui::MenuSourceType source_type);
  bool IsRunning() const { return running_; }
  // Closes the menu without a choice.
  void Cancel();
  // The user chose the item at `index` (the menu closes).
  void ChooseItemAt(size_t index);

  ui::SimpleMenuModel* model() const { return model_; }
  int32_t run_types() const { return run_types_; }
  Widget* parent() const { return parent_; }
  const gfx::Rect& bounds() const { return bounds_; }
  MenuAnchorPosition anchor() const { return anchor_; }
  ui::MenuSourceType source_type() const { return source_type_; }

 private:
  ui::SimpleMenuModel* const model_;
  const int32_t run_types_;
  bool running_ = false;
  Widget* parent_ = nullptr;
  gfx::Rect bounds_;
  MenuAnchorPosition anchor_ = MenuAnchorPosition::kTopLeft;
  ui::MenuSourceType source_type_ = ui::MENU_SOURCE_NONE;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_MENU_MENU_RUNNER_H_
