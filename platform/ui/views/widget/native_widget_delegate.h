// What a native widget reports to; the widget implements it.
#ifndef UI_VIEWS_WIDGET_NATIVE_WIDGET_DELEGATE_H_
#define UI_VIEWS_WIDGET_NATIVE_WIDGET_DELEGATE_H_

namespace views::internal {

class NativeWidgetDelegate {
 protected:
  virtual ~NativeWidgetDelegate() = default;
};

}  // namespace views::internal

#endif  // UI_VIEWS_WIDGET_NATIVE_WIDGET_DELEGATE_H_
