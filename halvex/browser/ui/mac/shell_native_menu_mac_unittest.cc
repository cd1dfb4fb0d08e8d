/*
 * Builds menus from small ShellContextMenuItem lists and checks them in two ways. Some tests read
 * the finished NSMenu: its titles, states, images and the runs of its attributed titles. Others
 * queue a path of titles on a MenuChooser, pop the menu up and compare what the callback logged.
 * Choices owns that log and hands out callbacks that point into it, so it is declared before the
 * menus that use it. Expected column positions are computed with the same font and rounding as the
 * menu code.
 */
#include "halvex/browser/ui/mac/shell_native_menu_mac.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "gtest/gtest.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_text.h"
#include "mac/test/menu_chooser.h"

namespace halvex {
namespace {

// Fields not passed here keep the record's defaults; tests set shortcut, icon, alternates and the
// rest on the result.
ShellContextMenuItem Item(int kind,
                          std::u16string title,
                          std::string command = "",
                          std::string arg = "") {
  ShellContextMenuItem item;
  item.kind = kind;
  item.title = std::move(title);
  item.command = std::move(command);
  item.arg = std::move(arg);
  return item;
}

ShellContextMenuItem Command(std::u16string title, std::string command) {
  return Item(0, std::move(title), std::move(command));
}

// Rounds up just as the menu code does, so tab stops can be compared exactly and not within a
// tolerance.
double Width(const std::u16string& title) {
  return std::ceil(mac::SizeOfText(title, NSFont::menuFontOfSize(0)).width);
}

// Records every choice the menus report.
struct Choices {
  // The callback holds a raw pointer to `log`, so this object must stay in place and outlive any
  // menu that may still run it.
  ShellMenuChosenCallback Callback() {
    return base::BindRepeating(
        [](std::vector<std::pair<std::string, std::string>>* log,
           const std::string& command,
           const std::string& arg) { log->emplace_back(command, arg); },
        &log);
  }
  std::vector<std::pair<std::string, std::string>> log;
};

TEST(NativeMenuTest, EmptyListGivesNoMenu) {
  Choices choices;
  // The third argument is a null image source.
  EXPECT_FALSE(BuildNativeMenu({}, choices.Callback(), {}));
}

TEST(NativeMenuTest, RecordsToItems) {
  struct Case {
    const char* name;
    ShellContextMenuItem item;
    bool enabled;
    NSControlStateValue state;
    bool has_submenu;
  };
  // Takes the record by value, edits the copy and returns it, so each table row can stay a single
  // expression.
  auto with = [](ShellContextMenuItem item, auto change) {
    change(item);
    return item;
  };
  // The submenu rows pin down how enabling works: an empty submenu is attached but disabled, a
  // lone separator is enough to enable it, and the record's own flag can still turn it off. Kind 9
  // matches no case, so its item keeps the enabled state it was made with and gets no action.
  const Case cases[] = {
      {"command", Command(u"Open", "row.open"), true, NSControlStateValueOff,
       false},
      {"disabled command",
       with(Command(u"Open", "row.open"), [](auto& i) { i.enabled = false; }),
       false, NSControlStateValueOff, false},
      {"checked",
       with(Command(u"Pin", "row.pin"), [](auto& i) { i.check_mark = true; }),
       true, NSControlStateValueOn, false},
      {"submenu with an item",
       with(Item(2, u"Move"),
            [](auto& i) { i.submenu = {Command(u"Work", "row.move")}; }),
       true, NSControlStateValueOff, true},
      {"empty submenu", Item(2, u"Move"), false, NSControlStateValueOff, true},
      {"submenu of a separator only",
       with(Item(2, u"Move"), [](auto& i) { i.submenu = {Item(1, u"")}; }),
       true, NSControlStateValueOff, true},
      {"disabled submenu",
       with(Item(2, u"Move"),
            [](auto& i) {
              i.submenu = {Command(u"Work", "row.move")};
              i.enabled = false;
            }),
       false, NSControlStateValueOff, true},
      {"disabled line", Item(3, u"No spaces"), false, NSControlStateValueOff,
       false},
      {"checked disabled line",
       with(Item(3, u"Current"), [](auto& i) { i.check_mark = true; }), false,
       NSControlStateValueOn, false},
      {"unknown kind", Item(9, u"Odd"), true, NSControlStateValueOff, false},
  };
  Choices choices;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mac::Strong<NSMenu> menu =
        BuildNativeMenu({c.item}, choices.Callback(), {});
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), u"");
    EXPECT_FALSE(menu->autoenablesItems());
    ASSERT_EQ(menu->numberOfItems(), 1);
    NSMenuItem* item = menu->itemAtIndex(0);
    EXPECT_EQ(item->title(), c.item.title);
    EXPECT_EQ(item->isEnabled(), c.enabled);
    EXPECT_EQ(item->state(), c.state);
    EXPECT_EQ(item->hasSubmenu(), c.has_submenu);
    // No row sets a shortcut, a tooltip or the destructive flag, so these must stay at their empty
    // values.
    EXPECT_TRUE(item->keyEquivalent().empty());
    EXPECT_TRUE(item->toolTip().empty());
    EXPECT_TRUE(item->attributedTitle().empty());
    EXPECT_FALSE(item->isAlternate());
    // Only command items choose anything.
    EXPECT_EQ(static_cast<bool>(item->representedNSObject()), c.item.kind == 0);
    // Holds for the other kinds as well, where both sides are null.
    EXPECT_EQ(item->target(), item->representedNSObject());
    if (c.has_submenu) {
      EXPECT_EQ(item->submenu()->title(), u"");
      EXPECT_FALSE(item->submenu()->autoenablesItems());
    }
  }
  // Building a menu must not run the callback; that happens on a choice.
  EXPECT_TRUE(choices.log.empty());
}

