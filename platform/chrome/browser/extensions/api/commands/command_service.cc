#include "chrome/browser/extensions/api/commands/command_service.h"

#include <memory>
#include <utility>

#include "chrome/browser/profiles/profile.h"
#include "extensions/browser/event_router.h"
#include "extensions/browser/extension_registry.h"

namespace extensions {

namespace {
const char kServiceKey[] = "CommandService";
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
  profile->SetUserData(kServiceKey, std::move(service));
  return raw;
}

CommandService::CommandService(Profile* profile) : profile_(profile) {}
CommandService::~CommandService() = default;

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
    if (other->id() == extension.id() || order >= own_order) {
      continue;
    }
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

bool CommandService::GetNamedCommands(const ExtensionId& extension_id,
                                      QueryType type,
                                      CommandScope scope,
                                      CommandMap* commands) {
  commands->clear();
  const Extension* extension =
      ExtensionRegistry::Get(profile_)->enabled_extensions().GetByID(
          extension_id);
  if (!extension) {
    return false;
  }
  for (const auto& [name, command] : extension->named_commands()) {
    if ((scope == REGULAR && command.global()) ||
        (scope == GLOBAL && !command.global())) {
      continue;
    }
    Command copy = command;
    copy.set_accelerator(GetActiveKey(*extension, command));
    if (type == ACTIVE && copy.accelerator().key_code() == ui::VKEY_UNKNOWN) {
      continue;
    }
    commands->emplace(name, copy);
  }
  return !commands->empty();
}

bool CommandService::GetExtensionActionCommand(const ExtensionId& extension_id,
                                               QueryType type,
                                               Command* command,
                                               bool* active) {
  const Extension* extension =
      ExtensionRegistry::Get(profile_)->enabled_extensions().GetByID(
          extension_id);
  if (!extension || !extension->action_command()) {
    return false;
  }
  Command copy = *extension->action_command();
  copy.set_accelerator(GetActiveKey(*extension, copy));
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

void CommandService::DispatchCommand(const ExtensionId& extension_id,
                                     const std::string& command_name) {
  base::Value::List args;
  args.Append(command_name);
  EventRouter::Get(profile_)->DispatchEventToExtension(
      extension_id, Event("commands.onCommand", std::move(args)));
}

}  // namespace extensions
