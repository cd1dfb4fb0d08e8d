// The context menu of an extension's toolbar action: the extension's name
// (its home page), pin or unpin, remove, manage, and inspect the popup for
// an unpacked extension with one.
#ifndef CHROME_BROWSER_EXTENSIONS_EXTENSION_CONTEXT_MENU_MODEL_H_
#define CHROME_BROWSER_EXTENSIONS_EXTENSION_CONTEXT_MENU_MODEL_H_

#include <memory>
#include <string>

#include "ui/menus/simple_menu_model.h"

class Browser;

namespace extensions {

class ExtensionUninstallDialog;

class ExtensionContextMenuModel : public ui::SimpleMenuModel,
                                  public ui::SimpleMenuModel::Delegate {
 public:
  // The entries of the menu.
  enum MenuEntries {
    HOME_PAGE = 0,
    OPTIONS,
    TOGGLE_VISIBILITY,
    UNINSTALL,
    MANAGE_EXTENSIONS,
    INSPECT_POPUP,
    PAGE_ACCESS_RUN_ON_CLICK,
    PAGE_ACCESS_RUN_ON_SITE,
    PAGE_ACCESS_RUN_ON_ALL_SITES,
    PAGE_ACCESS_PERMISSIONS_PAGE,
  };

  // Where the menu opens.
  enum class ContextMenuSource { kToolbarAction = 0, kMenuItem = 1 };

  ExtensionContextMenuModel(
      Browser* browser,
      const std::string& extension_id,
      ContextMenuSource source = ContextMenuSource::kToolbarAction);
  ExtensionContextMenuModel(const ExtensionContextMenuModel&) = delete;
  ExtensionContextMenuModel& operator=(const ExtensionContextMenuModel&) =
      delete;
  ~ExtensionContextMenuModel() override;

  // ui::SimpleMenuModel::Delegate:
  void ExecuteCommand(int command_id, int event_flags) override;
  using ui::SimpleMenuModel::IsEnabledAt;

 private:
  // Opens `url` in a new foreground tab of the browser.
  void OpenInNewTab(const std::string& url);
  void ConfirmUninstall();

  Browser* const browser_;
  const std::string extension_id_;
  std::unique_ptr<ExtensionUninstallDialog> uninstall_dialog_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_EXTENSION_CONTEXT_MENU_MODEL_H_
