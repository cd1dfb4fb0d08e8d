// The context menu of an extension's toolbar action.
#ifndef CHROME_BROWSER_EXTENSIONS_EXTENSION_CONTEXT_MENU_MODEL_H_
#define CHROME_BROWSER_EXTENSIONS_EXTENSION_CONTEXT_MENU_MODEL_H_

#include <string>

class Browser;

namespace extensions {

class ExtensionContextMenuModel {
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

  ExtensionContextMenuModel(Browser* browser, const std::string& extension_id);
  ExtensionContextMenuModel(const ExtensionContextMenuModel&) = delete;
  ExtensionContextMenuModel& operator=(const ExtensionContextMenuModel&) =
      delete;
  ~ExtensionContextMenuModel();

  void ExecuteCommand(int command_id, int event_flags);

 private:
  // Opens `url` in a new foreground tab of the browser.
  void OpenInNewTab(const std::string& url);

  Browser* const browser_;
  const std::string extension_id_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_EXTENSION_CONTEXT_MENU_MODEL_H_
