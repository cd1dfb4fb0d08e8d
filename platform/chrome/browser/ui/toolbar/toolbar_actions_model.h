// The extension actions of a profile, in the order they were added, and
// which of them are pinned to the toolbar. Pins are kept in the profile
// preference "extensions.pinned_extensions" (a list of ids, in pin order),
// so they survive a restart; a pin of an extension that is not loaded now
// stays in the list for when it is. A newly installed extension is pinned
// when "extensions.pinned_by_default" is on.
#ifndef CHROME_BROWSER_UI_TOOLBAR_TOOLBAR_ACTIONS_MODEL_H_
#define CHROME_BROWSER_UI_TOOLBAR_TOOLBAR_ACTIONS_MODEL_H_

#include <set>
#include <string>
#include <vector>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/scoped_observation.h"
#include "base/supports_user_data.h"
#include "extensions/browser/extension_action_manager.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_registry_observer.h"

class Browser;
class Profile;

namespace user_prefs {
class PrefRegistrySyncable;
}

class ToolbarActionsModel
    : public base::SupportsUserData::Data,
      public extensions::ExtensionRegistryObserver,
      public extensions::ExtensionActionManager::Observer {
 public:
  using ActionId = std::string;

  class Observer : public base::CheckedObserver {
   public:
    virtual void OnToolbarActionAdded(const ActionId& id) {}
    virtual void OnToolbarActionRemoved(const ActionId& id) {}
    virtual void OnToolbarActionUpdated(const ActionId& id) {}
    virtual void OnToolbarModelInitialized() {}
    virtual void OnToolbarPinnedActionsChanged() {}
  };

  static constexpr char kPinnedExtensionsPref[] =
      "extensions.pinned_extensions";

  static ToolbarActionsModel* Get(Profile* profile);
  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  explicit ToolbarActionsModel(Profile* profile);
  ~ToolbarActionsModel() override;

  bool actions_initialized() const { return initialized_; }
  // Every action, in the order the extensions were added.
  const std::vector<ActionId>& action_ids() const { return action_ids_; }
  // The pinned actions that exist now, in pin order.
  std::vector<ActionId> pinned_action_ids() const;
  bool HasAction(const ActionId& id) const;
  bool IsActionPinned(const ActionId& id) const;
  // Pins (`visible`) or unpins the action; nothing for an unknown id.
  void SetActionVisibility(const ActionId& id, bool visible);
  // Whether `browser` shows extension actions at all (normal windows do,
  // popups and app windows do not).
  bool CanShowActionsInToolbar(const Browser& browser) const;

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  // extensions::ExtensionRegistryObserver:
  void OnExtensionLoaded(content::BrowserContext* browser_context,
                         const extensions::Extension* extension) override;
  void OnExtensionUnloaded(content::BrowserContext* browser_context,
                           const extensions::Extension* extension,
                           extensions::UnloadedExtensionReason reason) override;
  void OnExtensionInstalled(content::BrowserContext* browser_context,
                            const extensions::Extension* extension,
                            bool is_update) override;
  void OnShutdown(extensions::ExtensionRegistry* registry) override;

  // extensions::ExtensionActionManager::Observer:
  void OnExtensionActionUpdated(extensions::ExtensionAction* action) override;
  void OnExtensionActionManagerShutdown() override;

 private:
  std::vector<ActionId> ReadPinnedPref() const;

  Profile* const profile_;
  bool initialized_ = false;
  std::vector<ActionId> action_ids_;
  std::set<ActionId> action_set_;
  // The pref's ids, in pin order, kept here between changes.
  std::vector<ActionId> pinned_pref_;
  base::ObserverList<Observer> observers_;
  base::ScopedObservation<extensions::ExtensionRegistry,
                          extensions::ExtensionRegistryObserver>
      registry_observation_{this};
  base::ScopedObservation<extensions::ExtensionActionManager,
                          extensions::ExtensionActionManager::Observer>
      action_observation_{this};
};

#endif  // CHROME_BROWSER_UI_TOOLBAR_TOOLBAR_ACTIONS_MODEL_H_
