// A view that holds a native view (an NSView) inside the views tree.
#ifndef UI_VIEWS_CONTROLS_NATIVE_NATIVE_VIEW_HOST_H_
#define UI_VIEWS_CONTROLS_NATIVE_NATIVE_VIEW_HOST_H_

#include <array>

#include "ui/gfx/native_widget_types.h"
#include "ui/views/view.h"

namespace views {

class NativeViewHost : public View {
 public:
  NativeViewHost();
  ~NativeViewHost() override;
  const char* GetClassName() const override;

  void Attach(gfx::NativeView native_view);
  void Detach();
  gfx::NativeView native_view() const { return native_view_; }

  // Corner radii of the hosted view: top-left, top-right, bottom-right,
  // bottom-left.
  void SetCornerRadii(const std::array<float, 4>& radii) {
    corner_radii_ = radii;
  }
  const std::array<float, 4>& corner_radii() const { return corner_radii_; }

 private:
  gfx::NativeView native_view_ = nullptr;
  std::array<float, 4> corner_radii_ = {0, 0, 0, 0};
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_NATIVE_NATIVE_VIEW_HOST_H_
