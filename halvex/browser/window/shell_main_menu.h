// The main menu source: the application's menu bar and Dock menu computed
// afresh from the focused shell window, the library and the preferences
// every time a menu opens, running a chosen entry, and the whole menu as one
// nested list in the form used outside macOS.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_MAIN_MENU_H_
#define HALVEX_BROWSER_WINDOW_SHELL_MAIN_MENU_H_

#include <string>
#include <string_view>
#include <vector>

#include "chrome/browser/ui/accelerator_table.h"
#include "halvex/browser/core/shell_main_menu_source.h"
#include "halvex/browser/library/library_records.h"
#include "ui/base/accelerators/accelerator.h"

namespace halvex {

class ShellMenuWindow;

class ShellMainMenu : public ShellMainMenuSource {
 public:
  ShellMainMenu();
  ShellMainMenu(const ShellMainMenu&) = delete;
  ShellMainMenu& operator=(const ShellMainMenu&) = delete;
  ~ShellMainMenu() override;

  // ShellMainMenuSource:
  std::vector<ShellTopMenu> TopMenus() override;
  std::vector<ShellMenuEntry> MenuItems(const std::string& top_id) override;
  void RunEntry(const ShellMenuEntry& entry) override;
  std::vector<ShellMenuEntry> AllMenus() override;
};

// Hands the process-wide source to the native menu bar; called once at
// start-up.
void InstallShellMainMenu();

// The process-wide source, created on first use and never destroyed.
ShellMainMenuSource* GetShellMainMenuSource();

// The focused main window: the first main window whose widget is active and
// that has an active browser; null when none.
ShellMenuWindow* FindActiveMainWindow();

// Entry makers.
ShellMenuEntry MakeCommandMenuEntry(std::u16string title,
                                    int command_id,
                                    const ui::Accelerator& accelerator = {});
ShellMenuEntry MakeActionMenuEntry(std::u16string title,
                                   std::string id,
                                   bool enabled,
                                   std::string_view shortcut_id = {});
ShellMenuEntry MakeSubmenuEntry(std::u16string title,
                                char16_t mnemonic,
                                std::vector<ShellMenuEntry> children);
ShellMenuEntry MakeSystemMenuEntry(std::u16string title,
                                   std::string_view name,
                                   const ui::Accelerator& accelerator);
ShellMenuEntry MakeSeparatorEntry();
void AppendMenuEntry(std::vector<ShellMenuEntry>* list,
                     const ShellMenuEntry& entry);

// One space's favorites tree as menu entries: folders become submenus that
// end with "Open All".
std::vector<ShellMenuEntry> BuildFavoriteMenuEntries(
    const std::vector<LibraryNode>& nodes,
    const LibrarySpace& space,
    bool enabled);

// The key equivalent of a platform browser command: the macOS menu's
// default, else the accelerator list's; key code 0 when it has none.
ui::Accelerator AcceleratorForBrowserCommand(int command_id);
// The accelerator list's choice for the command: the first mapping, which
// a later one replaces only when the held one has no modifiers and the
// later one has.
ui::Accelerator AcceleratorFromMappings(
    int command_id,
    const std::vector<AcceleratorMapping>& mappings);

// Carries out a Dock menu space entry: brings forward the window that shows
// the space, else switches the most recently active non-private window to
// it, else opens a new window for the space's profile.
void OpenDockSpace(const std::string& space_id);

// The whole-menu list's Edit submenu.
std::vector<ShellMenuEntry> BuildEditMenuEntries();
// Removes what only the macOS menu bar can do, and the separators that
// would be left at an end or doubled, at every depth.
void StripNativeOnlyEntries(std::vector<ShellMenuEntry>* entries);
// Enables every platform-command entry as `window` would run it now; all
// disabled without a window.
void UpdateCommandEntryStates(std::vector<ShellMenuEntry>* entries,
                              ShellMenuWindow* window);

// The badge of a space: the first character of its name (a whole user-
// perceived character), or "·" for an empty name.
std::u16string SpaceBadge(const std::u16string& name);

// A menu argument's decimal number: digits only, no sign, no padding, no
// leading zero, within int. False otherwise.
bool ParseMenuNumber(std::string_view text, int* number);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_MAIN_MENU_H_
