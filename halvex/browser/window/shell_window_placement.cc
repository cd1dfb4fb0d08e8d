/*
 * Keeps one request for where the next browser should go, and works out the window for a new
 * browser from a set of facts. The request sits in a single slot shared by the whole process.
 * ChooseShellPlacement() does not read that slot: the target has to be taken out first and passed
 * in through the facts. It changes no state either, and the order of its early returns is the
 * precedence, so moving a branch changes which window wins.
 */
#include "halvex/browser/window/shell_window_placement.h"

#include <utility>

#include "base/no_destructor.h"
#include "halvex/browser/window/shell_window.h"

namespace halvex {

namespace {

PendingBrowserTarget& Slot() {
  static base::NoDestructor<PendingBrowserTarget> slot;
  return *slot;
}

}  // namespace

void SetPendingBrowserTarget(ShellWindow* window,
                             bool new_window,
                             const std::string& space_id) {
  PendingBrowserTarget& slot = Slot();
  slot.window = window ? window->GetWeakPtr() : nullptr;
  slot.new_window = new_window;
  slot.space_id = space_id;
}

PendingBrowserTarget TakePendingBrowserTarget() {
  // Moving leaves the flag in the slot as it was, so the slot has to be cleared as well.
  PendingBrowserTarget taken = std::move(Slot());
  ClearPendingBrowserTarget();
  // Also true when the named window was destroyed in the meantime, as its weak pointer then reads
  // null.
  if (!taken.window && !taken.new_window) {
    taken.space_id.clear();
  }
  return taken;
}

void ClearPendingBrowserTarget() {
  Slot() = PendingBrowserTarget();
}

ScopedPendingBrowserTarget::ScopedPendingBrowserTarget(
    ShellWindow* window,
    bool new_window,
    const std::string& space_id) {
  SetPendingBrowserTarget(window, new_window, space_id);
}

ScopedPendingBrowserTarget::~ScopedPendingBrowserTarget() {
  // Does not bring back an earlier value, so an inner object also wipes the target of an outer
  // one.
  ClearPendingBrowserTarget();
}

ShellPlacement ChooseShellPlacement(const ShellPlacementFacts& facts) {
  ShellPlacement placement;
  switch (facts.kind) {
    case ShellBrowserKind::kNotHosted:
      return placement;
    case ShellBrowserKind::kPopup:
      placement.rule = ShellPlacementRule::kPopupWindow;
      placement.new_window_kind = ShellWindow::kPopup;
      return placement;
    case ShellBrowserKind::kMain:
      break;
  }
  placement.new_window_kind = ShellWindow::kMain;
  // A private browser keeps its own space even when the pending target names another.
  placement.space_id =
      facts.is_private ? ShellWindow::kPrivateSpaceId : facts.pending_space_id;
  if (facts.pending_window) {
    placement.rule = ShellPlacementRule::kPendingWindow;
    placement.window = facts.pending_window;
    return placement;
  }
  if (facts.new_window_wanted) {
    placement.rule = ShellPlacementRule::kNewWindowWanted;
    return placement;
  }
  if (facts.is_private && facts.last_active && !facts.app_opening_new_window) {
    placement.rule = ShellPlacementRule::kPrivateJoinsLastActive;
    placement.window = facts.last_active;
    return placement;
  }
  // A private browser gets here too, for example when no window was active last.
  if (!facts.restoring_key.empty()) {
    placement.window = facts.restoring_window;
    placement.rule = placement.window ? ShellPlacementRule::kRestoredWindow
                                      : ShellPlacementRule::kNewRestoredWindow;
    placement.new_window_key = placement.window ? "" : facts.restoring_key;
    return placement;
  }
  if (facts.last_active && !facts.app_opening_new_window) {
    placement.rule = ShellPlacementRule::kLastActive;
    placement.window = facts.last_active;
    return placement;
  }
  placement.rule = ShellPlacementRule::kNewWindow;
  return placement;
}

}  // namespace halvex
