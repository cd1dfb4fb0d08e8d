// The model behind the application's menu bar and its Dock menu: the top
// menus, the entries of one menu computed afresh each time it opens, and
// running a chosen entry.
#ifndef HALVEX_BROWSER_CORE_SHELL_MAIN_MENU_SOURCE_H_
#define HALVEX_BROWSER_CORE_SHELL_MAIN_MENU_SOURCE_H_

#include <string>
#include <vector>

#include "halvex/browser/core/shell_menu_entry.h"

namespace halvex {

struct ShellTopMenu {
  std::string id;
  std::u16string title;
};

class ShellMainMenuSource {
 public:
  virtual std::vector<ShellTopMenu> TopMenus() = 0;
  // The entries of the top menu `top_id`, or of the Dock menu for "dock".
  virtual std::vector<ShellMenuEntry> MenuItems(const std::string& top_id) = 0;
  virtual void RunEntry(const ShellMenuEntry& entry) = 0;
  // The whole menu as one nested list, in the form used outside macOS.
  virtual std::vector<ShellMenuEntry> AllMenus() = 0;
  virtual ~ShellMainMenuSource() = default;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_CORE_SHELL_MAIN_MENU_SOURCE_H_
