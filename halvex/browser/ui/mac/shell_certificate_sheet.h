// The system's certificate sheet, attached to a window.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_CERTIFICATE_SHEET_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_CERTIFICATE_SHEET_H_

#include "base/memory/scoped_refptr.h"
#include "net/cert/x509_certificate.h"
#include "ui/gfx/native_widget_types.h"

namespace halvex {

// Attaches the sheet of `certificate` to `window` and returns true, when
// the window is still alive, a certificate is given and the window has a
// Mac window interface; otherwise does nothing and returns false.
bool ShowCertificateSheetForWindow(
    gfx::NativeWindow window,
    const scoped_refptr<net::X509Certificate>& certificate);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_CERTIFICATE_SHEET_H_
