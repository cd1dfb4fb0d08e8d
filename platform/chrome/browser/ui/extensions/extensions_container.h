// What the browser layer's extension models ask of the window part that
// shows a browser's extension actions. The window registers it in the
// browser's user data (kDataKey) while it lives.
#ifndef CHROME_BROWSER_UI_EXTENSIONS_EXTENSIONS_CONTAINER_H_
#define CHROME_BROWSER_UI_EXTENSIONS_EXTENSIONS_CONTAINER_H_

#include <memory>
#include <string>

#include "ui/base/unowned_user_data/unowned_user_data_host.h"

class Browser;
class ExtensionActionViewModel;

class ExtensionsContainer {
 public:
  static constexpr ui::UnownedUserDataKey<ExtensionsContainer> kDataKey{};

  // The container registered for `browser`, or null.
  static ExtensionsContainer* From(Browser* browser);

  virtual ~ExtensionsContainer() = default;

  // The view model of the action `action_id` in this container's browser.
  virtual std::unique_ptr<ExtensionActionViewModel> CreateActionViewModel(
      const std::string& action_id) = 0;
  virtual void HideActivePopup() = 0;
  virtual void CloseMenus() = 0;
  virtual bool CanShowPopupNow() const = 0;
  // An action is about to run.
  virtual void OnActionWillRun(const std::string& action_id) = 0;
  // The container's browser shows its extension menu button.
  virtual bool IsExtensionsMenuShowing() const { return false; }
  virtual void OnContextMenuClosed() {}
};

#endif  // CHROME_BROWSER_UI_EXTENSIONS_EXTENSIONS_CONTAINER_H_
