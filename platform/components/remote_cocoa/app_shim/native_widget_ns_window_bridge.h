// The Mac side of a views widget's window: it makes and keeps the widget's
// toolkit window, holds the window's command dispatcher delegate and command
// handler, and carries out the requests of the window interface. The
// certificate sheets it attached are kept.
#ifndef COMPONENTS_REMOTE_COCOA_APP_SHIM_NATIVE_WIDGET_NS_WINDOW_BRIDGE_H_
#define COMPONENTS_REMOTE_COCOA_APP_SHIM_NATIVE_WIDGET_NS_WINDOW_BRIDGE_H_

#include <memory>
#include <vector>

#include "components/remote_cocoa/app_shim/native_widget_mac_nswindow.h"
#include "components/remote_cocoa/common/native_widget_ns_window.mojom.h"
#include "ui/base/cocoa/command_dispatcher.h"

namespace remote_cocoa {

class NativeWidgetNSWindowBridge : public mojom::NativeWidgetNSWindow {
 public:
  // Serves `window` while the bridge lives.
  explicit NativeWidgetNSWindowBridge(gfx::NativeWindow window);
  NativeWidgetNSWindowBridge(const NativeWidgetNSWindowBridge&) = delete;
  NativeWidgetNSWindowBridge& operator=(const NativeWidgetNSWindowBridge&) =
      delete;
  ~NativeWidgetNSWindowBridge() override;

  // Makes the toolkit window (once): its class, style and title bar as
  // `params` say, its frame `frame` (screen points).
  void CreateWindow(const mojom::CreateWindowParams& params, NSRect frame);
  // Null before CreateWindow.
  NativeWidgetMacNSWindow* ns_window() const { return window_.get(); }
  // The window's command dispatcher delegate and command handler, kept by
  // the bridge; nothing without a window.
  void SetCommandDispatcher(
      std::unique_ptr<ui::CommandDispatcherDelegate> delegate,
      std::unique_ptr<ui::UserInterfaceItemCommandHandler> handler);
  ui::CommandDispatcherDelegate* command_dispatcher_delegate() const {
    return dispatcher_delegate_.get();
  }
  ui::UserInterfaceItemCommandHandler* command_handler() const {
    return command_handler_.get();
  }
  // A key event the first responder did not handle, through the window's
  // command dispatching; false without a window.
  bool RedispatchKeyEvent(NSEvent* event);
  // Takes the window off the screen and its dispatching away; the window
  // object goes with the bridge.
  void CloseWindow();

  // mojom::NativeWidgetNSWindow:
  void ShowCertificateViewer(
      const scoped_refptr<net::X509Certificate>& certificate) override;

  const std::vector<scoped_refptr<net::X509Certificate>>& certificate_sheets()
      const {
    return certificate_sheets_;
  }

 private:
  const gfx::NativeWindow native_window_;
  mac::Strong<NativeWidgetMacNSWindow> window_;
  std::unique_ptr<ui::CommandDispatcherDelegate> dispatcher_delegate_;
  std::unique_ptr<ui::UserInterfaceItemCommandHandler> command_handler_;
  std::vector<scoped_refptr<net::X509Certificate>> certificate_sheets_;
};

}  // namespace remote_cocoa

#endif  // COMPONENTS_REMOTE_COCOA_APP_SHIM_NATIVE_WIDGET_NS_WINDOW_BRIDGE_H_
