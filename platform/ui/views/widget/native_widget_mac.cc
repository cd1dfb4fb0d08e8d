/*
 * Turns a widget's init params into a toolkit window and passes later changes of bounds,
 * visibility and activation on to the window host, which does the work. Initialisation must come
 * first, as it creates the window. Teardown can start from the widget's notice or from the
 * destructor; a shared flag lets only the first of them close the window.
 */
#include "ui/views/widget/native_widget_mac.h"

#include "mac/appkit/ns_window.h"
#include "ui/views/cocoa/native_widget_mac_ns_window_host.h"

namespace views {

NativeWidgetMac::NativeWidgetMac(internal::NativeWidgetDelegate* delegate)
    : NativeWidget(delegate),
      host_(std::make_unique<NativeWidgetMacNSWindowHost>(this)) {}

// static
NativeWidgetMac* NativeWidgetMac::GetFromNSWindow(const NSWindow* window) {
  NativeWidgetMacNSWindowHost* host =
      NativeWidgetMacNSWindowHost::GetFromNSWindow(window);
  return host ? host->native_widget_mac() : nullptr;
}

NativeWidgetMac::~NativeWidgetMac() {
  if (!destroying_) {
    // Set before the close, so `GetNativeNSWindow` already answers null while the window is being
    // closed. The host is reset last because closing goes through it.
    destroying_ = true;
    NativeWidgetMac::OnWindowDestroying(GetNativeWindow());
  }
  host_.reset();
}

NSWindow* NativeWidgetMac::GetNativeNSWindow() const {
  return destroying_ ? nullptr : host_->GetInProcessNSWindow();
}

bool NativeWidgetMac::WillExecuteCommand(int32_t, WindowOpenDisposition, bool) {
  return false;
}

bool NativeWidgetMac::ExecuteCommand(int32_t, WindowOpenDisposition, bool) {
  return false;
}

void NativeWidgetMac::InitNativeWidget(const Widget::InitParams& params) {
  remote_cocoa::mojom::CreateWindowParams create;
  if (params.type == Widget::InitParams::TYPE_WINDOW) {
    create.style_mask = NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                        NSWindowStyleMaskMiniaturizable |
                        NSWindowStyleMaskResizable;
    create.animation_enabled = true;
  } else {
    create.window_class = remote_cocoa::mojom::WindowClass::kFrameless;
    create.style_mask = NSWindowStyleMaskBorderless;
  }
  // Runs after the defaults are filled in, so an override can change them, and before the bridge
  // reads them.
  PopulateCreateWindowParams(params, &create);
  host_->CreateInProcessNSWindowBridge(create, params.bounds);
  OnWindowInitialized();
}

void NativeWidgetMac::OnWidgetBoundsChanged(const gfx::Rect& bounds) {
  host_->SetBounds(bounds);
}

void NativeWidgetMac::OnWidgetVisibilityChanged(bool visible) {
  host_->SetVisible(visible);
}

void NativeWidgetMac::OnWidgetActivated() {
  host_->MakeKey();
}

void NativeWidgetMac::OnWidgetDestroying() {
  if (destroying_) {
    return;
  }
  destroying_ = true;
  OnWindowDestroying(GetNativeWindow());
}

void NativeWidgetMac::OnWindowDestroying(gfx::NativeWindow) {
  host_->CloseWindow();
}

}  // namespace views
