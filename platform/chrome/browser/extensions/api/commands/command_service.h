// The keyboard commands of a profile's extensions and the keys they are
// bound to. A command is active when it has a key: the one the user set
// (kept in the profile's preferences, "extensions.commands"), else the key
// it suggests, unless an enabled extension loaded earlier suggests the same
// key. Named commands run by sending the extension the commands.onCommand
// event.
#ifndef CHROME_BROWSER_EXTENSIONS_API_COMMANDS_COMMAND_SERVICE_H_
#define CHROME_BROWSER_EXTENSIONS_API_COMMANDS_COMMAND_SERVICE_H_

#include <optional>
#include <string>

#include "base/observer_list.h"
#include "base/observer_list_types.h"

#include "base/supports_user_data.h"
#include "extensions/common/command.h"
#include "extensions/common/extension.h"
#include "ui/base/accelerators/accelerator.h"

class Profile;

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace extensions {

class CommandService : public base::SupportsUserData::Data {
 public:
  enum QueryType { ALL, ACTIVE };
  enum CommandScope { REGULAR, GLOBAL, ANY_SCOPE };

  class Observer : public base::CheckedObserver {
   public:
    // A command got a key (or its key was set again).
    virtual void OnExtensionCommandAdded(const ExtensionId& extension_id,
                                         const Command& command) {}
    // A command lost its key; `command` holds the old one.
    virtual void OnExtensionCommandRemoved(const ExtensionId& extension_id,
                                           const Command& command) {}
    // The service is being destroyed: observers stop observing it.
    virtual void OnCommandServiceDestroying(CommandService* service) {}
  };

  static constexpr char kCommandsPref[] = "extensions.commands";

  static CommandService* Get(Profile* profile);
  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  explicit CommandService(Profile* profile);
  ~CommandService() override;

  // The installed extension's named commands of `type` and `scope` into
  // `commands` (ALL includes those without a key); false when it has none
  // of them.
  bool GetNamedCommands(const ExtensionId& extension_id,
                        QueryType type,
                        CommandScope scope,
                        CommandMap* commands);
  // The extension's action command; false when it has none of `type`. An
  // extension with an action and no command for it has one without a key
  // for ALL. `active` tells whether it has a key now.
  bool GetExtensionActionCommand(const ExtensionId& extension_id,
                                 QueryType type,
                                 Command* command,
                                 bool* active);
  // The command named `command_name` (named or action) with its key now;
  // false when the extension has none of that name.
  bool FindCommandByName(const ExtensionId& extension_id,
                         const std::string& command_name,
                         Command* command);
  // Binds the command to the key of `shortcut_text` ("Command+Shift+K");
  // the empty text leaves it without a key. Replaces the earlier binding.
  void UpdateKeybindingPrefs(const ExtensionId& extension_id,
                             const std::string& command_name,
                             const std::string& shortcut_text);
  // Makes the command's key work also when the browser is not in front;
  // false when that was its scope already (nothing is re-registered).
  bool SetScope(const ExtensionId& extension_id,
                const std::string& command_name,
                bool global);

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  // Sends the extension its named command.
  void DispatchCommand(const ExtensionId& extension_id,
                       const std::string& command_name);

 private:
  // The key `command` of `extension` holds now (VKEY_UNKNOWN: none).
  ui::Accelerator GetActiveKey(const Extension& extension,
                               const Command& command);
  // `command` with its key and scope now.
  Command Resolve(const Extension& extension, const Command& command);
  const base::Value::Dict* StoredBinding(const ExtensionId& extension_id,
                                         const std::string& command_name);
  // The extension's action command from its manifest, or one without a key.
  static std::optional<Command> ActionCommandOf(const Extension& extension);

  Profile* const profile_;
  base::ObserverList<Observer> observers_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_API_COMMANDS_COMMAND_SERVICE_H_
