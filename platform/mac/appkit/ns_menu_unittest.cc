#include "mac/appkit/ns_menu.h"

#include <memory>

#include "base/functional/bind.h"
#include "gtest/gtest.h"

namespace {

TEST(NSMenuTest, ItemsByTagAndTitleAreTheMenusOwn) {
  NSMenu menu(u"Bar");
  NSMenuItem* file = menu.addItemWithTitle(u"File", 7);
  auto submenu = std::make_unique<NSMenu>(u"File");
  submenu->addItemWithTitle(u"New", 9);
  file->setSubmenu(std::move(submenu));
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
}

TEST(NSMenuTest, ChoosingRunsTheActionOfEnabledItemsOnly) {
  NSMenu menu;
  int runs = 0;
  NSMenuItem* item = menu.addItemWithTitle(u"Go");
  item->setAction(base::BindRepeating([](int* runs) { ++*runs; }, &runs));
  item->performAction();
  item->setEnabled(false);
  item->performAction();
  EXPECT_EQ(runs, 1);

  // An action that removes its own item.
  NSMenuItem* self_removing = menu.addItemWithTitle(u"Once");
  self_removing->setAction(base::BindRepeating(
      [](NSMenu* menu, NSMenuItem** item) { menu->removeItem(*item); }, &menu,
      &self_removing));
  self_removing->performAction();
  EXPECT_EQ(menu.numberOfItems(), 1);

  // Removing an item the menu does not hold changes nothing.
  NSMenuItem stranger(u"Stranger");
  menu.removeItem(&stranger);
  EXPECT_EQ(menu.numberOfItems(), 1);
  menu.removeAllItems();
  EXPECT_EQ(menu.numberOfItems(), 0);
}

}  // namespace
