/*
 * Works out which key and scope each extension command has, and lets the user override both. The
 * manifest supplies the defaults, a profile preference holds the overrides, and Resolve merges the
 * two for every lookup, so no merged state is kept. Changes are written to the preference first,
 * then the command is resolved again and observers hear of the old binding's removal and the new
 * one's arrival. The service lives in the profile's user data and is made on first use.
 */
#include "chrome/browser/extensions/api/commands/command_service.h"

#include <memory>
#include <utility>

#include "chrome/browser/profiles/profile.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "extensions/browser/event_router.h"
#include "extensions/browser/extension_registry.h"

namespace extensions {

namespace {
const char kServiceKey[] = "CommandService";
// Overrides are nested by extension id, then command name; these two keys sit in the innermost
// dictionary, and either may be missing.
const char kKeybinding[] = "keybinding";
const char kGlobal[] = "global";
}  // namespace

// static
CommandService* CommandService::Get(Profile* profile) {
  if (!profile) {
    return nullptr;
  }
  if (auto* service =
          static_cast<CommandService*>(profile->GetUserData(kServiceKey))) {
    return service;
  }
  auto service = std::make_unique<CommandService>(profile);
  CommandService* raw = service.get();
  // Hands ownership to the profile, so the service is destroyed with the profile's user data.
  profile->SetUserData(kServiceKey, std::move(service));
  return raw;
}

// static
void CommandService::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  // Has to run before the profile's preferences are used, since both the lookups and the updates
  // below work on this dictionary.
  registry->RegisterDictionaryPref(kCommandsPref);
}

CommandService::CommandService(Profile* profile) : profile_(profile) {}
CommandService::~CommandService() {
  // The profile's services go in no set order: whoever still observes this
  // one lets go of it now.
  for (Observer& observer : observers_) {
    observer.OnCommandServiceDestroying(this);
  }
}

// Returns null at the first missing level. The result points into the preference's own data, so it
// must not be held across an update of that preference.
const base::Value::Dict* CommandService::StoredBinding(
    const ExtensionId& extension_id,
    const std::string& command_name) {
  const PrefService* prefs = profile_->GetPrefs();
  if (!prefs) {
    return nullptr;
  }
  const base::Value::Dict* bindings =
      prefs->GetDict(kCommandsPref).FindDict(extension_id);
  return bindings ? bindings->FindDict(command_name) : nullptr;
}

// Key and scope are overridden independently: a command for which only the scope was stored keeps
// its manifest key, and the other way round.
Command CommandService::Resolve(const Extension& extension,
                                const Command& command) {
  const base::Value::Dict* stored =
      StoredBinding(extension.id(), command.command_name());
  const std::string* text = stored ? stored->FindString(kKeybinding) : nullptr;
  const bool global = stored
                          ? stored->FindBool(kGlobal).value_or(command.global())
                          : command.global();
  Command resolved(command.command_name(), command.description(),
                   ui::Accelerator(), global);
  // A stored key is taken as it is. Only the manifest's suggestion goes through GetActiveKey and
  // can lose to another extension.
  resolved.set_accelerator(text ? Command::StringToAccelerator(*text)
                                : GetActiveKey(extension, command));
  return resolved;
}

// static
std::optional<Command> CommandService::ActionCommandOf(
    const Extension& extension) {
  // An action command declared in the manifest wins, with its suggested key.
  if (extension.action_command()) {
    return extension.action_command();
  }
  const ActionInfo* action = extension.action_info();
  if (!action) {
    return std::nullopt;
  }
  const char* name = action->type == ActionInfo::Type::kAction
                         ? manifest_values::kActionCommandEvent
                     : action->type == ActionInfo::Type::kBrowser
                         ? manifest_values::kBrowserActionCommandEvent
                         : manifest_values::kPageActionCommandEvent;
  // An extension with an action but no declared command still gets one without a key, so that a
  // key can be assigned to it by name.
  return Command(name, std::u16string(), ui::Accelerator(), false);
}

// Settles clashes between manifest keys by load order: the extension loaded first keeps the key.
// If extensions with orders 1 and 2 both suggest Ctrl+Shift+Y, the first gets it and the second
// gets an empty accelerator. The comparison uses the manifest keys of enabled extensions, not the
// stored overrides.
ui::Accelerator CommandService::GetActiveKey(const Extension& extension,
                                             const Command& command) {
  const ui::Accelerator& key = command.accelerator();
  if (key.key_code() == ui::VKEY_UNKNOWN) {
    return ui::Accelerator();
  }
  ExtensionRegistry* registry = ExtensionRegistry::Get(profile_);
  const uint64_t own_order = registry->GetLoadOrder(extension.id());
  for (const auto& other : registry->enabled_extensions()) {
    const uint64_t order = registry->GetLoadOrder(other->id());
    // Skips the extension itself and those loaded later, which have to give way to this one.
    if (other->id() == extension.id() || order >= own_order) {
      continue;
    }
    // The action's key counts as taken just like that of a named command.
    bool same_key = other->action_command() &&
                    other->action_command()->accelerator() == key;
    for (const auto& [name, other_command] : other->named_commands()) {
      same_key = same_key || other_command.accelerator() == key;
    }
    if (same_key) {
      return ui::Accelerator();
    }
  }
  return key;
}

