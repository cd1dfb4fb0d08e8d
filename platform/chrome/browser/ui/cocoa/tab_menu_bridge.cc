/*
 * Appends the titles of one browser's tabs to a menu and takes them off again, using the item
 * count at construction as the border between the menu's own items and the tabs.
 */
#include "chrome/browser/ui/cocoa/tab_menu_bridge.h"

#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "mac/appkit/ns_menu.h"

TabMenuBridge::TabMenuBridge(NSMenuItem* menu_item) : menu_item_(menu_item) {
  if (!menu_item_->submenu()) {
    menu_item_->setSubmenu(mac::Make<NSMenu>(menu_item_->title()));
  }
  own_items_ = menu_item_->submenu()->numberOfItems();
}

TabMenuBridge::~TabMenuBridge() {
  RemoveTabItems();
}

void TabMenuBridge::SetTabStripModel(TabStripModel* model) {
  // The old items go first, so setting the same model again rebuilds the list instead of doubling
  // it.
  RemoveTabItems();
  model_ = model;
  if (!model_) {
    return;
  }
  NSMenu* menu = menu_item_->submenu();
  for (int i = 0; i < model_->count(); ++i) {
    menu->addItemWithTitle(model_->GetWebContentsAt(i)->GetTitle());
  }
}

void TabMenuBridge::RemoveTabItems() {
  NSMenu* menu = menu_item_->submenu();
  // Removes from the end down to the border: with 3 own items and 2 tabs, 5 items become 3.
  while (menu && menu->numberOfItems() > own_items_) {
    menu->removeItem(menu->itemAtIndex(menu->numberOfItems() - 1));
  }
}
