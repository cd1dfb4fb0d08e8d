/*
 * Keeps the ids of loaded extensions that have an action, plus the pinned ones, and passes changes
 * on to observers. The constructor seeds the ids from the registry's enabled extensions and the
 * pins from the profile preference; after that the registry and action manager callbacks keep the
 * ids current. SetActionVisibility changes the cached pins, writes them to the preference and then
 * notifies. Queries filter the cached pins by the known actions, so loading and unloading an
 * extension leaves the pins alone.
 */
#include "chrome/browser/ui/toolbar/toolbar_actions_model.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/common/pref_names.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "extensions/browser/extension_action.h"

namespace {
// User data is keyed by address, not by text, so storing and looking up must both use this one
// array.
const char kModelKey[] = "ToolbarActionsModel";
}  // namespace

// static
ToolbarActionsModel* ToolbarActionsModel::Get(Profile* profile) {
  if (!profile) {
    return nullptr;
  }
  if (auto* model =
          static_cast<ToolbarActionsModel*>(profile->GetUserData(kModelKey))) {
    return model;
  }
  auto model = std::make_unique<ToolbarActionsModel>(profile);
  // The raw pointer is taken before the move empties the unique_ptr; from then on the profile owns
  // the model.
  ToolbarActionsModel* raw = model.get();
  profile->SetUserData(kModelKey, std::move(model));
  return raw;
}

// static
void ToolbarActionsModel::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterListPref(kPinnedExtensionsPref);
}

ToolbarActionsModel::ToolbarActionsModel(Profile* profile) : profile_(profile) {
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistry::Get(profile);
  registry_observation_.Observe(registry);
  action_observation_.Observe(extensions::ExtensionActionManager::Get(profile));
  // Extensions enabled before this model began observing are picked up here; later ones arrive
  // through OnExtensionLoaded.
  for (const auto& extension : registry->enabled_extensions()) {
    if (extension->action_info()) {
      action_ids_.push_back(extension->id());
      action_set_.insert(extension->id());
    }
  }
  pinned_pref_ = ReadPinnedPref();
  initialized_ = true;
}

ToolbarActionsModel::~ToolbarActionsModel() = default;

std::vector<ToolbarActionsModel::ActionId> ToolbarActionsModel::ReadPinnedPref()
    const {
  // The first occurrence of an id fixes its place: valid ids A, B, A are read as A, B.
  std::vector<ActionId> ids;
  for (const base::Value& value :
       profile_->GetPrefs()->GetList(kPinnedExtensionsPref)) {
    // A hand-edited file may hold anything: only ids count.
    if (value.is_string() &&
        extensions::Extension::IdIsValid(value.GetString()) &&
        std::find(ids.begin(), ids.end(), value.GetString()) == ids.end()) {
      ids.push_back(value.GetString());
    }
  }
  return ids;
}

// With pins A, B, C and B unloaded this gives A, C; B keeps its place in the cache and returns
// between them once loaded.
std::vector<ToolbarActionsModel::ActionId>
ToolbarActionsModel::pinned_action_ids() const {
  std::vector<ActionId> pinned;
  for (const ActionId& id : pinned_pref_) {
    if (HasAction(id)) {
      pinned.push_back(id);
    }
  }
  return pinned;
}

bool ToolbarActionsModel::HasAction(const ActionId& id) const {
  return action_set_.count(id) > 0;
}

bool ToolbarActionsModel::IsActionPinned(const ActionId& id) const {
  return HasAction(id) && std::find(pinned_pref_.begin(), pinned_pref_.end(),
                                    id) != pinned_pref_.end();
}

void ToolbarActionsModel::SetActionVisibility(const ActionId& id,
                                              bool visible) {
  // An unchanged state causes neither a preference write nor a notification.
  if (!HasAction(id) || IsActionPinned(id) == visible) {
    return;
  }
  // A new pin goes last: with A, B pinned, pinning C stores A, B, C.
  std::erase(pinned_pref_, id);
  if (visible) {
    pinned_pref_.push_back(id);
  }
  // The whole cache is written, including pins of unloaded extensions, which would otherwise be
  // lost from the preference.
  base::Value::List list;
  for (const ActionId& pinned_id : pinned_pref_) {
    list.Append(pinned_id);
  }
  profile_->GetPrefs()->SetList(kPinnedExtensionsPref, std::move(list));
  // Observers run last, so one that reads the pins back sees the new state.
  for (Observer& observer : observers_) {
    observer.OnToolbarPinnedActionsChanged();
  }
}

bool ToolbarActionsModel::CanShowActionsInToolbar(
    const Browser& browser) const {
  return browser.is_type_normal();
}

void ToolbarActionsModel::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void ToolbarActionsModel::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void ToolbarActionsModel::OnExtensionLoaded(
    content::BrowserContext* browser_context,
    const extensions::Extension* extension) {
  // The id check keeps a repeated load from adding an extension already taken from the enabled
  // set.
  if (!extension->action_info() || HasAction(extension->id())) {
    return;
  }
  action_ids_.push_back(extension->id());
  action_set_.insert(extension->id());
  for (Observer& observer : observers_) {
    observer.OnToolbarActionAdded(extension->id());
  }
}

void ToolbarActionsModel::OnExtensionUnloaded(
    content::BrowserContext* browser_context,
    const extensions::Extension* extension,
    extensions::UnloadedExtensionReason reason) {
  if (!HasAction(extension->id())) {
    return;
  }
  // The vector holds the order and the set answers lookups, so both must change together.
  std::erase(action_ids_, extension->id());
  action_set_.erase(extension->id());
  for (Observer& observer : observers_) {
    observer.OnToolbarActionRemoved(extension->id());
  }
}

void ToolbarActionsModel::OnExtensionInstalled(
    content::BrowserContext* browser_context,
    const extensions::Extension* extension,
    bool is_update) {
  // Updates are left out, so an action the user unpinned is not pinned again by a new version.
  if (!is_update &&
      profile_->GetPrefs()->GetBoolean(prefs::kExtensionsPinnedByDefault)) {
    SetActionVisibility(extension->id(), true);
  }
}

void ToolbarActionsModel::OnShutdown(extensions::ExtensionRegistry* registry) {
  // The observation must end while the registry still exists, as its destructor would otherwise
  // unregister from a dead object.
  registry_observation_.Reset();
}

void ToolbarActionsModel::OnExtensionActionUpdated(
    extensions::ExtensionAction* action) {
  if (!HasAction(action->extension_id())) {
    return;
  }
  for (Observer& observer : observers_) {
    observer.OnToolbarActionUpdated(action->extension_id());
  }
}

void ToolbarActionsModel::OnExtensionActionManagerShutdown() {
  action_observation_.Reset();
}
