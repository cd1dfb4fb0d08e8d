/*
 * Drives pop-up menus without a user by hooking menu tracking for as long as the object lives. A
 * test first stores a title path and an Option state; the next pop-up uses the path up, resolves
 * it against the menu and performs the action of the item found. The resolving part is static, so
 * a test can also ask what a menu would show without popping it up.
 */
#include "mac/test/menu_chooser.h"

#include <utility>

#include "base/functional/bind.h"
#include "mac/appkit/ns_event.h"

namespace mac::test {

namespace {

// Whether `item` is what the menu shows at its place with or without
// Option.
bool IsShown(NSMenu* menu, int index, bool option) {
  NSMenuItem* item = menu->itemAtIndex(index);
  if (item->isHidden()) {
    return false;
  }
  // An item gives up its place to an Option alternate directly after it. Take "Close" followed by
  // the alternate "Close All" with Option in its mask: without Option only "Close" is shown, with
  // Option only "Close All".
  NSMenuItem* next = menu->itemAtIndex(index + 1);
  const bool replaced_by_next =
      next && next->isAlternate() &&
      (next->keyEquivalentModifierMask() & NSEventModifierFlagOption);
  if (item->isAlternate()) {
    return option == static_cast<bool>(item->keyEquivalentModifierMask() &
                                       NSEventModifierFlagOption);
  }
  return !(option && replaced_by_next);
}

}  // namespace

MenuChooser::MenuChooser() {
  // Unretained holds because the destructor takes the hook out again.
  SetMenuTrackingHookForTesting(
      base::BindRepeating(&MenuChooser::Track, base::Unretained(this)));
}

MenuChooser::~MenuChooser() {
  SetMenuTrackingHookForTesting(MenuTrackingHook());
}

void MenuChooser::ChooseNext(std::vector<std::u16string> path, bool option) {
  path_ = std::move(path);
  option_ = option;
}

// static
NSMenuItem* MenuChooser::ShownItem(NSMenu* menu,
                                   const std::vector<std::u16string>& path,
                                   bool option) {
  NSMenuItem* found = nullptr;
  for (const std::u16string& title : path) {
    if (!menu) {
      return nullptr;
    }
    found = nullptr;
    for (int i = 0; i < menu->numberOfItems(); ++i) {
      NSMenuItem* item = menu->itemAtIndex(i);
      if (!item->isSeparatorItem() && item->title() == title &&
          IsShown(menu, i, option)) {
        found = item;
        break;
      }
    }
    if (!found) {
      return nullptr;
    }
    // If the item has no submenu, a further title in the path ends in null at the next turn.
    menu = found->submenu();
  }
  return found;
}

bool MenuChooser::Track(const MenuPopUp& pop_up) {
  ++pop_ups_;
  last_menu_ = mac::Strong<NSMenu>(pop_up.menu);
  last_location_ = pop_up.location;
  last_view_ = pop_up.view;
  // Taking the path out makes a choice serve one pop-up only.
  const std::vector<std::u16string> path = std::exchange(path_, {});
  if (path.empty()) {
    return false;
  }
  NSMenuItem* item = ShownItem(pop_up.menu, path, option_);
  if (!item || !item->isEnabled() || !item->menu()) {
    return false;
  }
  NSMenu* holder = item->menu();
  for (int i = 0; i < holder->numberOfItems(); ++i) {
    if (holder->itemAtIndex(i) == item) {
      holder->performActionForItemAtIndex(i);
      return true;
    }
  }
  return false;
}

}  // namespace mac::test
