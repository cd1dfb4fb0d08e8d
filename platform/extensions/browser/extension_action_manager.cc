/*
 * Keeps one manager per browser context, owned by the context's user data, and in it one action
 * per extension id. GetExtensionAction creates an action from the manifest and returns the same
 * pointer until the extension unloads. The manager watches the extension registry to learn of
 * unloads, and passes changes on to its own observers when NotifyChange is called.
 */
#include "extensions/browser/extension_action_manager.h"

#include <utility>

#include "content/public/browser/browser_context.h"
#include "extensions/browser/extension_action.h"

namespace extensions {

namespace {
const char kManagerKey[] = "ExtensionActionManager";
}  // namespace

// static
ExtensionActionManager* ExtensionActionManager::Get(
    content::BrowserContext* context) {
  if (!context) {
    return nullptr;
  }
  if (auto* manager = static_cast<ExtensionActionManager*>(
          context->GetUserData(kManagerKey))) {
    return manager;
  }
  auto manager = std::make_unique<ExtensionActionManager>(context);
  ExtensionActionManager* raw = manager.get();
  context->SetUserData(kManagerKey, std::move(manager));
  return raw;
}

ExtensionActionManager::ExtensionActionManager(
    content::BrowserContext* context) {
  registry_observation_.Observe(ExtensionRegistry::Get(context));
}

// Observers are told while the list still exists, so they can drop their pointers to this manager.
ExtensionActionManager::~ExtensionActionManager() {
  for (Observer& observer : observers_) {
    observer.OnExtensionActionManagerShutdown();
  }
}

ExtensionAction* ExtensionActionManager::GetExtensionAction(
    const Extension& extension) {
  auto it = actions_.find(extension.id());
  if (it != actions_.end()) {
    return it->second.get();
  }
  const ActionInfo* info = extension.action_info();
  // Nothing is stored for an extension without an action, so each later ask comes through here
  // again.
  if (!info) {
    return nullptr;
  }
  auto action = std::make_unique<ExtensionAction>(extension, *info);
  ExtensionAction* raw = action.get();
  actions_[extension.id()] = std::move(action);
  return raw;
}

void ExtensionActionManager::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void ExtensionActionManager::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void ExtensionActionManager::NotifyChange(ExtensionAction* action) {
  for (Observer& observer : observers_) {
    observer.OnExtensionActionUpdated(action);
  }
}

void ExtensionActionManager::OnExtensionUnloaded(
    content::BrowserContext* browser_context,
    const Extension* extension,
    UnloadedExtensionReason reason) {
  // Destroys the action, so pointers handed out for it become invalid. An ask after a reload
  // builds a new one from the manifest, without the values set for tabs.
  actions_.erase(extension->id());
}

void ExtensionActionManager::OnShutdown(ExtensionRegistry* registry) {
  // Stops observing while the registry is still there; otherwise the observation would later
  // unregister from a destroyed one.
  registry_observation_.Reset();
}

}  // namespace extensions
