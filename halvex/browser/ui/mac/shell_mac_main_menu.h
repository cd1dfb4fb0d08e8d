// The application's menu bar and Dock menu, built from the product's main
// menu source. Once at start-up the platform's menu bar is replaced by one
// item per top menu of the source, keeping only the platform's Edit menu;
// each top menu is filled by a HalvexMainMenu, its delegate, which rebuilds
// the items when the menu is about to open and its entries changed. The
// Dock's menu is built afresh whenever the Dock asks for it.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_MAC_MAIN_MENU_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_MAC_MAIN_MENU_H_

#include <string>
#include <vector>

#include "halvex/browser/core/shell_main_menu_source.h"
#include "mac/appkit/ns_menu.h"

namespace views {
class Widget;
}

namespace halvex {

// The represented object of every item that runs through the source: its
// own copy of the entry.
class HalvexMenuEntry : public NSObject {
 public:
  explicit HalvexMenuEntry(const ShellMenuEntry& entry);
  const ShellMenuEntry& entry() const { return entry_; }

 private:
  const ShellMenuEntry entry_;
};

// Fills one menu with the entries of one top menu of the source, and runs
// and validates the items it made.
class HalvexMainMenu : public NSObject,
                       public NSMenuDelegate,
                       public NSMenuItemValidation {
 public:
  // Becomes the delegate of `menu`, held weakly.
  HalvexMainMenu(ShellMainMenuSource* source, std::string top, NSMenu* menu);
  ~HalvexMainMenu() override;

  // Reads the entries; rebuilds the items only when they changed. Items
  // the system put into the menu stay.
  void refresh();
  // One entry as a native item.
  mac::Strong<NSMenuItem> itemFor(const ShellMenuEntry& entry);
  // Runs the entry `sender` carries through the source.
  void runEntry(NSMenuItem* sender);

  const std::string& signature() const { return signature_; }
  const std::vector<mac::Strong<NSMenuItem>>& items() const { return items_; }

  // NSMenuItemValidation: an item carrying an entry is enabled as the
  // entry says; any other is not.
  bool validateMenuItem(NSMenuItem* item) override;
  // NSMenuDelegate:
  void menuNeedsUpdate(NSMenu* menu) override;
  // NSObject: runEntry:.
  bool performAction(SEL action, NSObject* sender) override;

 private:
  ShellMainMenuSource* const source_;
  const std::string top_;
  mac::Weak<NSMenu> menu_;
  std::vector<mac::Strong<NSMenuItem>> items_;
  std::string signature_;
};

// What a list of entries looks like, field by field and nested, with every
// text length-prefixed, so that two different lists never sign alike.
std::string ShellMenuSignature(const std::vector<ShellMenuEntry>& entries);
// The same appended to `out`.
void AppendShellMenuSignature(const std::vector<ShellMenuEntry>& entries,
                              std::string* out);

// Makes the product's menu bar on `source` the application's main menu,
// once per process; a null source, and later calls, do nothing.
void InstallMacMainMenu(ShellMainMenuSource* source);

// The installed source; null before InstallMacMainMenu ran.
ShellMainMenuSource* GetInstalledMacMainMenuSource();

// The Dock's request for the application's menu: a new menu with an empty
// title whose items enable themselves, holding the "dock" entries of the
// installed source, whose controller replaces the previous Dock menu's;
// null before InstallMacMainMenu ran.
mac::Strong<NSMenu> BuildShellDockMenu();

// A window's menus changed. Nothing to do on the Mac, where one menu bar
// serves every window and refreshes itself when opened.
void UpdatePlatformWindowMenu(views::Widget* widget,
                              ShellMainMenuSource* source);

// The controllers of the menu bar's top menus, in menu-bar order, and of
// the latest Dock menu (null before one was built).
const std::vector<mac::Strong<HalvexMainMenu>>& GetMacTopMenusForTesting();
HalvexMainMenu* GetMacDockMenuForTesting();

// Forgets the installed source, the controllers and the menu bar, so that
// a test can install again.
void ResetMacMainMenuForTesting();

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_MAC_MAIN_MENU_H_
