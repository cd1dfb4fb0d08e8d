/*
 * Remembers the focused view at construction and observes it, so that the pointer is cleared if
 * that view is deleted before the focus is given back.
 */
#include "ui/views/focus/external_focus_tracker.h"

#include "ui/views/focus/focus_manager.h"
#include "ui/views/view.h"

namespace views {

ExternalFocusTracker::ExternalFocusTracker(View* parent_view,
                                           FocusManager* focus_manager)
    : focus_manager_(focus_manager) {
  View* focused = focus_manager ? focus_manager->GetFocusedView() : nullptr;
  // With a null parent_view, any focused view counts as external.
  if (focused && !(parent_view && parent_view->Contains(focused))) {
    last_focused_view_ = focused;
    last_focused_view_->AddObserver(this);
  }
}

ExternalFocusTracker::~ExternalFocusTracker() {
  // The view may outlive the tracker and must not keep notifying it.
  if (last_focused_view_) {
    last_focused_view_->RemoveObserver(this);
  }
}

void ExternalFocusTracker::FocusLastFocusedExternalView() {
  if (last_focused_view_ && focus_manager_) {
    focus_manager_->SetFocusedView(last_focused_view_);
  }
}

void ExternalFocusTracker::OnViewIsDeleting(View* view) {
  if (view == last_focused_view_) {
    last_focused_view_->RemoveObserver(this);
    last_focused_view_ = nullptr;
  }
}

}  // namespace views
