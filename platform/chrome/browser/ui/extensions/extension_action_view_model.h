// One extension action as a browser window shows it: its name, tooltip,
// enabled state and site access on a tab, what happens when the user runs
// it (the popup, the click event, or the context menu when it cannot run),
// and its context menu. The platform delegate (the window's side) is
// owned here.
#ifndef CHROME_BROWSER_UI_EXTENSIONS_EXTENSION_ACTION_VIEW_MODEL_H_
#define CHROME_BROWSER_UI_EXTENSIONS_EXTENSION_ACTION_VIEW_MODEL_H_

#include <memory>
#include <string>

#include "base/callback_list.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "chrome/browser/extensions/extension_context_menu_model.h"
#include "chrome/browser/ui/extensions/extension_action_platform_delegate.h"
#include "extensions/browser/permissions_manager.h"
#include "extensions/common/extension.h"

class Browser;

namespace content {
class WebContents;
}

namespace extensions {
class ExtensionAction;
}

namespace ui {
class SimpleMenuModel;
}

// Who ran an action.
enum class InvocationSource {
  kCommand = 0,
  kToolbarButton = 1,
  kMenuEntry = 2,
};

class ExtensionActionViewModel {
 public:
  ExtensionActionViewModel(
      scoped_refptr<const extensions::Extension> extension,
      Browser* browser,
      extensions::ExtensionAction* action,
      std::unique_ptr<ExtensionActionPlatformDelegate> delegate);
  ExtensionActionViewModel(const ExtensionActionViewModel&) = delete;
  ExtensionActionViewModel& operator=(const ExtensionActionViewModel&) = delete;
  ~ExtensionActionViewModel();

  const std::string& GetId() const { return extension_->id(); }
  const extensions::Extension* extension() const { return extension_.get(); }
  extensions::ExtensionAction* extension_action() const { return action_; }
  ExtensionActionPlatformDelegate* delegate() const { return delegate_.get(); }

  // The action's default title, else the extension's name.
  std::u16string GetActionName() const;
  // The action's title on the tab of `web_contents`.
  std::u16string GetTooltip(content::WebContents* web_contents) const;
  bool IsEnabled(content::WebContents* web_contents) const;
  extensions::SiteInteraction GetSiteInteraction(
      content::WebContents* web_contents) const;

  // Runs the action on the browser's active tab: hides its popup when it
  // shows, shows the popup it has, sends it the click, or shows its menu
  // when it cannot run on the tab.
  void ExecuteUserAction(InvocationSource source);
  bool IsShowingPopup() const;
  void HidePopup();

  // Whether a keyboard shortcut may run the action now: the extension is
  // enabled and the action usable on the active tab.
  bool CanHandleAccelerators() const;

  // The action's menu for `source`; owned here, valid until the next call.
  ui::SimpleMenuModel* GetContextMenu(
      extensions::ExtensionContextMenuModel::ContextMenuSource source);

  // Runs `callback` whenever the action's state changed.
  base::CallbackListSubscription RegisterUpdateCallback(
      base::RepeatingClosure callback);
  // The action changed (its badge, icon, title or popup).
  void NotifyUpdated();

 private:
  content::WebContents* GetActiveWebContents() const;
  void OnPopupShown(extensions::ExtensionHost* host);

  scoped_refptr<const extensions::Extension> extension_;
  Browser* const browser_;
  extensions::ExtensionAction* const action_;
  std::unique_ptr<ExtensionActionPlatformDelegate> delegate_;
  std::unique_ptr<extensions::ExtensionContextMenuModel> context_menu_;
  base::RepeatingCallbackList<void()> update_callbacks_;
  base::WeakPtrFactory<ExtensionActionViewModel> weak_factory_{this};
};

#endif  // CHROME_BROWSER_UI_EXTENSIONS_EXTENSION_ACTION_VIEW_MODEL_H_