// Fills the map with resolved copies, not the manifest's own commands. The result is false both
// for an unknown extension and when the filters leave nothing; the map is empty in either case.
bool CommandService::GetNamedCommands(const ExtensionId& extension_id,
                                      QueryType type,
                                      CommandScope scope,
                                      CommandMap* commands) {
  commands->clear();
  const Extension* extension =
      ExtensionRegistry::Get(profile_)->GetInstalledExtension(extension_id);
  if (!extension) {
    return false;
  }
  for (const auto& [name, command] : extension->named_commands()) {
    Command copy = Resolve(*extension, command);
    // Tests the resolved scope, so a stored override decides. Any other scope value filters
    // nothing.
    if ((scope == REGULAR && copy.global()) ||
        (scope == GLOBAL && !copy.global())) {
      continue;
    }
    // A command whose key was lost to another extension counts as inactive too.
    if (type == ACTIVE && copy.accelerator().key_code() == ui::VKEY_UNKNOWN) {
      continue;
    }
    commands->emplace(name, copy);
  }
  return !commands->empty();
}

// Both output pointers may be null, and they are written only when the result is true. For a query
// other than ACTIVE, a command without a key still succeeds, and *active tells the difference.
bool CommandService::GetExtensionActionCommand(const ExtensionId& extension_id,
                                               QueryType type,
                                               Command* command,
                                               bool* active) {
  const Extension* extension =
      ExtensionRegistry::Get(profile_)->GetInstalledExtension(extension_id);
  std::optional<Command> action =
      extension ? ActionCommandOf(*extension) : std::nullopt;
  if (!action) {
    return false;
  }
  Command copy = Resolve(*extension, *action);
  const bool has_key = copy.accelerator().key_code() != ui::VKEY_UNKNOWN;
  if (type == ACTIVE && !has_key) {
    return false;
  }
  if (command) {
    *command = copy;
  }
  if (active) {
    *active = has_key;
  }
  return true;
}

// Looks at the action command before the named ones, so the action wins if the names are equal. On
// success the command is resolved, with overrides applied; on failure *command is left as it was.
bool CommandService::FindCommandByName(const ExtensionId& extension_id,
                                       const std::string& command_name,
                                       Command* command) {
  const Extension* extension =
      ExtensionRegistry::Get(profile_)->GetInstalledExtension(extension_id);
  if (!extension) {
    return false;
  }
  std::optional<Command> action = ActionCommandOf(*extension);
  if (action && action->command_name() == command_name) {
    *command = Resolve(*extension, *action);
    return true;
  }
  auto named = extension->named_commands().find(command_name);
  if (named == extension->named_commands().end()) {
    return false;
  }
  *command = Resolve(*extension, named->second);
  return true;
}

void CommandService::UpdateKeybindingPrefs(const ExtensionId& extension_id,
                                           const std::string& command_name,
                                           const std::string& shortcut_text) {
  Command old;
  // Resolved before the write, because observers need the old key to let go of it. Unknown names
  // end here, so no override is stored for them.
  if (!FindCommandByName(extension_id, command_name, &old)) {
    return;
  }
  {
    // The braces matter: the update object reports the changed preference when it is destroyed,
    // which should happen before the command is resolved again.
    ScopedDictPrefUpdate update(profile_->GetPrefs(), kCommandsPref);
    update->EnsureDict(extension_id)
        ->EnsureDict(command_name)
        ->Set(kKeybinding, shortcut_text);
  }
  Command now;
  // The result can be ignored, as the same name was found above.
  FindCommandByName(extension_id, command_name, &now);
  // A command without a key was never announced, so its first key brings only the added call, and
  // clearing a key brings only the removed one.
  if (old.accelerator().key_code() != ui::VKEY_UNKNOWN) {
    for (Observer& observer : observers_) {
      observer.OnExtensionCommandRemoved(extension_id, old);
    }
  }
  if (now.accelerator().key_code() != ui::VKEY_UNKNOWN) {
    for (Observer& observer : observers_) {
      observer.OnExtensionCommandAdded(extension_id, now);
    }
  }
}

// Returns true only if the scope changed. Asking for the scope already in force writes nothing and
// tells nobody.
bool CommandService::SetScope(const ExtensionId& extension_id,
                              const std::string& command_name,
                              bool global) {
  Command old;
  if (!FindCommandByName(extension_id, command_name, &old) ||
      old.global() == global) {
    return false;
  }
  {
    ScopedDictPrefUpdate update(profile_->GetPrefs(), kCommandsPref);
    update->EnsureDict(extension_id)
        ->EnsureDict(command_name)
        ->Set(kGlobal, global);
  }
  // Without a key there is no binding to move between scopes, so the new scope is stored silently.
  if (old.accelerator().key_code() != ui::VKEY_UNKNOWN) {
    Command now;
    FindCommandByName(extension_id, command_name, &now);
    // Two separate loops, so that every observer has dropped the old binding before any of them
    // takes up the new one for the same key.
    for (Observer& observer : observers_) {
      observer.OnExtensionCommandRemoved(extension_id, old);
    }
    for (Observer& observer : observers_) {
      observer.OnExtensionCommandAdded(extension_id, now);
    }
  }
  return true;
}

void CommandService::AddObserver(Observer* observer) {
  // The observer is not owned; it must remove itself before it is destroyed, at the latest when
  // told that the service is going.
  observers_.AddObserver(observer);
}

void CommandService::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void CommandService::DispatchCommand(const ExtensionId& extension_id,
                                     const std::string& command_name) {
  base::Value::List args;
  // The event's only argument is the command name. It goes to the named extension alone, not to
  // others listening for the same event.
  args.Append(command_name);
  EventRouter::Get(profile_)->DispatchEventToExtension(
      extension_id, Event("commands.onCommand", std::move(args)));
}

}  // namespace extensions
