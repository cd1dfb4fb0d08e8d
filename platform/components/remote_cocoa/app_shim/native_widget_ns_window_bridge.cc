#include "components/remote_cocoa/app_shim/native_widget_ns_window_bridge.h"

namespace remote_cocoa {

NativeWidgetNSWindowBridge::NativeWidgetNSWindowBridge(gfx::NativeWindow window)
    : window_(window) {
  SetNativeWidgetNSWindow(window_, this);
}

NativeWidgetNSWindowBridge::~NativeWidgetNSWindowBridge() {
  if (GetNativeWidgetNSWindow(window_) == this) {
    SetNativeWidgetNSWindow(window_, nullptr);
  }
}

void NativeWidgetNSWindowBridge::ShowCertificateViewer(
    const scoped_refptr<net::X509Certificate>& certificate) {
  if (certificate) {
    certificate_sheets_.push_back(certificate);
  }
}

}  // namespace remote_cocoa
