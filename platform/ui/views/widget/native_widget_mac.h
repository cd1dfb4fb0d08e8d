// The Mac native widget: its init params make a toolkit window through the
// in-process bridge, which follows the widget's bounds, visibility and
// activation. Commands of the main menu and key equivalents reach the
// virtual operations below; the plain widget validates and runs none.
#ifndef UI_VIEWS_WIDGET_NATIVE_WIDGET_MAC_H_
#define UI_VIEWS_WIDGET_NATIVE_WIDGET_MAC_H_

#include <cstdint>
#include <memory>

#include "components/remote_cocoa/common/native_widget_ns_window.mojom.h"
#include "ui/base/window_open_disposition.h"
#include "ui/views/widget/native_widget.h"

class NSWindow;

namespace views {

class NativeWidgetMacNSWindowHost;

class NativeWidgetMac : public NativeWidget {
 public:
  explicit NativeWidgetMac(internal::NativeWidgetDelegate* delegate);
  ~NativeWidgetMac() override;

  // The native widget whose toolkit window `window` is; null for a window
  // no widget made, or made and closed.
  static NativeWidgetMac* GetFromNSWindow(const NSWindow* window);

  NativeWidgetMacNSWindowHost* GetNSWindowHost() const { return host_.get(); }
  // The toolkit window; null before the widget is initialised and once it
  // is being destroyed.
  NSWindow* GetNativeNSWindow() const;

  // The main menu's validation of `command` (a browser command id); the
  // result arrives with the platform's values.
  virtual void ValidateUserInterfaceItem(
      int32_t command,
      remote_cocoa::mojom::ValidateUserInterfaceItemResult* result) {}
  // Whether `command` may run now; before the first responder it would run
  // before the page sees its key.
  virtual bool WillExecuteCommand(int32_t command,
                                  WindowOpenDisposition disposition,
                                  bool is_before_first_responder);
  // Runs `command`; true when it ran.
  virtual bool ExecuteCommand(int32_t command,
                              WindowOpenDisposition disposition,
                              bool is_before_first_responder);

  // NativeWidget:
  void InitNativeWidget(const Widget::InitParams& params) override;
  void OnWidgetBoundsChanged(const gfx::Rect& bounds) override;
  void OnWidgetVisibilityChanged(bool visible) override;
  void OnWidgetActivated() override;
  void OnWidgetDestroying() override;

 protected:
  // Fills the toolkit window's params from the widget's; the platform's
  // defaults are already in `out`.
  virtual void PopulateCreateWindowParams(
      const Widget::InitParams& widget_params,
      remote_cocoa::mojom::CreateWindowParams* out) {}
  // The toolkit window exists.
  virtual void OnWindowInitialized() {}
  // The widget is going: the window leaves the screen and stops
  // dispatching.
  virtual void OnWindowDestroying(gfx::NativeWindow window);

 private:
  std::unique_ptr<NativeWidgetMacNSWindowHost> host_;
  bool destroying_ = false;
};

}  // namespace views

#endif  // UI_VIEWS_WIDGET_NATIVE_WIDGET_MAC_H_
