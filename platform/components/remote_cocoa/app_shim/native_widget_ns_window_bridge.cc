/*
 * Creates one toolkit window for a native window and registers the bridge as that window's
 * interface from constructor to destructor. Calls that need the toolkit window do nothing until
 * CreateWindow has run. The delegate and handler are owned here while the window holds plain
 * pointers to them, so CloseWindow clears those pointers.
 */
#include "components/remote_cocoa/app_shim/native_widget_ns_window_bridge.h"

#include <utility>

namespace remote_cocoa {

NativeWidgetNSWindowBridge::NativeWidgetNSWindowBridge(gfx::NativeWindow window)
    : native_window_(window) {
  SetNativeWidgetNSWindow(native_window_, this);
}

NativeWidgetNSWindowBridge::~NativeWidgetNSWindowBridge() {
  // This has to come first: the delegate and handler are destroyed before window_, as they are
  // declared after it, and the window must not still point to them.
  CloseWindow();
  // Another bridge may have registered for the same native window since, and its entry must stay.
  if (GetNativeWidgetNSWindow(native_window_) == this) {
    SetNativeWidgetNSWindow(native_window_, nullptr);
  }
}

void NativeWidgetNSWindowBridge::CreateWindow(
    const mojom::CreateWindowParams& params,
    NSRect frame) {
  if (window_) {
    return;
  }
  window_ = mac::Make<NativeWidgetMacNSWindow>(
      frame, static_cast<unsigned>(params.style_mask), params.window_class);
  window_->setTitlebarAppearsTransparent(params.titlebar_appears_transparent);
  window_->setTitleVisibility(params.window_title_hidden
                                  ? NSWindowTitleVisibility::kHidden
                                  : NSWindowTitleVisibility::kVisible);
  window_->setAnimationBehavior(params.animation_enabled
                                    ? NSWindowAnimationBehavior::kDefault
                                    : NSWindowAnimationBehavior::kNone);
  // The bridge owns the window; closing only orders it out.
  window_->setReleasedWhenClosed(false);
}

void NativeWidgetNSWindowBridge::SetCommandDispatcher(
    std::unique_ptr<ui::CommandDispatcherDelegate> delegate,
    std::unique_ptr<ui::UserInterfaceItemCommandHandler> handler) {
  if (!window_) {
    return;
  }
  dispatcher_delegate_ = std::move(delegate);
  command_handler_ = std::move(handler);
  window_->commandDispatcher()->set_delegate(dispatcher_delegate_.get());
  window_->setCommandHandler(command_handler_.get());
}

bool NativeWidgetNSWindowBridge::RedispatchKeyEvent(NSEvent* event) {
  if (!window_) {
    return false;
  }
  // The extra reference keeps the window alive until the call returns, even if handling the event
  // destroys this bridge.
  mac::Strong<NativeWidgetMacNSWindow> hold = window_;
  return hold->commandDispatcher()->RedispatchKeyEvent(event);
}

// window_ stays set, so a later CreateWindow makes no new window.
void NativeWidgetNSWindowBridge::CloseWindow() {
  if (!window_) {
    return;
  }
  window_->commandDispatcher()->set_delegate(nullptr);
  window_->setCommandHandler(nullptr);
  if (window_->isVisible()) {
    window_->close();
  }
}

void NativeWidgetNSWindowBridge::ShowCertificateViewer(
    const scoped_refptr<net::X509Certificate>& certificate) {
  if (certificate) {
    certificate_sheets_.push_back(certificate);
  }
}

}  // namespace remote_cocoa
