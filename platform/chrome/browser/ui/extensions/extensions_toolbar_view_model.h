// The extension actions of one browser window: the profile's actions in
// model order with one action view model each (made by the window's
// container), the pinned ones, and the extensions asking for access to the
// active tab's site. Its observers hear when actions come and go, change,
// are pinned, and when the active tab changes or navigates. Registered in
// the browser's user data while it lives.
#ifndef CHROME_BROWSER_UI_EXTENSIONS_EXTENSIONS_TOOLBAR_VIEW_MODEL_H_
#define CHROME_BROWSER_UI_EXTENSIONS_EXTENSIONS_TOOLBAR_VIEW_MODEL_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/scoped_observation.h"
#include "chrome/browser/ui/extensions/extension_action_view_model.h"
#include "chrome/browser/ui/tabs/tab_strip_model_observer.h"
#include "chrome/browser/ui/toolbar/toolbar_actions_model.h"
#include "content/public/browser/web_contents_observer.h"
#include "extensions/browser/permissions_manager.h"
#include "ui/base/unowned_user_data/unowned_user_data_host.h"

class Browser;
class ExtensionsContainer;

namespace url {
class Origin;
}

class ExtensionsToolbarViewModel
    : public ToolbarActionsModel::Observer,
      public TabStripModelObserver,
      public content::WebContentsObserver,
      public extensions::PermissionsManager::Observer {
 public:
  static constexpr ui::UnownedUserDataKey<ExtensionsToolbarViewModel>
      kDataKey{};

  class Observer : public base::CheckedObserver {
   public:
    virtual void OnActionsInitialized() {}
    virtual void OnActionAdded(const std::string& action_id) {}
    virtual void OnActionRemoved(const std::string& action_id) {}
    virtual void OnActionUpdated(const std::string& action_id) {}
    virtual void OnPinnedActionsChanged() {}
    // `is_navigation`: the active tab committed a navigation (clear: another
    // tab became active).
    virtual void OnActiveWebContentsChanged(bool is_navigation,
                                            content::WebContents* contents) {}
    virtual void OnSiteAccessChanged() {}
    virtual void OnToolbarViewModelDestroying() {}
  };

  // The view model registered for `browser`, or null.
  static ExtensionsToolbarViewModel* From(Browser* browser);

  ExtensionsToolbarViewModel(ExtensionsContainer* container,
                             Browser* browser,
                             ToolbarActionsModel* model);
  ExtensionsToolbarViewModel(const ExtensionsToolbarViewModel&) = delete;
  ExtensionsToolbarViewModel& operator=(const ExtensionsToolbarViewModel&) =
      delete;
  ~ExtensionsToolbarViewModel() override;

  bool AreActionsInitialized() const { return model_->actions_initialized(); }
  const std::vector<std::string>& action_ids() const {
    return model_->action_ids();
  }
  std::vector<std::string> pinned_action_ids() const {
    return model_->pinned_action_ids();
  }
  // Null for an unknown id.
  ExtensionActionViewModel* GetActionViewModel(const std::string& id);

  // The enabled extensions withheld from the tab's site that match it, in
  // model order.
  std::vector<std::string> GetExtensionsRequestingAccess(
      content::WebContents* web_contents) const;
  // Sets the user's site access of `ids` for `origin`.
  void GrantSiteAccess(const std::vector<std::string>& ids,
                       extensions::PermissionsManager::UserSiteAccess access,
                       const url::Origin& origin);
  void ExecuteUserAction(const std::string& id, InvocationSource source);

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  // ToolbarActionsModel::Observer:
  void OnToolbarActionAdded(const std::string& id) override;
  void OnToolbarActionRemoved(const std::string& id) override;
  void OnToolbarActionUpdated(const std::string& id) override;
  void OnToolbarModelInitialized() override;
  void OnToolbarPinnedActionsChanged() override;

  // TabStripModelObserver:
  void OnTabStripModelChanged(
      TabStripModel* tab_strip_model,
      const TabStripModelChange& change,
      const TabStripSelectionChange& selection) override;

  // content::WebContentsObserver:
  void DidFinishNavigation(
      content::NavigationHandle* navigation_handle) override;

  // extensions::PermissionsManager::Observer:
  void OnExtensionPermissionsUpdated(const std::string& id) override;

 private:
  void CreateActionViewModels();
  void CreateActionViewModel(const std::string& id);

  ExtensionsContainer* const container_;
  Browser* const browser_;
  ToolbarActionsModel* const model_;
  std::map<std::string, std::unique_ptr<ExtensionActionViewModel>>
      action_view_models_;
  base::ObserverList<Observer> observers_;
  base::ScopedObservation<ToolbarActionsModel, ToolbarActionsModel::Observer>
      model_observation_{this};
  base::ScopedObservation<extensions::PermissionsManager,
                          extensions::PermissionsManager::Observer>
      permissions_observation_{this};
};

#endif  // CHROME_BROWSER_UI_EXTENSIONS_EXTENSIONS_TOOLBAR_VIEW_MODEL_H_
