/*
 * Tests menus, pop-up buttons and coloured attributed strings without a real user: menus are built
 * in memory and items are chosen through performActionForItemAtIndex, or by a tracking hook that
 * acts while a pop-up is open. Small NSObject subclasses sit at the receiving end and record what
 * they are sent, so a test can check what ran and in which state. The tracking hook and the list
 * of opened pop-ups are shared by the whole process, so the test that sets the hook clears it
 * again, and the one that reads the list empties it first.
 */
#include "mac/appkit/ns_menu.h"

#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_attributed_string.h"
#include "mac/appkit/ns_text.h"
#include "mac/test/menu_chooser.h"

namespace {

// Lookups by tag and title stop at the menu's own level, while the back pointers menu() and
// supermenuItem() follow from adding an item and setting a submenu.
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
  // Two items make 0 and 1 the valid indexes, so 2 is the first one past the end.
  EXPECT_EQ(menu.itemAtIndex(2), nullptr);
  // A separator is created disabled, which keeps it from being chosen.
  EXPECT_FALSE(menu.itemAtIndex(1)->isEnabled());

  // A submenu kept elsewhere outlives the item that showed it.
  menu.removeAllItems();
  // The submenu points back at its item with a raw pointer, so the item's end has to clear it or
  // it would dangle.
  EXPECT_EQ(submenu->supermenuItem(), nullptr);
  EXPECT_EQ(submenu->numberOfItems(), 1);
}

TEST(NSMenuTest, ChoosingRunsTheActionOfEnabledItemsOnly) {
  NSMenu menu;
  int runs = 0;
  NSMenuItem* item = menu.addItemWithTitle(u"Go");
  item->setAction(base::BindRepeating([](int* runs) { ++*runs; }, &runs));
  // Three calls are made and one counts: this one runs, the second finds the item disabled, and
  // index 5 lies outside a menu of one item.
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
  // The new item sat at index 1, behind Go, so its run takes the count from 1 to 2 and leaves Go
  // alone in the menu.
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(menu.numberOfItems(), 1);

  // Removing an item the menu does not hold changes nothing; an item moved
  // to another menu leaves the first.
  NSMenuItem stranger(u"Stranger");
  menu.removeItem(&stranger);
  EXPECT_EQ(menu.numberOfItems(), 1);
  NSMenu other;
  // The new reference keeps the item alive while it changes menus. An item has a single menu()
  // pointer, so joining the second menu must take it out of the first, whose count drops from 1 to
  // 0.
  other.addItem(mac::Strong<NSMenuItem>(item));
  EXPECT_EQ(menu.numberOfItems(), 0);
  EXPECT_EQ(item->menu(), &other);
}

// Counts the actions it is sent.
class Receiver : public NSObject {
 public:
  // Returning false reports the selector as not handled. The counters stay untouched then, so a
  // wrong selector cannot pass for a delivery.
  bool performAction(SEL action, NSObject* sender) override {
    if (action != SEL("go:")) {
      return false;
    }
    ++runs;
    last_sender = sender;
    return true;
  }
  int runs = 0;
  // A plain pointer for comparing identity; it does not keep the sender alive.
  NSObject* last_sender = nullptr;
};

// An item holds its target weakly but its represented object strongly. Weak references made beside
// the strong ones show when each object dies.
TEST(NSMenuTest, TargetsAreWeak) {
  NSMenu menu;
  NSMenuItem* item = menu.addItemWithTitle(u"Go");
  mac::Strong<Receiver> receiver = mac::Make<Receiver>();
  item->setTarget(receiver.get());
  item->setActionSelector(SEL("go:"));
  menu.performActionForItemAtIndex(0);
  EXPECT_EQ(receiver->runs, 1);
  EXPECT_EQ(receiver->last_sender, item);

  // The item does not keep its target; once it is gone nothing runs (and
  // nothing goes to the key window instead).
  mac::Weak<Receiver> weak(receiver.get());
  receiver.reset();
  EXPECT_FALSE(weak);
  EXPECT_EQ(item->target(), nullptr);
  menu.performActionForItemAtIndex(0);

  // A represented object lives as long as the item.
  mac::Strong<Receiver> kept = mac::Make<Receiver>();
  mac::Weak<Receiver> weak_kept(kept.get());
  // Moving the reference in leaves the item as the sole owner, so the object now lives and dies
  // with the item.
  item->setRepresentedObject(mac::Strong<NSObject>(std::move(kept)));
  EXPECT_TRUE(weak_kept);
  menu.removeAllItems();
  EXPECT_FALSE(weak_kept);
}

