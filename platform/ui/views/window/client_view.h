// The part of a widget's root view that holds the delegate's contents view
// and fills the window.
#ifndef UI_VIEWS_WINDOW_CLIENT_VIEW_H_
#define UI_VIEWS_WINDOW_CLIENT_VIEW_H_

#include <memory>

#include "ui/gfx/geometry/point.h"
#include "ui/views/view.h"

namespace views {

class Widget;

class ClientView : public View {
 public:
  enum class CloseRequestResult { kCanClose = 0, kCannotClose = 1 };

  ClientView(Widget* widget, std::unique_ptr<View> contents_view);
  // The window's close button or menu asks whether it may close now.
  virtual CloseRequestResult OnWindowCloseRequested();
  // The hit-test code (ui/base/hit_test.h) of a point in the widget;
  // the client area by default.
  virtual int NonClientHitTest(const gfx::Point& point);
  const char* GetClassName() const override;
  void Layout() override;
  View* contents_view() const { return contents_view_; }

 private:
  View* contents_view_ = nullptr;
};

}  // namespace views

#endif  // UI_VIEWS_WINDOW_CLIENT_VIEW_H_
