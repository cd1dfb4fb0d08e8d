// The interface through which the browser asks the Mac's window of a views
// widget for what only that window can do.
#ifndef COMPONENTS_REMOTE_COCOA_COMMON_NATIVE_WIDGET_NS_WINDOW_MOJOM_H_
#define COMPONENTS_REMOTE_COCOA_COMMON_NATIVE_WIDGET_NS_WINDOW_MOJOM_H_

#include <cstdint>
#include <optional>
#include <string>

#include "base/memory/scoped_refptr.h"
#include "net/cert/x509_certificate.h"
#include "ui/gfx/native_widget_types.h"

namespace remote_cocoa::mojom {

// The class of toolkit window a views widget gets.
enum class WindowClass { kDefault = 0, kBrowser = 1, kFrameless = 2 };

// How the toolkit window of a widget is made.
struct CreateWindowParams {
  WindowClass window_class = WindowClass::kDefault;
  uint64_t style_mask = 0;
  bool titlebar_appears_transparent = false;
  bool window_title_hidden = false;
  bool animation_enabled = false;
};

// The answer to a menu item's validation: whether it may be chosen, and
// optionally a new title and check state.
struct ValidateUserInterfaceItemResult {
  bool enable = false;
  std::optional<std::u16string> new_title;
  std::optional<bool> new_toggle_state;
};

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