TEST(NativeMenuTest, SeparatorsAndAlternates) {
  ShellContextMenuItem close = Command(u"Close", "row.close");
  close.alternates = {Command(u"Close Others", "row.close_others"),
                      Command(u"Close All", "row.close_all")};
  // A separator with a title and an alternate, both of which should vanish: the list below shows
  // "-" for it and has no "Hidden".
  ShellContextMenuItem separator = Item(1, u"ignored");
  separator.alternates = {Command(u"Hidden", "row.hidden")};
  Choices choices;
  mac::Strong<NSMenu> menu = BuildNativeMenu(
      {close, separator, Command(u"Copy", "row.copy")}, choices.Callback(), {});
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->itemTitles(),
            (std::vector<std::u16string>{u"Close", u"Close Others",
                                         u"Close All", u"-", u"Copy"}));
  // By position: Close, its two alternates, the separator, then Copy.
  const bool alternate[] = {false, true, true, false, false};
  for (int i = 0; i < menu->numberOfItems(); ++i) {
    SCOPED_TRACE(i);
    NSMenuItem* item = menu->itemAtIndex(i);
    EXPECT_EQ(item->isAlternate(), alternate[i]);
    // The Option mask belongs to the alternates alone; the item they stand in for has none.
    EXPECT_EQ(item->keyEquivalentModifierMask(),
              alternate[i] ? uint64_t{NSEventModifierFlagOption} : uint64_t{0});
  }
  EXPECT_TRUE(menu->itemAtIndex(3)->isSeparatorItem());

  // With Option held the alternate shows in place of its item.
  EXPECT_EQ(mac::test::MenuChooser::ShownItem(menu.get(), {u"Close"}, false),
            menu->itemAtIndex(0));
  // Null because the item is hidden while Option is held, even though it is still in the menu.
  EXPECT_EQ(mac::test::MenuChooser::ShownItem(menu.get(), {u"Close"}, true),
            nullptr);
  EXPECT_EQ(
      mac::test::MenuChooser::ShownItem(menu.get(), {u"Close Others"}, true),
      menu->itemAtIndex(1));
  EXPECT_EQ(
      mac::test::MenuChooser::ShownItem(menu.get(), {u"Close Others"}, false),
      nullptr);
}

