// The Mac side of a views widget's window: it carries out the requests of
// the window interface. It draws nothing here; the certificate sheets it
// attached are kept.
#ifndef COMPONENTS_REMOTE_COCOA_APP_SHIM_NATIVE_WIDGET_NS_WINDOW_BRIDGE_H_
#define COMPONENTS_REMOTE_COCOA_APP_SHIM_NATIVE_WIDGET_NS_WINDOW_BRIDGE_H_

#include <vector>

#include "components/remote_cocoa/common/native_widget_ns_window.mojom.h"

namespace remote_cocoa {

class NativeWidgetNSWindowBridge : public mojom::NativeWidgetNSWindow {
 public:
  // Serves `window` while the bridge lives.
  explicit NativeWidgetNSWindowBridge(gfx::NativeWindow window);
  NativeWidgetNSWindowBridge(const NativeWidgetNSWindowBridge&) = delete;
  NativeWidgetNSWindowBridge& operator=(const NativeWidgetNSWindowBridge&) =
      delete;
  ~NativeWidgetNSWindowBridge() override;

  // mojom::NativeWidgetNSWindow:
  void ShowCertificateViewer(
      const scoped_refptr<net::X509Certificate>& certificate) override;

  const std::vector<scoped_refptr<net::X509Certificate>>& certificate_sheets()
      const {
    return certificate_sheets_;
  }

 private:
  const gfx::NativeWindow window_;
  std::vector<scoped_refptr<net::X509Certificate>> certificate_sheets_;
};

}  // namespace remote_cocoa

#endif  // COMPONENTS_REMOTE_COCOA_APP_SHIM_NATIVE_WIDGET_NS_WINDOW_BRIDGE_H_
