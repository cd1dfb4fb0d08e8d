/*
 * Shows a certificate through the window's remote Cocoa interface, refusing with false when the
 * certificate or that interface is null, so the viewer call always has both.
 */
#include "halvex/browser/ui/mac/shell_certificate_sheet.h"

#include "components/remote_cocoa/common/native_widget_ns_window.mojom.h"

namespace halvex {

bool ShowCertificateSheetForWindow(
    gfx::NativeWindow window,
    const scoped_refptr<net::X509Certificate>& certificate) {
  if (!certificate) {
    return false;
  }
  remote_cocoa::mojom::NativeWidgetNSWindow* ns_window =
      remote_cocoa::GetNativeWidgetNSWindow(window);
  if (!ns_window) {
    return false;
  }
  ns_window->ShowCertificateViewer(certificate);
  return true;
}

}  // namespace halvex