TEST(NativeMenuTest, ToolTipsAndImages) {
  ShellContextMenuItem with_icon = Command(u"Work", "space.switch");
  with_icon.icon = "symbol:house";
  with_icon.tooltip = u"Switch to Work";
  ShellContextMenuItem no_icon = Command(u"Home", "space.switch");
  ShellContextMenuItem unknown_icon = Command(u"Play", "space.switch");
  unknown_icon.icon = "none";

  // Collects the icon keys the source is asked for, in menu order.
  std::vector<std::string> asked;
  const ShellMenuImageSource source = base::BindRepeating(
      [](std::vector<std::string>* asked, const ShellContextMenuItem& item) {
        asked->push_back(item.icon);
        // "none" stands for a key the source has no picture for; it answers with a null image, and
        // the item is then left without one.
        return item.icon == "none" ? NSImage()
                                   : NSImage::imageWithSystemSymbolName(
                                         "house", NSImageSymbolConfiguration{});
      },
      &asked);
  Choices choices;
  mac::Strong<NSMenu> menu = BuildNativeMenu({with_icon, no_icon, unknown_icon},
                                             choices.Callback(), source);
  ASSERT_TRUE(menu);
  // Two requests for three items: "Home" has an empty icon key, so the source isn't called for it.
  EXPECT_EQ(asked, (std::vector<std::string>{"symbol:house", "none"}));
  EXPECT_EQ(menu->itemAtIndex(0)->toolTip(), u"Switch to Work");
  EXPECT_EQ(menu->itemAtIndex(0)->image().name(), "house");
  EXPECT_TRUE(menu->itemAtIndex(1)->image().IsNull());
  EXPECT_TRUE(menu->itemAtIndex(2)->image().IsNull());

  // Without an image source nothing is asked and no item has an image.
  menu = BuildNativeMenu({with_icon}, choices.Callback(), {});
  EXPECT_TRUE(menu->itemAtIndex(0)->image().IsNull());
  // Still the two requests from the first menu.
  EXPECT_EQ(asked.size(), 2u);
}

TEST(NativeMenuTest, ShortcutColumnsAndDestructiveTitles) {
  const NSFont font = NSFont::menuFontOfSize(0);
  // Size 0 asks for the standard menu size, which is 14 points here.
  EXPECT_EQ(font.pointSize, 14);
  ShellContextMenuItem copy = Command(u"Copy Link", "row.copy");
  copy.shortcut = u"⌘C";
  ShellContextMenuItem close = Command(u"Close", "row.close");
  close.shortcut = u"⌘W";
  close.destructive = true;
  ShellContextMenuItem remove = Command(u"Remove", "row.remove");
  remove.destructive = true;
  // The widest title of the top level. It has no shortcut itself, yet it decides where the column
  // of "Copy Link" and "Close" sits.
  ShellContextMenuItem move = Item(2, u"Move to a Space With a Long Name");
  ShellContextMenuItem inner = Command(u"Go", "row.move");
  inner.shortcut = u"⌥G";
  move.submenu = {inner};
  // An alternate with a longer title is not measured.
  ShellContextMenuItem open = Command(u"Open", "row.open");
  open.alternates = {Command(u"Open in a New Window Far Wider Than Others",
                             "row.open_window")};

  Choices choices;
  mac::Strong<NSMenu> menu = BuildNativeMenu({copy, close, remove, move, open},
                                             choices.Callback(), {});
  ASSERT_TRUE(menu);
  const double widest = Width(u"Move to a Space With a Long Name");
  // The one tab stop that every title with a shortcut on the top level should carry.
  const NSParagraphStyle column{
      {NSTextTab{NSTextAlignmentRight, widest + kNativeMenuShortcutGap}}};

  const NSAttributedString& copy_title =
      menu->itemAtIndex(0)->attributedTitle();
  // One run for the title with its tab and one for the shortcut, which differ in colour and share
  // the paragraph style.
  ASSERT_EQ(copy_title.runs().size(), 2u);
  EXPECT_EQ(copy_title.runs()[0],
            (NSAttributedStringRun{u"Copy Link\t", font, NSColor::labelColor(),
                                   column}));
  EXPECT_EQ(copy_title.runs()[1],
            (NSAttributedStringRun{u"⌘C", font, NSColor::tertiaryLabelColor(),
                                   column}));
  // The shortcut is drawn as text and isn't registered as a key equivalent.
  EXPECT_TRUE(menu->itemAtIndex(0)->keyEquivalent().empty());

  // Red covers the title only: the tab and the shortcut keep theirs.
  const NSAttributedString& close_title =
      menu->itemAtIndex(1)->attributedTitle();
  // Colouring the first five characters splits the "Close" and tab run in two, which makes three
  // runs with the shortcut.
  ASSERT_EQ(close_title.runs().size(), 3u);
  EXPECT_EQ(close_title.runs()[0],
            (NSAttributedStringRun{u"Close", font, NSColor::systemRedColor(),
                                   column}));
  EXPECT_EQ(
      close_title.runs()[1],
      (NSAttributedStringRun{u"\t", font, NSColor::labelColor(), column}));
  EXPECT_EQ(close_title.runs()[2],
            (NSAttributedStringRun{u"⌘W", font, NSColor::tertiaryLabelColor(),
                                   column}));

  const NSAttributedString& remove_title =
      menu->itemAtIndex(2)->attributedTitle();
  // Without a shortcut there is no tab and no tab stop, so the title is a single run with the
  // default paragraph style.
  ASSERT_EQ(remove_title.runs().size(), 1u);
  EXPECT_EQ(
      remove_title.runs()[0],
      (NSAttributedStringRun{u"Remove", font, NSColor::systemRedColor()}));

  // The submenu measures its own level.
  const NSAttributedString& inner_title =
      menu->itemAtIndex(3)->submenu()->itemAtIndex(0)->attributedTitle();
  ASSERT_EQ(inner_title.runs().size(), 2u);
  // "Go" is the sole title in the submenu, so its column is at the width of "Go" plus 90, however
  // wide the parent level is.
  EXPECT_EQ(inner_title.runs()[0].paragraphStyle.tabStops,
            (std::vector<NSTextTab>{{NSTextAlignmentRight,
                                     Width(u"Go") + kNativeMenuShortcutGap}}));
}

