/*
 * Keeps at most one action view model per action id in step with the toolbar actions model, and
 * turns events from that model, the tab strip, the active tab and the permissions manager into
 * calls on one observer list. The map is filled at construction if the model is ready by then,
 * otherwise when the model reports it, and afterwards follows each add and remove. The page
 * observation moves with the active tab, so navigations in background tabs are not reported. Order
 * is read from the model, because the map sorts by id.
 */
#include "chrome/browser/ui/extensions/extensions_toolbar_view_model.h"

#include <algorithm>
#include <utility>

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/extensions/extensions_container.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "extensions/browser/extension_registry.h"
#include "url/origin.h"

// static
ExtensionsToolbarViewModel* ExtensionsToolbarViewModel::From(Browser* browser) {
  return browser ? ui::ScopedUnownedUserData<ExtensionsToolbarViewModel>::Get(
                       browser->GetUnownedUserDataHost())
                 : nullptr;
}

ExtensionsToolbarViewModel::ExtensionsToolbarViewModel(
    ExtensionsContainer* container,
    Browser* browser,
    ToolbarActionsModel* model)
    : container_(container), browser_(browser), model_(model) {
  model_observation_.Observe(model_);
  permissions_observation_.Observe(
      extensions::PermissionsManager::Get(browser_->profile()));
  browser_->tab_strip_model()->AddObserver(this);
  // Without this first call, navigations of the tab already active would go unheard until the user
  // switched tabs.
  Observe(browser_->tab_strip_model()->GetActiveWebContents());
  // An initialization that happened before this object observed the model can't be heard any more,
  // so its ids are taken here. For a model still loading, OnToolbarModelInitialized does it.
  if (model_->actions_initialized()) {
    CreateActionViewModels();
  }
}

// Observers are told first, while the view models can still be looked up. The tab strip
// registration has no scoped holder and must be removed by hand, so the browser and its tab strip
// have to outlive this object.
ExtensionsToolbarViewModel::~ExtensionsToolbarViewModel() {
  for (Observer& observer : observers_) {
    observer.OnToolbarViewModelDestroying();
  }
  Observe(nullptr);
  browser_->tab_strip_model()->RemoveObserver(this);
  action_view_models_.clear();
}

void ExtensionsToolbarViewModel::CreateActionViewModels() {
  for (const std::string& id : model_->action_ids()) {
    CreateActionViewModel(id);
  }
}

// Can be repeated for the same id: an existing view model is kept, so pointers already handed out
// stay valid. If "a" is in the map and the model then lists "a" and "b", only "b" is made. When
// the container returns null nothing is stored, so the map holds no null entries and a later call
// asks the container again.
void ExtensionsToolbarViewModel::CreateActionViewModel(const std::string& id) {
  if (action_view_models_.count(id)) {
    return;
  }
  if (std::unique_ptr<ExtensionActionViewModel> view_model =
          container_->CreateActionViewModel(id)) {
    action_view_models_[id] = std::move(view_model);
  }
}

// The map keeps ownership; the pointer is good until the action is removed or this object is
// destroyed.
ExtensionActionViewModel* ExtensionsToolbarViewModel::GetActionViewModel(
    const std::string& id) {
  auto it = action_view_models_.find(id);
  return it == action_view_models_.end() ? nullptr : it->second.get();
}

// Worked out afresh on each call, with nothing cached, so callers ask again after
// OnSiteAccessChanged or OnActiveWebContentsChanged. With model ids A, B, C, where B is not
// enabled and A and C are withheld, the result is A, C. A null tab gives an empty list.
std::vector<std::string>
ExtensionsToolbarViewModel::GetExtensionsRequestingAccess(
    content::WebContents* web_contents) const {
  std::vector<std::string> requesting;
  if (!web_contents) {
    return requesting;
  }
  // The committed address is used, so a navigation still under way does not count yet.
  const GURL& url = web_contents->GetLastCommittedURL();
  auto* registry = extensions::ExtensionRegistry::Get(browser_->profile());
  auto* permissions = extensions::PermissionsManager::Get(browser_->profile());
  for (const std::string& id : model_->action_ids()) {
    const extensions::Extension* extension =
        registry->enabled_extensions().GetByID(id);
    if (extension && permissions->GetSiteInteraction(*extension, url) ==
                         extensions::SiteInteraction::kWithheld) {
      requesting.push_back(id);
    }
  }
  return requesting;
}

