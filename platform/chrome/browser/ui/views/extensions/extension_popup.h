// The bubble that shows an extension action's popup page, anchored to a
// view of the browser window. It owns the popup's host and closes when the
// page asks to (the host's Close), when the extension unloads, or when the
// browser closes it. There is no drawing here: the open popups are listed
// for whoever shows them.
#ifndef CHROME_BROWSER_UI_VIEWS_EXTENSIONS_EXTENSION_POPUP_H_
#define CHROME_BROWSER_UI_VIEWS_EXTENSIONS_EXTENSION_POPUP_H_

#include <memory>
#include <vector>

#include "base/scoped_observation.h"
#include "chrome/browser/ui/extensions/extension_action_platform_delegate.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_registry_observer.h"

class Browser;

namespace extensions {
class ExtensionHost;
}

namespace views {
class View;
}

class ExtensionPopup : public extensions::ExtensionRegistryObserver {
 public:
  // The bubble's arrow: at the top right of the bubble.
  static constexpr int kArrowTopRight = 1;

  // Shows `host` in a bubble anchored to `anchor_view`; runs `callback`
  // with the host once it shows.
  static void ShowPopup(Browser* browser,
                        std::unique_ptr<extensions::ExtensionHost> host,
                        views::View* anchor_view,
                        int arrow,
                        PopupShowAction show_action,
                        ShowPopupCallback callback);
  // The popups open now, in the order they opened.
  static const std::vector<ExtensionPopup*>& GetOpenPopups();

  ExtensionPopup(const ExtensionPopup&) = delete;
  ExtensionPopup& operator=(const ExtensionPopup&) = delete;
  ~ExtensionPopup() override;

  Browser* browser() const { return browser_; }
  extensions::ExtensionHost* host() const { return host_.get(); }
  views::View* anchor_view() const { return anchor_view_; }
  int arrow() const { return arrow_; }
  PopupShowAction show_action() const { return show_action_; }

  // Closes the bubble; it and its host are destroyed.
  void Close();

  // extensions::ExtensionRegistryObserver:
  void OnExtensionUnloaded(content::BrowserContext* browser_context,
                           const extensions::Extension* extension,
                           extensions::UnloadedExtensionReason reason) override;
  void OnShutdown(extensions::ExtensionRegistry* registry) override;

 private:
  ExtensionPopup(Browser* browser,
                 std::unique_ptr<extensions::ExtensionHost> host,
                 views::View* anchor_view,
                 int arrow,
                 PopupShowAction show_action);

  Browser* const browser_;
  std::unique_ptr<extensions::ExtensionHost> host_;
  views::View* const anchor_view_;
  const int arrow_;
  const PopupShowAction show_action_;
  base::ScopedObservation<extensions::ExtensionRegistry,
                          extensions::ExtensionRegistryObserver>
      registry_observation_{this};
};

#endif  // CHROME_BROWSER_UI_VIEWS_EXTENSIONS_EXTENSION_POPUP_H_
