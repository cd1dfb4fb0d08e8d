// The interface through which the browser asks the Mac's window of a views
// widget for what only that window can do.
#ifndef COMPONENTS_REMOTE_COCOA_COMMON_NATIVE_WIDGET_NS_WINDOW_MOJOM_H_
#define COMPONENTS_REMOTE_COCOA_COMMON_NATIVE_WIDGET_NS_WINDOW_MOJOM_H_

#include "base/memory/scoped_refptr.h"
#include "net/cert/x509_certificate.h"
#include "ui/gfx/native_widget_types.h"

namespace remote_cocoa::mojom {

class NativeWidgetNSWindow {
 public:
  virtual ~NativeWidgetNSWindow() = default;

  // Attaches the system's certificate sheet for `certificate` to the
  // window.
  virtual void ShowCertificateViewer(
      const scoped_refptr<net::X509Certificate>& certificate) = 0;
};

}  // namespace remote_cocoa::mojom

namespace remote_cocoa {

// The interface of `window`'s Mac window; null when it has none.
mojom::NativeWidgetNSWindow* GetNativeWidgetNSWindow(gfx::NativeWindow window);
// Makes `interface` (null: none) the interface of `window`; the caller
// keeps it alive while it is set.
void SetNativeWidgetNSWindow(gfx::NativeWindow window,
                             mojom::NativeWidgetNSWindow* interface);

}  // namespace remote_cocoa

#endif  // COMPONENTS_REMOTE_COCOA_COMMON_NATIVE_WIDGET_NS_WINDOW_MOJOM_H_
