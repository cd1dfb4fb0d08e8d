// A views-side handle on an AppKit view: what a native view host attaches.
// It keeps the view alive for as long as the handle lives.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_NATIVE_VIEW_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_NATIVE_VIEW_MAC_H_

#include "mac/appkit/ns_view.h"
#include "ui/gfx/native_widget_types.h"

namespace halvex {

class ShellNativeViewMac : public gfx::NativeViewObject {
 public:
  explicit ShellNativeViewMac(NSView* view) : view_(view) {}
  NSView* view() const { return view_.get(); }

  // gfx::NativeViewObject:
  NSView* GetNSView() const override { return view_.get(); }

  // The AppKit view behind `native_view`; null for another kind of handle.
  static NSView* ViewOf(gfx::NativeView native_view) {
    auto* mac = dynamic_cast<ShellNativeViewMac*>(native_view);
    return mac ? mac->view() : nullptr;
  }

 private:
  mac::Strong<NSView> view_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_NATIVE_VIEW_MAC_H_
