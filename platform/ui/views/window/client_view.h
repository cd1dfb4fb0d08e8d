// The part of a widget's root view that holds the delegate's contents view
// and fills the window.
#ifndef UI_VIEWS_WINDOW_CLIENT_VIEW_H_
#define UI_VIEWS_WINDOW_CLIENT_VIEW_H_

#include <memory>

#include "ui/views/view.h"

namespace views {

class Widget;

class ClientView : public View {
 public:
  ClientView(Widget* widget, std::unique_ptr<View> contents_view);
  const char* GetClassName() const override;
  void Layout() override;
  View* contents_view() const { return contents_view_; }

 private:
  View* contents_view_ = nullptr;
};

}  // namespace views

#endif  // UI_VIEWS_WINDOW_CLIENT_VIEW_H_
