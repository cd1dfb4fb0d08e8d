// The native half of a widget: it owns the native window. A platform
// specialisation (the Mac one) may know more about its owner.
#ifndef UI_VIEWS_WIDGET_NATIVE_WIDGET_H_
#define UI_VIEWS_WIDGET_NATIVE_WIDGET_H_

#include <memory>

#include "ui/gfx/geometry/size.h"
#include "ui/gfx/native_widget_types.h"

namespace views {

namespace internal {
// What a native widget reports to; the widget implements it.
class NativeWidgetDelegate {
 protected:
  virtual ~NativeWidgetDelegate() = default;
};
}  // namespace internal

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

 private:
  internal::NativeWidgetDelegate* const delegate_;
  std::unique_ptr<gfx::NativeWindowObject> window_;
  std::unique_ptr<gfx::NativeViewObject> view_;
};

class NativeWidgetMac : public NativeWidget {
 public:
  using NativeWidget::NativeWidget;
};

}  // namespace views

#endif  // UI_VIEWS_WIDGET_NATIVE_WIDGET_H_