// The result of a pop-up has two meanings: without a hook, true says just that the menu opened;
// with one, it is the hook's answer on whether an item was chosen.
TEST(NSMenuTest, PopUpsAreTrackedByTheHook) {
  NSMenu menu;
  int runs = 0;
  menu.addItemWithTitle(u"Go")->setAction(
      base::BindRepeating([](int* runs) { ++*runs; }, &runs));
  // Without a hook a pop-up opens and closes at once, nothing chosen.
  EXPECT_TRUE(menu.popUpMenuPositioningItem(nullptr, NSPoint{3, 4}, nullptr));
  {
    mac::test::MenuChooser chooser;
    // One choice is queued for two pop-ups: the first takes Go and returns true, the second has
    // nothing to choose and returns false. Both are counted, but the action runs once.
    chooser.ChooseNext({u"Go"});
    EXPECT_TRUE(menu.popUpMenuPositioningItem(nullptr, NSPoint{3, 4}, nullptr));
    EXPECT_EQ(chooser.lastMenu(), &menu);
    EXPECT_FALSE(
        menu.popUpMenuPositioningItem(nullptr, NSPoint{3, 4}, nullptr));
    EXPECT_EQ(chooser.popUps(), 2);
  }
  EXPECT_EQ(runs, 1);
}

// Records the actions a pop-up button sends.
class ChoiceTarget : public NSObject {
 public:
  // Reads the button's selection during delivery, which reveals whether the selection moved before
  // the action was sent. The cast requires the sender to be a pop-up button.
  bool performAction(SEL action, NSObject* sender) override {
    chosen.push_back(
        static_cast<NSPopUpButton*>(sender)->indexOfSelectedItem());
    return true;
  }
  std::vector<int> chosen;
};

TEST(NSPopUpButtonTest, SelectsByIndexAndChoosingSendsTheAction) {
  mac::Strong<NSPopUpButton> button = mac::Make<NSPopUpButton>();
  EXPECT_EQ(button->indexOfSelectedItem(), -1);
  EXPECT_EQ(button->titleOfSelectedItem(), u"");
  button->addItemWithTitle(u"Ask");
  button->addItemWithTitle(u"Allow");
  button->addItemWithTitle(u"Block");
  // The first item is selected; indexes outside the items change nothing.
  EXPECT_EQ(button->indexOfSelectedItem(), 0);
  // Three items make 0 to 2 valid. -1 is refused as well, although it is the value reported for no
  // selection, so the selection cannot be cleared this way.
  for (int bad : {-2, -1, 3, 1000}) {
    button->selectItemAtIndex(bad);
    EXPECT_EQ(button->indexOfSelectedItem(), 0) << bad;
  }
  button->selectItemAtIndex(2);
  EXPECT_EQ(button->titleOfSelectedItem(), u"Block");
  EXPECT_EQ(button->accessibilityValue(), u"Block");
  EXPECT_GT(button->fittingSize().width,
            mac::SizeOfText(u"Block", button->font()).width);

  auto target = mac::Make<ChoiceTarget>();
  button->setTarget(target.get());
  button->setAction(SEL("chose:"));
  // The user picks "Allow" from the menu the click pops up.
  mac::SetMenuTrackingHookForTesting(
      base::BindRepeating([](const mac::MenuPopUp& pop_up) {
        // The menu opens over the current selection, index 2, and the hook then chooses index 1.
        EXPECT_EQ(pop_up.positioningItem->title(), u"Block");
        pop_up.menu->performActionForItemAtIndex(1);
        return true;
      }));
  button->mouseDown(nullptr);
  // An empty hook brings back immediate dismissal; otherwise this one would go on choosing index 1
  // in later pop-ups.
  mac::SetMenuTrackingHookForTesting({});
  // A recorded 1 rather than 2 shows that the new selection was in place when the action arrived.
  EXPECT_EQ(target->chosen, std::vector<int>{1});
  EXPECT_EQ(button->indexOfSelectedItem(), 1);

  // A disabled button or one without items pops nothing up.
  NSMenu::ResetPopUpsForTesting();
  button->setEnabled(false);
  button->mouseDown(nullptr);
  // Enabling the button again leaves the lack of items as the one reason for the next click to
  // open nothing.
  button->setEnabled(true);
  button->removeAllItems();
  EXPECT_EQ(button->indexOfSelectedItem(), -1);
  button->mouseDown(nullptr);
  EXPECT_TRUE(NSMenu::PopUpsForTesting().empty());
}

