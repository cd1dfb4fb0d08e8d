// The window side of one extension action: what the action's view model
// asks of whoever draws the action (shows its popup, its context menu).
#ifndef CHROME_BROWSER_UI_EXTENSIONS_EXTENSION_ACTION_PLATFORM_DELEGATE_H_
#define CHROME_BROWSER_UI_EXTENSIONS_EXTENSION_ACTION_PLATFORM_DELEGATE_H_

#include <memory>

#include "base/functional/callback.h"
#include "ui/gfx/native_widget_types.h"

namespace extensions {
class ExtensionHost;
}

// How a popup is shown: as an ordinary popup, or for inspection.
enum class PopupShowAction { kShow = 0, kShowAndInspect = 1 };

// Gets the popup's host, or null when no popup was shown.
using ShowPopupCallback = base::OnceCallback<void(extensions::ExtensionHost*)>;

class ExtensionActionPlatformDelegate {
 public:
  virtual ~ExtensionActionPlatformDelegate() = default;

  // Notifications.
  virtual void RegisterCommand() = 0;
  virtual void UnregisterCommand() = 0;
  virtual void OnViewModelUpdated() = 0;
  virtual void OnPopupClosed() = 0;

  virtual bool IsShowingPopup() const = 0;
  virtual void HidePopup() = 0;
  virtual gfx::NativeView GetPopupNativeView() = 0;
  // Shows `host` as this action's popup; `callback` learns whether it
  // showed.
  virtual void ShowPopup(std::unique_ptr<extensions::ExtensionHost> host,
                         PopupShowAction show_action,
                         ShowPopupCallback callback) = 0;
  // The action cannot run on this page: its menu is shown instead.
  virtual void ShowContextMenuAsFallback() = 0;
  virtual void CloseOverflowMenuIfOpen() = 0;
  // Whether the action's button is drawn now.
  virtual bool IsActionVisible() const { return true; }
};

#endif  // CHROME_BROWSER_UI_EXTENSIONS_EXTENSION_ACTION_PLATFORM_DELEGATE_H_
