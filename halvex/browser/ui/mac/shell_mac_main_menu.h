// The application's native menu bar and Dock menu, built from the product's
// main menu source. The menu bar holds one item per top menu of the source;
// each top menu's entries are read from the source when that menu opens,
// and the Dock's menu is built afresh whenever the Dock asks for it.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_MAC_MAIN_MENU_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_MAC_MAIN_MENU_H_

#include <vector>

#include "halvex/browser/core/shell_main_menu_source.h"
#include "mac/appkit/ns_menu.h"

namespace halvex {

// Makes the product's menu bar on `source` the application's main menu, in
// place of the platform's, once per process; later calls do nothing.
void InstallMacMainMenu(ShellMainMenuSource* source);

// The installed source; null before InstallMacMainMenu ran.
ShellMainMenuSource* GetInstalledMacMainMenuSource();

// Fills `menu`, a top menu of the product's menu bar, with its entries from
// the installed source, as the menu does when it is about to open.
void UpdateMacTopMenu(NSMenu* menu);

// The Dock's request for the application's menu: a new menu with an empty
// title whose items enable themselves, holding the "dock" entries of the
// installed source; null before InstallMacMainMenu ran.
mac::Strong<NSMenu> BuildShellDockMenu();

// `entries` as native items appended to `menu`: separators, section headers
// as disabled items, submenus; an item's tag is its platform command and
// its represented object the product's command name. Choosing an item of
// the product's own runs it through the installed source.
void AppendMacMenuEntries(const std::vector<ShellMenuEntry>& entries,
                          NSMenu* menu);

// Forgets the installed source and the menu bar, so that a test can install
// again.
void ResetMacMainMenuForTesting();

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_MAC_MAIN_MENU_H_
