#include "mac/appkit/ns_menu.h"

#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "gtest/gtest.h"

namespace {

TEST(NSMenuTest, ItemsByTagAndTitleAreTheMenusOwn) {
  NSMenu menu(u"Bar");
  NSMenuItem* file = menu.addItemWithTitle(u"File", 7);
  mac::Strong<NSMenu> submenu = mac::Make<NSMenu>(u"File");
  submenu->addItemWithTitle(u"New", 9);
  file->setSubmenu(submenu);
  menu.addItem(NSMenuItem::separatorItem());

  EXPECT_EQ(menu.itemWithTag(7), file);
  // Items of submenus are not the menu's own.
  EXPECT_EQ(menu.itemWithTag(9), nullptr);
  EXPECT_EQ(file->submenu()->itemWithTag(9)->title(), u"New");
  EXPECT_EQ(file->submenu()->supermenuItem(), file);
  EXPECT_EQ(file->menu(), &menu);
  EXPECT_EQ(menu.itemWithTitle(u"File"), file);
  EXPECT_EQ(menu.itemTitles(), (std::vector<std::u16string>{u"File", u"-"}));
  EXPECT_EQ(menu.itemAtIndex(-1), nullptr);
  EXPECT_EQ(menu.itemAtIndex(2), nullptr);
  EXPECT_FALSE(menu.itemAtIndex(1)->isEnabled());

  // A submenu kept elsewhere outlives the item that showed it.
  menu.removeAllItems();
  EXPECT_EQ(submenu->supermenuItem(), nullptr);
  EXPECT_EQ(submenu->numberOfItems(), 1);
}

TEST(NSMenuTest, ChoosingRunsTheActionOfEnabledItemsOnly) {
  NSMenu menu;
  int runs = 0;
  NSMenuItem* item = menu.addItemWithTitle(u"Go");
  item->setAction(base::BindRepeating([](int* runs) { ++*runs; }, &runs));
  menu.performActionForItemAtIndex(0);
  item->setEnabled(false);
  menu.performActionForItemAtIndex(0);
  menu.performActionForItemAtIndex(5);
  EXPECT_EQ(runs, 1);

  // An action that removes its own item: the item lives until it returns.
  NSMenuItem* self_removing = menu.addItemWithTitle(u"Once");
  self_removing->setAction(base::BindRepeating(
      [](NSMenu* menu, NSMenuItem** item, int* runs) {
        menu->removeItem(*item);
        ++*runs;
      },
      &menu, &self_removing, &runs));
  menu.performActionForItemAtIndex(1);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(menu.numberOfItems(), 1);

  // Removing an item the menu does not hold changes nothing; an item moved
  // to another menu leaves the first.
  NSMenuItem stranger(u"Stranger");
  menu.removeItem(&stranger);
  EXPECT_EQ(menu.numberOfItems(), 1);
  NSMenu other;
  other.addItem(mac::Strong<NSMenuItem>(item));
  EXPECT_EQ(menu.numberOfItems(), 0);
  EXPECT_EQ(item->menu(), &other);
}

}  // namespace
