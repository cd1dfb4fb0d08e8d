/*
 * Keeps the focused view and, for each accelerator, a list of targets in the order they are tried.
 * Registration fixes that order, and ProcessAccelerator walks it until a target reports the key as
 * handled. The unregister methods drop a list as soon as it is empty, and the lookups rely on
 * that.
 */
#include "ui/views/focus/focus_manager.h"

#include "ui/views/view.h"

#include <algorithm>
#include <vector>

namespace views {

FocusManager::FocusManager(Widget* widget) : widget_(widget) {}
FocusManager::~FocusManager() = default;

void FocusManager::RegisterAccelerator(const ui::Accelerator& accelerator,
                                       HandlerPriority priority,
                                       ui::AcceleratorTarget* target) {
  std::list<Entry>& targets = accelerators_[accelerator];
  // A newer high-priority target goes before the older ones: registering normal A, high B, then
  // high C gives C, B, A.
  if (priority == kHighPriority) {
    targets.push_front({target, priority});
  } else {
    targets.push_back({target, priority});
  }
}

void FocusManager::UnregisterAccelerator(const ui::Accelerator& accelerator,
                                         ui::AcceleratorTarget* target) {
  auto it = accelerators_.find(accelerator);
  if (it == accelerators_.end()) {
    return;
  }
  auto entry = std::find_if(it->second.begin(), it->second.end(),
                            [&](const Entry& e) { return e.target == target; });
  // Takes out one entry only; a target registered twice for this accelerator stays registered
  // once.
  if (entry != it->second.end()) {
    it->second.erase(entry);
  }
  // An empty list left in the map would make IsAcceleratorRegistered answer true and
  // HasPriorityHandler call front() on nothing.
  if (it->second.empty()) {
    accelerators_.erase(it);
  }
}

void FocusManager::UnregisterAccelerators(ui::AcceleratorTarget* target) {
  for (auto it = accelerators_.begin(); it != accelerators_.end();) {
    it->second.remove_if([&](const Entry& e) { return e.target == target; });
    // Erasing returns the next valid iterator, so the loop steps on only when the list is kept.
    it = it->second.empty() ? accelerators_.erase(it) : std::next(it);
  }
}

bool FocusManager::ProcessAccelerator(const ui::Accelerator& accelerator) {
  auto it = accelerators_.find(accelerator);
  if (it == accelerators_.end()) {
    return false;
  }
  // A copy: a target may unregister while it handles the accelerator.
  const std::vector<Entry> targets(it->second.begin(), it->second.end());
  for (const Entry& entry : targets) {
    // A target that cannot handle accelerators now, or returns false, passes the key on to the
    // next one.
    if (entry.target->CanHandleAccelerators() &&
        entry.target->AcceleratorPressed(accelerator)) {
      return true;
    }
  }
  return false;
}

bool FocusManager::IsAcceleratorRegistered(
    const ui::Accelerator& accelerator) const {
  return accelerators_.contains(accelerator);
}

bool FocusManager::HasPriorityHandler(
    const ui::Accelerator& accelerator) const {
  auto it = accelerators_.find(accelerator);
  // Looking at the front is enough, since high-priority entries are put before all normal ones.
  return it != accelerators_.end() &&
         it->second.front().priority == kHighPriority;
}

std::vector<ui::Accelerator> FocusManager::GetAcceleratorsForTarget(
    const ui::AcceleratorTarget* target) const {
  std::vector<ui::Accelerator> result;
  for (const auto& [accelerator, targets] : accelerators_) {
    for (const Entry& entry : targets) {
      if (entry.target == target) {
        result.push_back(accelerator);
        // One match is enough, so a target registered twice still yields the accelerator once.
        break;
      }
    }
  }
  return result;
}

void FocusManager::SetFocusedView(View* view) {
  if (view == focused_view_) {
    return;
  }
  // Stored before OnFocus runs, so a handler that asks for the focused view gets the new one.
  focused_view_ = view;
  if (view) {
    view->OnFocus();
  }
}

}  // namespace views
