/*
 * Turns extensions' commands into key bindings and keeps targets_, the map from key to extension
 * and command, in step with what the subclass has registered. Init covers the extensions already
 * enabled; after that, load, unload and command-change events add, remove or rebuild one
 * extension's entries. The subclass supplies the commands and does the actual registering, then
 * passes pressed keys to NotifyEventTargets, which looks them up in targets_. A process-wide set
 * of live registries lets a change of suspension reach each of them.
 */
#include "chrome/browser/extensions/extension_keybinding_registry.h"

#include "chrome/browser/extensions/global_shortcut_listener.h"

#include <set>

#include "chrome/browser/extensions/api/commands/command_service.h"
#include "chrome/browser/profiles/profile.h"

namespace extensions {

namespace {

bool g_suspended = false;

std::set<ExtensionKeybindingRegistry*>& Registries() {
  static std::set<ExtensionKeybindingRegistry*> registries;
  return registries;
}

}  // namespace

// Only starts observing and joins the live set. Existing extensions wait for Init, because adding
// keys calls pure virtual methods that cannot reach the subclass during base construction.
ExtensionKeybindingRegistry::ExtensionKeybindingRegistry(
    content::BrowserContext* context,
    ExtensionFilter filter)
    : context_(context), filter_(filter) {
  registry_observation_.Observe(ExtensionRegistry::Get(context));
  // A context may have no CommandService; the registry then follows loads and unloads alone.
  if (CommandService* commands =
          CommandService::Get(Profile::FromBrowserContext(context))) {
    command_observation_.Observe(commands);
  }
  Registries().insert(this);
}

ExtensionKeybindingRegistry::~ExtensionKeybindingRegistry() {
  // Keys still in targets_ are not handed back here, since the subclass part is already destroyed.
  Registries().erase(this);
}

void ExtensionKeybindingRegistry::Init() {
  ExtensionRegistry* registry = ExtensionRegistry::Get(context_);
  for (const auto& extension : registry->enabled_extensions()) {
    AddExtensionKeybindings(extension.get());
  }
}

// static
void ExtensionKeybindingRegistry::SetShortcutHandlingSuspended(bool suspended) {
  g_suspended = suspended;
  GlobalShortcutListener::GetInstance()->SetShortcutHandlingSuspended(
      suspended);
  // Iterates over the live set itself, so an override must not create or destroy a registry.
  for (ExtensionKeybindingRegistry* registry : Registries()) {
    registry->OnShortcutHandlingSuspended(suspended);
  }
}

// static
bool ExtensionKeybindingRegistry::IsShortcutHandlingSuspended() {
  return g_suspended;
}

bool ExtensionKeybindingRegistry::ShouldIgnoreCommand(
    const std::string& command) const {
  return Command::IsActionRelatedCommand(command);
}

bool ExtensionKeybindingRegistry::NotifyEventTargets(
    const ui::Accelerator& accelerator) {
  auto target = targets_.find(accelerator);
  // Action commands get into targets_ only if a subclass overrides ShouldIgnoreCommand; returning
  // false leaves such a key to the caller.
  if (target == targets_.end() ||
      Command::IsActionRelatedCommand(target->second.second)) {
    return false;
  }
  CommandService::Get(Profile::FromBrowserContext(context_))
      ->DispatchCommand(target->second.first, target->second.second);
  return true;
}

void ExtensionKeybindingRegistry::AddExtensionKeybindings(
    const Extension* extension) {
  if (filter_ == PLATFORM_APPS_ONLY) {
    return;
  }
  CommandMap commands;
  if (!PopulateCommands(extension, &commands)) {
    return;
  }
  for (const auto& [name, command] : commands) {
    const ui::Accelerator& accelerator = command.accelerator();
    // Skips commands without a key and keys already taken: if two extensions want Ctrl+Shift+Y,
    // the first one added keeps it.
    if (accelerator.key_code() == ui::VKEY_UNKNOWN ||
        ShouldIgnoreCommand(name) || targets_.count(accelerator)) {
      continue;
    }
    targets_[accelerator] = {extension->id(), name};
    AddKeybindingTarget(accelerator, extension->id(), name);
  }
}

void ExtensionKeybindingRegistry::RemoveExtensionKeybindings(
    const ExtensionId& extension_id) {
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.first != extension_id) {
      ++it;
      continue;
    }
    // Copies are needed because erase destroys the map node holding both strings, and the subclass
    // is told only after the entry is gone.
    const ui::Accelerator accelerator = it->first;
    const std::string name = it->second.second;
    it = targets_.erase(it);
    RemoveExtensionKeybindingImpl(accelerator, name);
  }
}

void ExtensionKeybindingRegistry::OnExtensionLoaded(
    content::BrowserContext* browser_context,
    const Extension* extension) {
  AddExtensionKeybindings(extension);
}

void ExtensionKeybindingRegistry::OnExtensionUnloaded(
    content::BrowserContext* browser_context,
    const Extension* extension,
    UnloadedExtensionReason reason) {
  RemoveExtensionKeybindings(extension->id());
}

void ExtensionKeybindingRegistry::OnShutdown(ExtensionRegistry* registry) {
  registry_observation_.Reset();
  command_observation_.Reset();
}

void ExtensionKeybindingRegistry::OnExtensionCommandAdded(
    const ExtensionId& extension_id,
    const Command& command) {
  RefreshExtensionKeybindings(extension_id);
}

void ExtensionKeybindingRegistry::OnCommandServiceDestroying(
    CommandService* service) {
  command_observation_.Reset();
}

void ExtensionKeybindingRegistry::OnExtensionCommandRemoved(
    const ExtensionId& extension_id,
    const Command& command) {
  RefreshExtensionKeybindings(extension_id);
}

void ExtensionKeybindingRegistry::RefreshExtensionKeybindings(
    const ExtensionId& extension_id) {
  // Removal comes first, or the extension's own old entries would count as taken when adding. An
  // extension that is no longer enabled just loses its keys.
  RemoveExtensionKeybindings(extension_id);
  if (const Extension* extension =
          ExtensionRegistry::Get(context_)->enabled_extensions().GetByID(
              extension_id)) {
    AddExtensionKeybindings(extension);
  }
}

}  // namespace extensions