// -1 is both selectedTag's answer for no selection and a tag an item may carry, so the index has
// to be checked to tell the two apart.
TEST(NSPopUpButtonTest, TagsSeparatorsAndSizeToFit) {
  mac::Strong<NSPopUpButton> button = mac::Make<NSPopUpButton>();
  EXPECT_EQ(button->selectedTag(), -1);
  EXPECT_FALSE(button->selectItemWithTag(0));
  button->addItemWithTitle(u"Work");
  button->lastItem()->setTag(0);
  button->addItemWithTitle(u"Home");
  button->lastItem()->setTag(1);
  // The separator goes in through the menu and takes index 2, so the next title lands at index 3
  // and the count becomes 4.
  button->menu()->addItem(NSMenuItem::separatorItem());
  button->addItemWithTitle(u"New Profile\u2026");
  button->lastItem()->setTag(-1);
  EXPECT_EQ(button->numberOfItems(), 4);
  EXPECT_EQ(button->selectedTag(), 0);
  EXPECT_TRUE(button->selectItemWithTag(-1));
  EXPECT_EQ(button->indexOfSelectedItem(), 3);
  EXPECT_EQ(button->selectedItem()->title(), u"New Profile\u2026");
  // An unknown tag keeps the selection; the separator's tag 0 is no match
  // ahead of the item it follows.
  EXPECT_FALSE(button->selectItemWithTag(7));
  // -1 is here the tag of the item still selected at index 3, not a missing selection.
  EXPECT_EQ(button->selectedTag(), -1);
  EXPECT_TRUE(button->selectItemWithTag(1));
  EXPECT_EQ(button->indexOfSelectedItem(), 1);

  // Small buttons fit lower; sizeToFit keeps the origin.
  button->setFrame(NSMakeRect(10, 20, 5, 5));
  button->sizeToFit();
  const NSSize regular = button->frame().size;
  EXPECT_EQ(button->frame().origin, (NSPoint{10, 20}));
  EXPECT_EQ(regular, button->fittingSize());
  button->setControlSize(NSControlSize::kSmall);
  button->sizeToFit();
  EXPECT_LT(button->frame().size.height, regular.height);
}

