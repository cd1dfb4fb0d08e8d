// Remembers the view that had the focus when it was made, so that the focus
// can go back to it later.
#ifndef UI_VIEWS_FOCUS_EXTERNAL_FOCUS_TRACKER_H_
#define UI_VIEWS_FOCUS_EXTERNAL_FOCUS_TRACKER_H_

#include "ui/views/view_observer.h"

namespace views {

class FocusManager;
class View;

class ExternalFocusTracker : public ViewObserver {
 public:
  // `parent_view` is the view the focus moves into (the tracker ignores
  // focus inside it).
  ExternalFocusTracker(View* parent_view, FocusManager* focus_manager);
  ExternalFocusTracker(const ExternalFocusTracker&) = delete;
  ExternalFocusTracker& operator=(const ExternalFocusTracker&) = delete;
  ~ExternalFocusTracker() override;

  // Gives the focus back to the remembered view, when it still exists.
  void FocusLastFocusedExternalView();
  View* last_focused_view() const { return last_focused_view_; }

  // ViewObserver:
  void OnViewIsDeleting(View* view) override;

 private:
  FocusManager* const focus_manager_;
  View* last_focused_view_ = nullptr;
};

}  // namespace views

#endif  // UI_VIEWS_FOCUS_EXTERNAL_FOCUS_TRACKER_H_
