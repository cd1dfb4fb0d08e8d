#include "halvex/browser/ui/mac/shell_mac_main_menu.h"

namespace halvex {

namespace {

ShellMainMenuSource*& InstalledSource() {
  static ShellMainMenuSource* source = nullptr;
  return source;
}

}  // namespace

void InstallMacMainMenu(ShellMainMenuSource* source) {
  if (InstalledSource() || !source) {
    return;
  }
  InstalledSource() = source;
}

ShellMainMenuSource* GetInstalledMacMainMenuSource() {
  return InstalledSource();
}

std::vector<ShellMenuEntry> BuildShellDockMenu() {
  ShellMainMenuSource* source = InstalledSource();
  if (!source) {
    return {};
  }
  return source->MenuItems("dock");
}

void ResetMacMainMenuForTesting() {
  InstalledSource() = nullptr;
}

}  // namespace halvex
