#ifndef UI_VIEWS_WIDGET_WIDGET_OBSERVER_H_
#define UI_VIEWS_WIDGET_WIDGET_OBSERVER_H_

#include "base/observer_list_types.h"
#include "ui/gfx/geometry/rect.h"

namespace views {

class Widget;

class WidgetObserver : public base::CheckedObserver {
 public:
  virtual void OnWidgetClosing(Widget* widget) {}
  virtual void OnWidgetVisibilityChanged(Widget* widget, bool visible) {}
  virtual void OnWidgetActivationChanged(Widget* widget, bool active) {}
  virtual void OnWidgetBoundsChanged(Widget* widget,
                                     const gfx::Rect& new_bounds) {}
  // The widget asked its delegate for the title again.
  virtual void OnWidgetTitleChanged(Widget* widget) {}
  // Minimised, maximised, full screen or restored.
  virtual void OnWidgetShowStateChanged(Widget* widget) {}
  virtual void OnWidgetDestroying(Widget* widget) {}

 protected:
  ~WidgetObserver() override = default;
};

}  // namespace views

#endif  // UI_VIEWS_WIDGET_WIDGET_OBSERVER_H_
