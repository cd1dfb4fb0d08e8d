// The keyboard focus of one widget and its accelerators: each accelerator
// has an ordered list of targets, high-priority ones first; a pressed
// accelerator goes to the first target that can take it and handles it.
#ifndef UI_VIEWS_FOCUS_FOCUS_MANAGER_H_
#define UI_VIEWS_FOCUS_FOCUS_MANAGER_H_

#include <list>
#include <map>
#include <vector>

#include "ui/base/accelerators/accelerator.h"

namespace views {

class View;
class Widget;

class FocusManager {
 public:
  enum HandlerPriority { kNormalPriority, kHighPriority };

  explicit FocusManager(Widget* widget);
  FocusManager(const FocusManager&) = delete;
  FocusManager& operator=(const FocusManager&) = delete;
  ~FocusManager();

  // High-priority targets go before every normal one, newer normal targets
  // after the older ones.
  void RegisterAccelerator(const ui::Accelerator& accelerator,
                           HandlerPriority priority,
                           ui::AcceleratorTarget* target);
  void UnregisterAccelerator(const ui::Accelerator& accelerator,
                             ui::AcceleratorTarget* target);
  void UnregisterAccelerators(ui::AcceleratorTarget* target);
  // True when a target handled it.
  bool ProcessAccelerator(const ui::Accelerator& accelerator);
  bool IsAcceleratorRegistered(const ui::Accelerator& accelerator) const;
  bool HasPriorityHandler(const ui::Accelerator& accelerator) const;
  // Every accelerator `target` is registered for, in accelerator order.
  std::vector<ui::Accelerator> GetAcceleratorsForTarget(
      const ui::AcceleratorTarget* target) const;

  View* GetFocusedView() const { return focused_view_; }
  // The view gaining the focus gets OnFocus.
  void SetFocusedView(View* view);
  void ClearFocus() { SetFocusedView(nullptr); }

  Widget* widget() const { return widget_; }

 private:
  struct Entry {
    ui::AcceleratorTarget* target;
    HandlerPriority priority;
  };

  Widget* const widget_;
  View* focused_view_ = nullptr;
  std::map<ui::Accelerator, std::list<Entry>> accelerators_;
};

}  // namespace views

#endif  // UI_VIEWS_FOCUS_FOCUS_MANAGER_H_
