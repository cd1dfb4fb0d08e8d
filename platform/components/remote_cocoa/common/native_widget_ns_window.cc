/*
 * Stores a widget's interface pointer as a named property of its native window, and gives null or
 * does nothing when that window is no longer alive.
 */
#include "components/remote_cocoa/common/native_widget_ns_window.mojom.h"

namespace remote_cocoa {

namespace {

constexpr char kInterfaceProperty[] = "remote_cocoa.NativeWidgetNSWindow";

}  // namespace

mojom::NativeWidgetNSWindow* GetNativeWidgetNSWindow(gfx::NativeWindow window) {
  if (!gfx::NativeWindowObject::IsAlive(window)) {
    return nullptr;
  }
  // The cast must name the same type that SetNativeWidgetNSWindow stores.
  return static_cast<mojom::NativeWidgetNSWindow*>(
      window->GetProperty(kInterfaceProperty));
}

void SetNativeWidgetNSWindow(gfx::NativeWindow window,
                             mojom::NativeWidgetNSWindow* interface) {
  if (gfx::NativeWindowObject::IsAlive(window)) {
    window->SetProperty(kInterfaceProperty, interface);
  }
}

}  // namespace remote_cocoa
