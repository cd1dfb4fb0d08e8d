// The views side of a Mac widget's toolkit window: it keeps the in-process
// bridge that makes and holds the window, and finds the host, and with it
// the native widget, of a native window handle or a toolkit window.
#ifndef UI_VIEWS_COCOA_NATIVE_WIDGET_MAC_NS_WINDOW_HOST_H_
#define UI_VIEWS_COCOA_NATIVE_WIDGET_MAC_NS_WINDOW_HOST_H_

#include <memory>

#include "components/remote_cocoa/app_shim/native_widget_ns_window_bridge.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/native_widget_types.h"

class NSWindow;

namespace views {

class NativeWidgetMac;

class NativeWidgetMacNSWindowHost {
 public:
  // Null for a handle that is gone or belongs to no Mac widget.
  static NativeWidgetMacNSWindowHost* GetFromNativeWindow(
      gfx::NativeWindow window);
  // Null for a window that no host made (or made and closed).
  static NativeWidgetMacNSWindowHost* GetFromNSWindow(const NSWindow* window);

  explicit NativeWidgetMacNSWindowHost(NativeWidgetMac* owner);
  NativeWidgetMacNSWindowHost(const NativeWidgetMacNSWindowHost&) = delete;
  NativeWidgetMacNSWindowHost& operator=(const NativeWidgetMacNSWindowHost&) =
      delete;
  ~NativeWidgetMacNSWindowHost();

  NativeWidgetMac* native_widget_mac() const { return owner_; }

  // Makes the bridge and its window at `bounds` (screen coordinates, top
  // left origin); once.
  void CreateInProcessNSWindowBridge(
      const remote_cocoa::mojom::CreateWindowParams& params,
      const gfx::Rect& bounds);
  // Null before the bridge is made.
  remote_cocoa::NativeWidgetNSWindowBridge* GetInProcessNSWindowBridge() const {
    return bridge_.get();
  }
  NSWindow* GetInProcessNSWindow() const;
  // The window interface of the bridge; null without one.
  remote_cocoa::mojom::NativeWidgetNSWindow* GetNSWindowMojo() const {
    return bridge_.get();
  }

  void SetBounds(const gfx::Rect& bounds);
  void SetVisible(bool visible);
  void MakeKey();
  // The window leaves the screen and stops dispatching; the host can no
  // longer be found from it.
  void CloseWindow();

 private:
  NativeWidgetMac* const owner_;
  std::unique_ptr<remote_cocoa::NativeWidgetNSWindowBridge> bridge_;
};

// Between the platform's screen rectangles (top left origin, y down) and
// the toolkit's (bottom left origin of the primary screen, y up).
NSRect ScreenRectToNSRect(const gfx::Rect& rect);
gfx::Rect ScreenRectFromNSRect(const NSRect& rect);

}  // namespace views

#endif  // UI_VIEWS_COCOA_NATIVE_WIDGET_MAC_NS_WINDOW_HOST_H_