TEST(NativeMenuTest, ShortcutColumnOfASeparatorOnlyLevel) {
  // Separators count with their empty titles: a level of one separator and
  // one item with an empty title puts the column at the gap.
  ShellContextMenuItem blank = Command(u"", "row.blank");
  // A shortcut is needed to have a tab stop to look at: without one, and not destructive, the item
  // would get no attributed title.
  blank.shortcut = u"K";
  Choices choices;
  mac::Strong<NSMenu> menu =
      BuildNativeMenu({Item(1, u"A much longer separator title"), blank},
                      choices.Callback(), {});
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->itemAtIndex(1)->attributedTitle().runs()[0].paragraphStyle,
            (NSParagraphStyle{
                {NSTextTab{NSTextAlignmentRight, kNativeMenuShortcutGap}}}));
}

TEST(NativeMenuTest, ChoosingReportsCommandAndArgument) {
  ShellContextMenuItem close = Command(u"Close", "row.close");
  close.arg = "t:7";
  // An alternate carries its own command and argument; nothing is taken over from "Close".
  close.alternates = {Item(0, u"Close Others", "row.close_others", "t:7")};
  ShellContextMenuItem move = Item(2, u"Move");
  move.submenu = {Item(0, u"Work", "row.move", "sp_1")};
  Choices choices;
  mac::Strong<NSMenu> menu =
      BuildNativeMenu({close, move, Item(0, u"Blank"), Item(3, u"Line")},
                      choices.Callback(), {});
  ASSERT_TRUE(menu);

  mac::test::MenuChooser chooser;
  // `path` names the titles to follow from the top level down, `option` says whether Option is
  // held, and `chosen` is the result the pop-up should return.
  struct Step {
    std::vector<std::u16string> path;
    bool option;
    bool chosen;
  } steps[] = {
      {{u"Close"}, false, true},
      {{u"Close Others"}, true, true},
      {{u"Move", u"Work"}, false, true},
      // An empty command still reaches the callback.
      {{u"Blank"}, false, true},
      {{u"Line"}, false, false},
      {{}, false, false},
  };
  for (const Step& step : steps) {
    // Set before each pop-up, because the pop-up call below returns with the choice already made.
    chooser.ChooseNext(step.path, step.option);
    EXPECT_EQ(menu->popUpMenuPositioningItem(nullptr, NSPoint{10, 20}, nullptr),
              step.chosen);
  }
  // One pop-up per step, including the two that choose nothing.
  EXPECT_EQ(chooser.popUps(), 6);
  EXPECT_EQ(chooser.lastLocation(), (NSPoint{10, 20}));
  // Four entries for six steps: the disabled line and the empty path report nothing. The entries
  // are in step order, and "Blank" arrives as two empty strings.
  EXPECT_EQ(choices.log, (std::vector<std::pair<std::string, std::string>>{
                             {"row.close", "t:7"},
                             {"row.close_others", "t:7"},
                             {"row.move", "sp_1"},
                             {"", ""}}));

  // A choice without a callback does nothing.
  mac::Strong<NSMenu> silent =
      BuildNativeMenu({close}, ShellMenuChosenCallback(), {});
  chooser.ChooseNext({u"Close"});
  // The item still counts as chosen, since its action is handled even with no callback to run. The
  // log keeps its four entries.
  EXPECT_TRUE(silent->popUpMenuPositioningItem(nullptr, NSPoint{}, nullptr));
  EXPECT_EQ(choices.log.size(), 4u);
}

