// The application's native menu bar and Dock menu, built from the product's
// main menu source. There is no window toolkit here: the native layer keeps
// the installed source, and the menus it would show are read from it when
// a menu opens or the Dock asks.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_MAC_MAIN_MENU_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_MAC_MAIN_MENU_H_

#include <vector>

#include "halvex/browser/core/shell_main_menu_source.h"

namespace halvex {

// Builds the menu bar on `source`, once per process; later calls do
// nothing.
void InstallMacMainMenu(ShellMainMenuSource* source);

// The installed source; null before InstallMacMainMenu ran.
ShellMainMenuSource* GetInstalledMacMainMenuSource();

// The Dock's request for the application's menu: the "dock" entries of the
// installed source, none before InstallMacMainMenu ran.
std::vector<ShellMenuEntry> BuildShellDockMenu();

// Forgets the installed source, so that a test can install again.
void ResetMacMainMenuForTesting();

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_MAC_MAIN_MENU_H_