// addColor counts its range over the whole string and cuts runs at the range's ends without
// merging neighbours. With the runs abc, d and ef, location 2 and length 3 cover c, d and e: abc
// splits into ab and c, ef into e and f, which makes five runs. A range past the end is clipped,
// as with 0+100; one that starts at 6 or later, or has no length, changes nothing.
TEST(NSAttributedStringTest, ColouringSplitsRuns) {
  const NSFont font = NSFont::systemFontOfSize(14);
  const NSColor red = NSColor::systemRedColor();
  const NSColor label = NSColor::labelColor();
  struct Case {
    size_t location;
    size_t length;
    std::vector<std::pair<std::u16string, bool>> runs;  // text, red
  } cases[] = {
      {0, 3, {{u"abc", true}, {u"d", false}, {u"ef", false}}},
      {1, 2, {{u"a", false}, {u"bc", true}, {u"d", false}, {u"ef", false}}},
      {2,
       3,
       {{u"ab", false},
        {u"c", true},
        {u"d", true},
        {u"e", true},
        {u"f", false}}},
      {0, 100, {{u"abc", true}, {u"d", true}, {u"ef", true}}},
      {6, 1, {{u"abc", false}, {u"d", false}, {u"ef", false}}},
      {9, 1, {{u"abc", false}, {u"d", false}, {u"ef", false}}},
      {1, 0, {{u"abc", false}, {u"d", false}, {u"ef", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.location << "+" << c.length);
    NSAttributedString text(u"abc", font);
    // Appending keeps each piece as its own run, even when font and colour match the run before.
    text.appendAttributedString(NSAttributedString(u"d", font));
    text.appendAttributedString(NSAttributedString(u"ef", font));
    text.addColor(red, c.location, c.length);
    EXPECT_EQ(text.string(), u"abcdef");
    // Stops the test on a mismatch, because the loop below indexes both lists by the expected
    // count.
    ASSERT_EQ(text.runs().size(), c.runs.size());
    for (size_t i = 0; i < c.runs.size(); ++i) {
      EXPECT_EQ(text.runs()[i].text, c.runs[i].first);
      EXPECT_EQ(text.runs()[i].color, c.runs[i].second ? red : label);
    }
  }
}

}  // namespace

namespace {

// A delegate and validating target that records what it is asked.
class Controller : public NSObject,
                   public NSMenuDelegate,
                   public NSMenuItemValidation {
 public:
  // Each call puts another item at the front, so the items already there move up by one index.
  void menuNeedsUpdate(NSMenu* menu) override {
    ++updates;
    menu->insertItem(mac::Make<NSMenuItem>(u"Added"), 0);
  }
  bool validateMenuItem(NSMenuItem* item) override { return allow; }
  bool performAction(SEL action, NSObject* sender) override {
    ++runs;
    return true;
  }
  int updates = 0;
  int runs = 0;
  bool allow = true;
};

TEST(NSMenuTest, DelegateInsertionAndTargetValidation) {
  NSMenu menu;
  menu.addItemWithTitle(u"A");
  menu.addItemWithTitle(u"B");
  NSMenuItem* middle = menu.insertItem(mac::Make<NSMenuItem>(u"M"), 1);
  // 99 is clamped to the end of the menu, which is index 3 at this point.
  menu.insertItem(mac::Make<NSMenuItem>(u"End"), 99);
  EXPECT_EQ(menu.itemTitles(),
            (std::vector<std::u16string>{u"A", u"M", u"B", u"End"}));
  EXPECT_EQ(menu.indexOfItem(middle), 1);
  EXPECT_EQ(menu.indexOfItem(nullptr), -1);

  mac::Strong<Controller> controller = mac::Make<Controller>();
  menu.setDelegate(controller.get());
  middle->setTarget(controller.get());
  middle->setActionSelector(SEL("run:"));
  // The delegate runs before validation. Its insertion moves M from index 1 to 2, which is why the
  // index is looked up again below.
  menu.menuWillOpen();
  EXPECT_EQ(controller->updates, 1);
  EXPECT_EQ(menu.itemAtIndex(0)->title(), u"Added");
  EXPECT_TRUE(middle->isEnabled());
  controller->allow = false;
  menu.update();
  EXPECT_FALSE(middle->isEnabled());
  // A target that says no runs nothing even when chosen directly.
  middle->setEnabled(true);
  // The item has just been enabled by hand, so what stops the action is a fresh question to the
  // target, not the enabled state.
  menu.performActionForItemAtIndex(menu.indexOfItem(middle));
  EXPECT_EQ(controller->runs, 0);
  controller->allow = true;
  menu.performActionForItemAtIndex(menu.indexOfItem(middle));
  EXPECT_EQ(controller->runs, 1);

  // The delegate is held weakly.
  controller.reset();
  EXPECT_EQ(menu.delegate(), nullptr);
  // The controller was both delegate and target: with it gone nothing is inserted, and update
  // disables M because its target can no longer answer.
  menu.menuWillOpen();
  EXPECT_FALSE(middle->isEnabled());
}

TEST(NSMenuTest, SectionHeadersCannotBeChosen) {
  mac::Strong<NSMenuItem> header = NSMenuItem::sectionHeaderWithTitle(u"Top");
  EXPECT_TRUE(header->isSectionHeader());
  EXPECT_FALSE(header->isEnabled());
  EXPECT_EQ(header->title(), u"Top");
  EXPECT_FALSE(NSMenuItem::separatorItem()->isSectionHeader());
}

}  // namespace