TEST(NativeMenuTest, ChoiceThatDropsItsMenu) {
  // The callback frees the menu that holds the chosen item.
  mac::Strong<NSMenu> menu;
  int runs = 0;
  menu = BuildNativeMenu({Command(u"Close", "row.close")},
                         base::BindRepeating(
                             [](mac::Strong<NSMenu>* menu, int* runs,
                                const std::string&, const std::string&) {
                               // Releases the test's reference to the menu while the choice's
                               // performAction is still running. That method holds a reference to
                               // its own object, so the choice survives until the callback
                               // returns.
                               menu->reset();
                               ++*runs;
                             },
                             &menu, &runs),
                         {});
  mac::test::MenuChooser chooser;
  chooser.ChooseNext({u"Close"});
  // Read while `menu` still holds the object, since the callback empties the variable during the
  // pop-up.
  NSMenu* raw = menu.get();
  EXPECT_TRUE(raw->popUpMenuPositioningItem(nullptr, NSPoint{}, nullptr));
  // Counted after the reset inside the callback, so a 1 also shows that the callback ran to its
  // end.
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(menu);
}

TEST(NativeMenuTest, BadInput) {
  // 1 << 20 is 1,048,576 letters, followed by a tab, a newline, a right-to-left override and half
  // of a surrogate pair. The title has a tab of its own besides the one added before the shortcut.
  ShellContextMenuItem huge =
      Command(std::u16string(1 << 20, u'W') + u"\t\n\u202E\xD800", "row.x");
  // The other half of a surrogate pair, standing alone, and one more tab.
  huge.shortcut = u"\xDC00\t";
  huge.destructive = true;
  std::vector<ShellContextMenuItem> many(10000, Command(u"Item", "row.item"));
  ShellContextMenuItem deep = Command(u"Leaf", "row.leaf");
  // Wraps the leaf from the inside out: after 50 rounds `deep` is the outermost "Level" and the
  // leaf is on the 51st level. Moving from `deep` is fine because it is assigned again in the same
  // round.
  for (int i = 0; i < 50; ++i) {
    ShellContextMenuItem level = Item(2, u"Level");
    level.submenu = {std::move(deep)};
    deep = std::move(level);
  }
  Choices choices;
  mac::Strong<NSMenu> menu = BuildNativeMenu({huge}, choices.Callback(), {});
  ASSERT_TRUE(menu);
  // The text has to come through unit for unit, with nothing cleaned up or cut short.
  EXPECT_EQ(menu->itemAtIndex(0)->attributedTitle().string(),
            huge.title + u"\t" + huge.shortcut);
  // The red range is counted in UTF-16 units from 0, so the broken surrogate in the title doesn't
  // shift it.
  EXPECT_EQ(menu->itemAtIndex(0)->attributedTitle().runs()[0].color,
            NSColor::systemRedColor());

  // The temporary menu lives until the end of the full expression, long enough for the count to be
  // read.
  EXPECT_EQ(BuildNativeMenu(many, choices.Callback(), {})->numberOfItems(),
            10000);

  menu = BuildNativeMenu({deep}, choices.Callback(), {});
  // 50 levels and the leaf make 51 titles, matching the nesting built above.
  std::vector<std::u16string> path(50, u"Level");
  path.push_back(u"Leaf");
  mac::test::MenuChooser chooser;
  chooser.ChooseNext(path);
  EXPECT_TRUE(menu->popUpMenuPositioningItem(nullptr, NSPoint{}, nullptr));
  // Shows that the callback was passed down through every level of the recursion to the innermost
  // item.
  EXPECT_EQ(choices.log.back().first, "row.leaf");
}

}  // namespace
}  // namespace halvex