// Tells no observer itself; they hear through OnExtensionPermissionsUpdated once the permissions
// manager reports the change.
void ExtensionsToolbarViewModel::GrantSiteAccess(
    const std::vector<std::string>& ids,
    extensions::PermissionsManager::UserSiteAccess access,
    const url::Origin& origin) {
  auto* permissions = extensions::PermissionsManager::Get(browser_->profile());
  for (const std::string& id : ids) {
    permissions->UpdateUserSiteAccess(id, origin, access);
  }
}

void ExtensionsToolbarViewModel::ExecuteUserAction(const std::string& id,
                                                   InvocationSource source) {
  // An id without a view model does nothing, and the container is then not told either. Otherwise
  // the container hears before the action runs.
  if (ExtensionActionViewModel* view_model = GetActionViewModel(id)) {
    container_->OnActionWillRun(id);
    view_model->ExecuteUserAction(source);
  }
}

void ExtensionsToolbarViewModel::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void ExtensionsToolbarViewModel::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void ExtensionsToolbarViewModel::OnToolbarActionAdded(const std::string& id) {
  // Made before the observers are told, so that they can fetch it with GetActionViewModel while
  // handling the call.
  CreateActionViewModel(id);
  for (Observer& observer : observers_) {
    observer.OnActionAdded(id);
  }
}

void ExtensionsToolbarViewModel::OnToolbarActionRemoved(const std::string& id) {
  // Observers hear first, while the view model still exists.
  for (Observer& observer : observers_) {
    observer.OnActionRemoved(id);
  }
  action_view_models_.erase(id);
}

void ExtensionsToolbarViewModel::OnToolbarActionUpdated(const std::string& id) {
  // The view model is refreshed before the observers hear. They are told even when the id has no
  // view model.
  if (ExtensionActionViewModel* view_model = GetActionViewModel(id)) {
    view_model->NotifyUpdated();
  }
  for (Observer& observer : observers_) {
    observer.OnActionUpdated(id);
  }
}

void ExtensionsToolbarViewModel::OnToolbarModelInitialized() {
  CreateActionViewModels();
  for (Observer& observer : observers_) {
    observer.OnActionsInitialized();
  }
}

void ExtensionsToolbarViewModel::OnToolbarPinnedActionsChanged() {
  for (Observer& observer : observers_) {
    observer.OnPinnedActionsChanged();
  }
}

void ExtensionsToolbarViewModel::OnTabStripModelChanged(
    TabStripModel* tab_strip_model,
    const TabStripModelChange& change,
    const TabStripSelectionChange& selection) {
  // Changes that leave the active tab alone, such as opening a tab in the background, stop here.
  if (!selection.active_tab_changed()) {
    return;
  }
  // Moved before the observers are told, so web_contents() already matches the tab they are given.
  // The new contents are null when no tab is left.
  Observe(selection.new_contents);
  for (Observer& observer : observers_) {
    observer.OnActiveWebContentsChanged(false, selection.new_contents);
  }
}

void ExtensionsToolbarViewModel::DidFinishNavigation(
    content::NavigationHandle* navigation_handle) {
  // Subframe navigations, and those that end without a commit such as downloads, leave the tab's
  // site as it was. Same-document navigations do commit and are passed on.
  if (!navigation_handle->IsInPrimaryMainFrame() ||
      !navigation_handle->HasCommitted()) {
    return;
  }
  for (Observer& observer : observers_) {
    observer.OnActiveWebContentsChanged(true, web_contents());
  }
}

// The id is not passed on: observers learn only that some extension's access changed and have to
// read the state again.
void ExtensionsToolbarViewModel::OnExtensionPermissionsUpdated(
    const std::string& id) {
  for (Observer& observer : observers_) {
    observer.OnSiteAccessChanged();
  }
}
