#ifndef UI_VIEWS_VIEW_OBSERVER_H_
#define UI_VIEWS_VIEW_OBSERVER_H_

#include "base/observer_list_types.h"

namespace views {

class View;

class ViewObserver : public base::CheckedObserver {
 public:
  virtual void OnViewBoundsChanged(View* observed_view) {}
  // `starting_view` is the view whose visibility was set: `observed_view`
  // or one of its ancestors.
  virtual void OnViewVisibilityChanged(View* observed_view,
                                       View* starting_view) {}
  virtual void OnChildViewAdded(View* observed_view, View* child) {}
  virtual void OnChildViewRemoved(View* observed_view, View* child) {}
  virtual void OnViewIsDeleting(View* observed_view) {}

 protected:
  ~ViewObserver() override = default;
};

}  // namespace views

#endif  // UI_VIEWS_VIEW_OBSERVER_H_
