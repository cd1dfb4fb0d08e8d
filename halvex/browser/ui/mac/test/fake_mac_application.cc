/*
 * Looks up the installed menu source afresh on each request, so a test sees an install or reset
 * made at any point in between. The installed source is shared state outside this object, and is
 * reset at both ends of its life to keep tests apart.
 */
#include "halvex/browser/ui/mac/test/fake_mac_application.h"

#include "halvex/browser/ui/mac/shell_mac_main_menu.h"

namespace halvex {

FakeMacApplication::FakeMacApplication() {
  ResetMacMainMenuForTesting();
}

FakeMacApplication::~FakeMacApplication() {
  ResetMacMainMenuForTesting();
}

ShellMainMenuSource* FakeMacApplication::installed_source() const {
  return GetInstalledMacMainMenuSource();
}

std::vector<ShellTopMenu> FakeMacApplication::MenuBar() {
  ShellMainMenuSource* source = installed_source();
  return source ? source->TopMenus() : std::vector<ShellTopMenu>();
}

std::vector<ShellMenuEntry> FakeMacApplication::MenuAboutToOpen(
    const std::string& top_id) {
  ShellMainMenuSource* source = installed_source();
  return source ? source->MenuItems(top_id) : std::vector<ShellMenuEntry>();
}

std::vector<ShellMenuEntry> FakeMacApplication::DockAsksForMenu() {
  // The native Dock menu exists exactly when the source is installed.
  if (!BuildShellDockMenu()) {
    return {};
  }
  return installed_source()->MenuItems("dock");
}

void FakeMacApplication::ItemChosen(const ShellMenuEntry& entry) {
  ShellMainMenuSource* source = installed_source();
  // An entry with children only opens its submenu, so choosing it does nothing.
  if (!source || !entry.enabled || entry.kind != ShellMenuEntry::kItem ||
      !entry.children.empty()) {
    return;
  }
  // A nonzero command id wins over a "sys:" id on the same entry.
  if (entry.command_id != 0) {
    dispatched_commands_.push_back(entry.command_id);
    return;
  }
  if (entry.id.starts_with("sys:")) {
    // Drops the four characters of the prefix: "sys:hide" is recorded as "hide".
    native_actions_.push_back(entry.id.substr(4));
    return;
  }
  source->RunEntry(entry);
}

}  // namespace halvex
