// One keyboard command an extension declares in its manifest ("commands"):
// a name, the key it suggests and what it does. The three action command
// names run the extension's toolbar action.
#ifndef EXTENSIONS_COMMON_COMMAND_H_
#define EXTENSIONS_COMMON_COMMAND_H_

#include <map>
#include <string>
#include <string_view>

#include "ui/base/accelerators/accelerator.h"

namespace extensions {

namespace manifest_values {
inline constexpr char kActionCommandEvent[] = "_execute_action";
inline constexpr char kBrowserActionCommandEvent[] = "_execute_browser_action";
inline constexpr char kPageActionCommandEvent[] = "_execute_page_action";
}  // namespace manifest_values

class Command {
 public:
  Command();
  Command(const std::string& command_name,
          const std::u16string& description,
          const ui::Accelerator& accelerator,
          bool global);
  Command(const Command&);
  Command& operator=(const Command&);
  ~Command();

  // Whether `command_name` is one of the three that run the action.
  static bool IsActionRelatedCommand(std::string_view command_name);

  // The key of a manifest text such as "Ctrl+Shift+Y" or "Command+Period":
  // one to three modifiers (Ctrl, Alt, Shift, Command, MacCtrl) and one key
  // (A-Z, 0-9, Comma, Period, Space, Up, Down, Left, Right, Delete, F1-F12).
  // Ctrl or Alt (or Command) is needed unless the key is a function key.
  // An accelerator with VKEY_UNKNOWN when the text is not one.
  static ui::Accelerator StringToAccelerator(std::string_view text);

  const std::string& command_name() const { return command_name_; }
  const std::u16string& description() const { return description_; }
  const ui::Accelerator& accelerator() const { return accelerator_; }
  bool global() const { return global_; }
  void set_accelerator(const ui::Accelerator& accelerator) {
    accelerator_ = accelerator;
  }

 private:
  std::string command_name_;
  std::u16string description_;
  ui::Accelerator accelerator_;
  bool global_ = false;
};

// Commands by name.
using CommandMap = std::map<std::string, Command>;

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_COMMAND_H_
