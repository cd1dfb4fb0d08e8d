// The actions of a context's extensions, made on first ask for an extension
// that declares one and dropped when it unloads. Changes an extension makes
// to its action reach the observers through NotifyChange.
#ifndef EXTENSIONS_BROWSER_EXTENSION_ACTION_MANAGER_H_
#define EXTENSIONS_BROWSER_EXTENSION_ACTION_MANAGER_H_

#include <map>
#include <memory>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/scoped_observation.h"
#include "base/supports_user_data.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_registry_observer.h"

namespace extensions {

class ExtensionAction;

class ExtensionActionManager : public base::SupportsUserData::Data,
                               public ExtensionRegistryObserver {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnExtensionActionUpdated(ExtensionAction* action) = 0;
    // The manager goes with its context; stop observing it.
    virtual void OnExtensionActionManagerShutdown() = 0;
  };

  static ExtensionActionManager* Get(content::BrowserContext* context);

  explicit ExtensionActionManager(content::BrowserContext* context);
  ~ExtensionActionManager() override;

  // The extension's action; null when it declares none.
  ExtensionAction* GetExtensionAction(const Extension& extension);

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);
  // The extension changed `action`.
  void NotifyChange(ExtensionAction* action);

  // ExtensionRegistryObserver:
  void OnExtensionUnloaded(content::BrowserContext* browser_context,
                           const Extension* extension,
                           UnloadedExtensionReason reason) override;
  void OnShutdown(ExtensionRegistry* registry) override;

 private:
  std::map<ExtensionId, std::unique_ptr<ExtensionAction>> actions_;
  base::ObserverList<Observer> observers_;
  base::ScopedObservation<ExtensionRegistry, ExtensionRegistryObserver>
      registry_observation_{this};
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_ACTION_MANAGER_H_
