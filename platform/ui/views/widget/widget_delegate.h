// What a widget asks its owner: the contents view, the title, the window
// abilities, the saved placement and the close.
#ifndef UI_VIEWS_WIDGET_WIDGET_DELEGATE_H_
#define UI_VIEWS_WIDGET_WIDGET_DELEGATE_H_

#include <memory>
#include <string>
#include <utility>

#include "ui/base/ui_base_types.h"
#include "ui/gfx/geometry/rect.h"

namespace views {

class ClientView;
class View;
class Widget;

class WidgetDelegate {
 public:
  WidgetDelegate();
  WidgetDelegate(const WidgetDelegate&) = delete;
  WidgetDelegate& operator=(const WidgetDelegate&) = delete;
  virtual ~WidgetDelegate();

  void SetCanResize(bool can) { can_resize_ = can; }
  void SetCanMaximize(bool can) { can_maximize_ = can; }
  void SetCanMinimize(bool can) { can_minimize_ = can; }
  void SetCanFullscreen(bool can) { can_fullscreen_ = can; }
  bool CanResize() const { return can_resize_; }
  bool CanMaximize() const { return can_maximize_; }
  bool CanMinimize() const { return can_minimize_; }
  bool CanFullscreen() const { return can_fullscreen_; }

  // The delegate holds the view until the widget's client view takes it.
  template <typename T>
  T* SetContentsView(std::unique_ptr<T> view) {
    T* raw = view.get();
    SetContentsViewImpl(std::move(view));
    return raw;
  }
  View* GetContentsView() const { return contents_view_; }
  // Hands the contents over to the widget being initialised.
  std::unique_ptr<View> TransferOwnershipOfContentsView();

  virtual std::u16string GetWindowTitle() const;
  virtual bool ShouldSaveWindowPlacement() const;
  virtual void SaveWindowPlacement(const gfx::Rect& bounds,
                                   ui::WindowShowState show_state) {}
  // The widget is about to close.
  virtual void WindowClosing() {}
  virtual std::unique_ptr<ClientView> CreateClientView(Widget* widget);

  Widget* GetWidget() const { return widget_; }

 private:
  friend class Widget;
  void SetContentsViewImpl(std::unique_ptr<View> view);

  bool can_resize_ = false;
  bool can_maximize_ = false;
  bool can_minimize_ = false;
  bool can_fullscreen_ = false;
  View* contents_view_ = nullptr;
  std::unique_ptr<View> owned_contents_view_;
  Widget* widget_ = nullptr;
};

}  // namespace views

#endif  // UI_VIEWS_WIDGET_WIDGET_DELEGATE_H_
