// Stands in for the application's native menus in tests: it reads the
// source that InstallMacMainMenu installed and plays what AppKit would do
// with it: a menu about to open, the Dock asking for its menu, an item
// chosen. It records what the native layer carries out itself.
#ifndef HALVEX_BROWSER_UI_MAC_TEST_FAKE_MAC_APPLICATION_H_
#define HALVEX_BROWSER_UI_MAC_TEST_FAKE_MAC_APPLICATION_H_

#include <string>
#include <vector>

#include "halvex/browser/core/shell_main_menu_source.h"

namespace halvex {

class FakeMacApplication {
 public:
  // Starts with no menu installed.
  FakeMacApplication();
  FakeMacApplication(const FakeMacApplication&) = delete;
  FakeMacApplication& operator=(const FakeMacApplication&) = delete;
  ~FakeMacApplication();

  ShellMainMenuSource* installed_source() const;
  // The top menus of the menu bar; none before the install.
  std::vector<ShellTopMenu> MenuBar();
  // The entries of the top menu about to open; none before the install.
  std::vector<ShellMenuEntry> MenuAboutToOpen(const std::string& top_id);
  std::vector<ShellMenuEntry> DockAsksForMenu();
  // A disabled item cannot be chosen; a platform command goes to the
  // native command dispatch, a "sys:" id to the application, every other
  // entry to the source's RunEntry.
  void ItemChosen(const ShellMenuEntry& entry);

  const std::vector<int>& dispatched_commands() const {
    return dispatched_commands_;
  }
  // The names after "sys:".
  const std::vector<std::string>& native_actions() const {
    return native_actions_;
  }

 private:
  std::vector<int> dispatched_commands_;
  std::vector<std::string> native_actions_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_TEST_FAKE_MAC_APPLICATION_H_
