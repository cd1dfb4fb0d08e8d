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
  auto holder = holders_.find(key);
  if (holder != holders_.end()) {
    const bool held_by_self = holder->second.first == extension.id() &&
                              holder->second.second == command.command_name();
    const bool holder_gone =
        !ExtensionRegistry::Get(profile_)->enabled_extensions().Contains(
            holder->second.first);
    if (!held_by_self && !holder_gone) {
      return ui::Accelerator();
    }
  }
  holders_[key] = {extension.id(), command.command_name()};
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
