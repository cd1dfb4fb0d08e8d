/*
 * Creates the window and view objects together with the native widget, so both handles exist from
 * construction until the native widget is destroyed.
 */
#include "ui/views/widget/native_widget.h"

namespace views {

NativeWidget::NativeWidget(internal::NativeWidgetDelegate* delegate)
    : delegate_(delegate),
      window_(std::make_unique<gfx::NativeWindowObject>()),
      view_(std::make_unique<gfx::NativeViewObject>()) {}

NativeWidget::~NativeWidget() = default;

gfx::Size NativeWidget::GetWindowSizeForClientSize(
    const gfx::Size& client_size) const {
  return client_size;
}

}  // namespace views
