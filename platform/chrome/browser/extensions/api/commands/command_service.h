// The keyboard commands of a profile's extensions and the keys they are
// bound to. A command is active when it has a key: the key it suggests,
// unless an enabled extension loaded earlier suggests the same key. Named
// commands run by sending the extension the commands.onCommand event.
#ifndef CHROME_BROWSER_EXTENSIONS_API_COMMANDS_COMMAND_SERVICE_H_
#define CHROME_BROWSER_EXTENSIONS_API_COMMANDS_COMMAND_SERVICE_H_

#include <string>

#include "base/supports_user_data.h"
#include "extensions/common/command.h"
#include "extensions/common/extension.h"
#include "ui/base/accelerators/accelerator.h"

class Profile;

namespace extensions {

class CommandService : public base::SupportsUserData::Data {
 public:
  enum QueryType { ALL, ACTIVE };
  enum CommandScope { REGULAR, GLOBAL, ANY_SCOPE };

  static CommandService* Get(Profile* profile);

  explicit CommandService(Profile* profile);
  ~CommandService() override;

  // The extension's named commands of `type` and `scope` into `commands`;
  // false when it has none of them.
  bool GetNamedCommands(const ExtensionId& extension_id,
                        QueryType type,
                        CommandScope scope,
                        CommandMap* commands);
  // The extension's action command; false when it has none of `type`.
  // `active` tells whether it has a key now.
  bool GetExtensionActionCommand(const ExtensionId& extension_id,
                                 QueryType type,
                                 Command* command,
                                 bool* active);
  // Sends the extension its named command.
  void DispatchCommand(const ExtensionId& extension_id,
                       const std::string& command_name);

 private:
  // The key `command` of `extension` holds now (VKEY_UNKNOWN: none).
  ui::Accelerator GetActiveKey(const Extension& extension,
                               const Command& command);

  Profile* const profile_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_API_COMMANDS_COMMAND_SERVICE_H_
