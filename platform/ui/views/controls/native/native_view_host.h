// A view that holds a native view (an NSView) inside the views tree. In a
// widget with a toolkit window the native view is a subview of the window's
// content view, placed over the host and shown while the host is drawn;
// elsewhere it only follows the host's bounds and visibility.
#ifndef UI_VIEWS_CONTROLS_NATIVE_NATIVE_VIEW_HOST_H_
#define UI_VIEWS_CONTROLS_NATIVE_NATIVE_VIEW_HOST_H_

#include <array>

#include "mac/appkit/ns_view.h"
#include "ui/gfx/native_widget_types.h"
#include "ui/views/view.h"

namespace views {

class NativeViewHost : public View {
 public:
  NativeViewHost();
  ~NativeViewHost() override;
  const char* GetClassName() const override;

  // Holds `native_view` in place of the one held before.
  void Attach(gfx::NativeView native_view);
  // Takes the native view out of the window and forgets it.
  void Detach();
  gfx::NativeView native_view() const { return native_view_; }

  // Corner radii of the hosted view: top-left, top-right, bottom-right,
  // bottom-left.
  void SetCornerRadii(const std::array<float, 4>& radii) {
    corner_radii_ = radii;
  }
  const std::array<float, 4>& corner_radii() const { return corner_radii_; }

  // View:
  void AddedToWidget() override;

 protected:
  void OnBoundsChanged(const gfx::Rect& previous_bounds) override;
  void VisibilityChanged(View* starting_from, bool is_visible) override;

 private:
  // Puts the native view in the widget's content view when it has one.
  void AttachToWindow();
  // The native view's frame and visibility from the host's.
  void UpdateNativeView();

  gfx::NativeView native_view_ = nullptr;
  // The toolkit view of the handle, read when it was attached: the handle's
  // owner may go before the host.
  mac::Weak<NSView> ns_view_;
  // The content view the native view was put in.
  mac::Weak<NSView> attached_to_;
  std::array<float, 4> corner_radii_ = {0, 0, 0, 0};
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_NATIVE_NATIVE_VIEW_HOST_H_
