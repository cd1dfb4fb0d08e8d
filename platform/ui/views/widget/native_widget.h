// The native half of a widget: it owns the native window. A platform
// specialisation (the Mac one, ui/views/widget/native_widget_mac.h) makes
// a toolkit window for it and follows the widget's state.
#ifndef UI_VIEWS_WIDGET_NATIVE_WIDGET_H_
#define UI_VIEWS_WIDGET_NATIVE_WIDGET_H_

#include <memory>

#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"
#include "ui/gfx/native_widget_types.h"
#include "ui/views/widget/native_widget_delegate.h"
#include "ui/views/widget/widget.h"

namespace views {

class NativeWidget {
 public:
  explicit NativeWidget(internal::NativeWidgetDelegate* delegate);
  NativeWidget(const NativeWidget&) = delete;
  NativeWidget& operator=(const NativeWidget&) = delete;
  virtual ~NativeWidget();

  gfx::NativeWindow GetNativeWindow() const { return window_.get(); }
  // The native window's content view.
  gfx::NativeView GetNativeView() const { return view_.get(); }
  internal::NativeWidgetDelegate* delegate() const { return delegate_; }
  // The window size that holds a client area of `client_size`: the same
  // here (no title bar).
  virtual gfx::Size GetWindowSizeForClientSize(
      const gfx::Size& client_size) const;

  // The widget's life and state, as the widget reports them: its
  // initialisation, its bounds in screen coordinates, shown or hidden,
  // activation, and its destruction (the widget is still whole then).
  virtual void InitNativeWidget(const Widget::InitParams& params) {}
  virtual void OnWidgetBoundsChanged(const gfx::Rect& bounds) {}
  virtual void OnWidgetVisibilityChanged(bool visible) {}
  virtual void OnWidgetActivated() {}
  virtual void OnWidgetDestroying() {}

 private:
  internal::NativeWidgetDelegate* const delegate_;
  std::unique_ptr<gfx::NativeWindowObject> window_;
  std::unique_ptr<gfx::NativeViewObject> view_;
};

}  // namespace views

#endif  // UI_VIEWS_WIDGET_NATIVE_WIDGET_H_
