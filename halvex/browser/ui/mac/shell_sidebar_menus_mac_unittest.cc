/*
 * Exercises the sidebar content's menus, space pictures, confirmation sheets and editor lookup in
 * a bare window, with fakes in place of the browser. The content reaches the FakeMenuSource
 * through its delegate; the source logs targets, commands and answers as it is called, and the
 * tests compare those logs with what they expect. Rows are found by key, and have to be looked up
 * again after they are pushed anew or a folder opens or closes. Tests of sheets also compare
 * AppKit's count of event monitors, to show that a sheet leaves none behind.
 */
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/shell_space_icons_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_sidebar_delegate.h"
#include "mac/appkit/ns_alert.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "mac/test/menu_chooser.h"
#include "mac/test/sheet_answerer.h"
#include "mac/test/window_png.h"

namespace halvex {
namespace {

// Its key is "t:" and the id, so Tab(2) is found as "t:2".
ShellRow Tab(int id) {
  ShellRow row;
  row.kind = kShellRowTab;
  row.tab_id = id;
  row.title = u"Tab " + base::NumberToString16(id);
  row.url = u"https://t" + base::NumberToString16(id) + u".example/";
  return row;
}

// Its key is "n:" and the id. Folders share that prefix, so "n:f" alone does not tell whether it
// is a folder or an entry.
ShellRow Entry(const std::string& id) {
  ShellRow row;
  row.kind = kShellRowEntry;
  row.entry_id = id;
  row.title = u"Entry " + base::UTF8ToUTF16(id);
  row.url = u"https://" + base::UTF8ToUTF16(id) + u".example/";
  return row;
}

ShellRow Folder(const std::string& id, std::vector<ShellRow> children) {
  ShellRow row;
  row.kind = kShellRowFolder;
  row.entry_id = id;
  row.title = u"Folder " + base::UTF8ToUTF16(id);
  row.children = std::move(children);
  return row;
}

ShellSpaceRow Space(const std::string& id,
                    std::u16string name,
                    std::string icon,
                    std::string color = "blue") {
  ShellSpaceRow row;
  row.id = id;
  row.name = std::move(name);
  row.icon = std::move(icon);
  row.color = std::move(color);
  return row;
}

std::string KeyOf(const ShellRow& row) {
  return HalvexSidebarContent::rowKey(row);
}

std::vector<std::string> KeysOf(const std::vector<ShellRow>& rows) {
  std::vector<std::string> keys;
  for (const ShellRow& row : rows) {
    keys.push_back(KeyOf(row));
  }
  return keys;
}

// An empty command is allowed; the item can still be chosen and then reports an empty command id.
ShellContextMenuItem Command(const std::string& command,
                             std::u16string title,
                             const std::string& arg = "") {
  ShellContextMenuItem item;
  item.command = command;
  item.title = std::move(title);
  item.arg = arg;
  return item;
}

// Builds items only for rows and spaces, as the window does, and records
// what it is asked.
class FakeMenuSource : public ShellContextMenuSource {
 public:
  std::vector<ShellContextMenuItem> BuildMenu(
      const ShellMenuTarget& target) override {
    // Logged before the kind is looked at, so a request that gets no items is counted as well.
    targets.push_back(target);
    // The favorites header, the New Tab row and the space below the rows get no items, which the
    // content must turn into no menu at all.
    if (target.kind == 2 || target.kind == 3 || target.kind == 4) {
      return {};
    }
    // The clicked row's key goes out as the item's argument and must come back as `value` when the
    // item is chosen.
    return {Command("close", u"Close", KeyOf(target.row)),
            Command("", u"Nothing")};
  }
  void RunMenuCommand(const ShellMenuTarget& target,
                      const std::string& command_id,
                      const std::string& value) override {
    // Five fields joined by single spaces: kind, row key, target id, command and value. Closing
    // tab 1 gives "0 t:1  close t:1", with two spaces where the empty id stands.
    runs.push_back(base::NumberToString(target.kind) + " " + KeyOf(target.row) +
                   " " + target.id + " " + command_id + " " + value);
    // Called after the entry is logged, so a hook that rebuilds the rows cannot lose the record.
    if (on_run) {
      on_run();
    }
  }
  void OnConfirmationAnswered(int id, bool confirmed) override {
    // The question's id comes first, as in "7 no", so an answer can be matched to its sheet.
    answers.push_back(base::NumberToString(id) + (confirmed ? " yes" : " no"));
  }

  std::vector<ShellMenuTarget> targets;
  std::vector<std::string> runs;
  std::vector<std::string> answers;
  std::function<void()> on_run;
};

class MenuSidebarDelegate : public FakeShellSidebarDelegate {
 public:
  ShellContextMenuSource* GetMenuSource() override { return source; }
  // Not owned. Tests set it to null or to another source while a menu or sheet is open, to see
  // that the content asks again.
  ShellContextMenuSource* source = nullptr;
};

// Records the items the favorite editor is opened for.
class RecordingContent : public HalvexSidebarContent {
 public:
  using HalvexSidebarContent::HalvexSidebarContent;
  // Stops short of opening an editor, so the tests see which row the search chose and nothing
  // else.
  void showEditorForItem(HalvexSidebarItem* item) override {
    edited.push_back(KeyOf(item->row()));
  }
  std::vector<std::string> edited;
};

// Fixture around one content in one window. SetUp and TearDown can be run repeatedly within a
// test, and one test below does so for each of its cases.
class SidebarMenusTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    // Set before the content is made, and again on each SetUp, which undoes a test's change of
    // source.
    delegate_.source = &source_;
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 300, 600));
    window_->makeKeyAndOrderFront(nullptr);
    content_ = mac::Make<RecordingContent>(&delegate_);
    content_->setFrame(NSMakeRect(0, 0, 280, 600));
    window_->contentView()->addSubview(content_.get());
    // The outline starts with folder f holding a, the entries b and c, and the tabs 1 and 2. A
    // test that needs a row for "n:a" expands the folder first.
    Push({Folder("f", {Entry("a")}), Entry("b"), Entry("c")}, {Tab(1), Tab(2)});
    // One space with a symbol and one with an emoji, so both ways of drawing a picture have an
    // example.
    content_->setSpaceRows({Space("s1", u"Work", SpaceIconSpecAt(1)),
                            Space("s2", u"Home", "emoji:🏠", "green")});
  }
  void TearDown() override {
    // The content and the window are released before AppKit is reset, so neither outlives the
    // state it was made with.
    content_.reset();
    window_.reset();
    mac::test::ResetAppKitForTesting();
  }
  void Push(const std::vector<ShellRow>& entries,
            const std::vector<ShellRow>& tabs) {
    // Replaces the favorites and the tabs together, then displays, so geometry and row numbers are
    // read from the new rows.
    content_->setEntryRows(entries, tabs);
    window_->display();
  }
  HalvexSidebarOutline* outline() const { return content_->outline(); }
  HalvexSidebarItem* ItemAt(NSInteger row) const {
    return static_cast<HalvexSidebarItem*>(outline()->itemAtRow(row));
  }
  NSInteger RowOf(const std::string& key) const {
    for (NSInteger row = 0; row < outline()->numberOfRows(); ++row) {
      // Sections are passed over before `row()` is read, as they stand for no row of their own.
      if (!ItemAt(row)->isSection() && KeyOf(ItemAt(row)->row()) == key) {
        return row;
      }
    }
    return -1;
  }
  // Section 0 is the favorites header and section 1 the New Tab row; -1 if it has no row now.
  NSInteger SectionRow(int32_t section) const {
    for (NSInteger row = 0; row < outline()->numberOfRows(); ++row) {
      if (ItemAt(row)->isSection() && ItemAt(row)->section() == section) {
        return row;
      }
    }
    return -1;
  }
  // The keys must be on show, since a missing one would add -1 as an index. An empty set clears
  // the selection.
  void Select(const std::set<std::string>& keys) {
    NSMutableIndexSet rows;
    for (const std::string& key : keys) {
      rows.addIndex(RowOf(key));
    }
    // False replaces the selection instead of adding to it, so no case inherits the rows of the
    // one before.
    outline()->selectRowIndexes(rows, false);
  }
  std::vector<std::string> SelectedKeys() const {
    return KeysOf(content_->selectedRows());
  }
  // Chooses the item titled `title` of `menu`.
  static void Choose(NSMenu* menu, const std::u16string& title) {
    // Performs the action directly, without popping the menu up. A title that is not there fails
    // in this helper and leaves the menu untouched.
    NSMenuItem* item = menu->itemWithTitle(title);
    ASSERT_TRUE(item);
    menu->performActionForItemAtIndex(menu->indexOfItem(item));
  }
  // By default a destructive question with Return on the confirm button.
  ShellSidebarConfirmation Question(int32_t id,
                                    bool destructive = true,
                                    bool cancel_default = false) {
    ShellSidebarConfirmation question;
    question.id = id;
    question.title = u"Remove 2 Items from Favorites?";
    question.message = u"This cannot be undone.";
    question.confirm = u"Remove";
    question.cancel = u"Cancel";
    question.destructive = destructive;
    question.cancel_default = cancel_default;
    return question;
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Takes the task environment's address, so it is declared after it and destroyed before it.
  mac::test::EventGenerator generator_{&task_environment_};
  test::ScopedUiLocale locale_{"en-US"};
  // Declared before the delegate that points to it, and both before the content, so what is
  // pointed to is destroyed last.
  FakeMenuSource source_;
  MenuSidebarDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<RecordingContent> content_;
};

TEST_F(SidebarMenusTest, TargetsOfRows) {
  // Before the table is built: the row numbers in it are fixed when it is filled, and opening the
  // folder later would shift them.
  outline()->expandItem(ItemAt(RowOf("n:f")));
  // Counted with the folder open, so as a row number it is the first one past the end.
  const NSInteger rows = outline()->numberOfRows();
  struct Case {
    const char* name;
    NSInteger row;
    std::set<std::string> selected;
    int32_t kind;
    std::string row_key;
    std::vector<std::string> rows;
    std::vector<std::string> selected_after;
  } cases[] = {
      {"below the rows", -1, {"n:b"}, 4, "", {}, {"n:b"}},
      {"past the end", rows, {}, 4, "", {}, {}},
      {"far past the end", rows + 1000, {}, 4, "", {}, {}},
      {"favorites header", SectionRow(0), {"n:b"}, 2, "", {}, {"n:b"}},
      {"New Tab row", SectionRow(1), {}, 3, "", {}, {}},
      {"row of a two-row selection",
       RowOf("n:c"),
       {"n:b", "n:c"},
       1,
       "n:c",
       {"n:b", "n:c"},
       {"n:b", "n:c"}},
      {"unselected row", RowOf("t:1"), {"n:b", "n:c"}, 0, "t:1", {}, {}},
      {"the one selected row", RowOf("n:b"), {"n:b"}, 0, "n:b", {}, {}},
      {"row in a folder", RowOf("n:a"), {}, 0, "n:a", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Applied afresh for each case, because the call under test may clear it.
    Select(c.selected);
    const ShellMenuTarget target = content_->menuTargetForRow(c.row);
    EXPECT_EQ(target.kind, c.kind);
    // An empty key: the record's default row.
    if (c.row_key.empty()) {
      // Headers and empty space must not leak the row of an item; the record stays as constructed.
      EXPECT_TRUE(target.row == ShellRow());
    } else {
      EXPECT_EQ(KeyOf(target.row), c.row_key);
    }
    EXPECT_EQ(KeysOf(target.rows), c.rows);
    EXPECT_TRUE(target.id.empty());
    // Only the single-row cases end with an empty selection, even when that row was itself the one
    // selected.
    EXPECT_EQ(SelectedKeys(), c.selected_after);
  }
}

TEST_F(SidebarMenusTest, MenusOfRowsAndSpaces) {
  // Kinds without items give no menu.
  for (NSInteger row : {NSInteger{-1}, SectionRow(0), SectionRow(1)}) {
    // The fake returns no items for these three, and an empty menu must not be handed out.
    EXPECT_FALSE(content_->menuForRow(row)) << row;
  }
  mac::Strong<NSMenu> menu = content_->menuForRow(RowOf("t:2"));
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->itemTitles(),
            (std::vector<std::u16string>{u"Close", u"Nothing"}));
  struct Case {
    NSInteger index;
    std::string id;
  } spaces[] = {{0, "s1"}, {1, "s2"}, {2, ""}, {-1, ""}, {1 << 30, ""}};
  for (const Case& c : spaces) {
    // Emptied so that index 0 below is the request of this round.
    source_.targets.clear();
    // Even an index far out of range gives a menu, as the fake builds items for this kind whatever
    // the id.
    EXPECT_TRUE(content_->menuForSpaceAt(c.index)) << c.index;
    ASSERT_EQ(source_.targets.size(), 1u);
    EXPECT_EQ(source_.targets[0].kind, 5);
    // 0 and 1 name the two spaces; 2, -1 and 1 << 30 lie outside and give an empty id.
    EXPECT_EQ(source_.targets[0].id, c.id) << c.index;
  }
  EXPECT_FALSE(content_->menuForTarget(nullptr));
}

TEST_F(SidebarMenusTest, NoMenuWithoutDelegateOrSource) {
  delegate_.source = nullptr;
  EXPECT_FALSE(content_->menuForRow(RowOf("t:1")));
  EXPECT_FALSE(content_->menuForSpaceAt(0));
  // Put back, so that in the next checks the missing delegate alone is the reason for no menu.
  delegate_.source = &source_;
  content_->detachDelegate();
  // Selected after the detaching, to see below that a right-click on another row leaves it.
  Select({"n:b"});
  EXPECT_FALSE(content_->menuForRow(RowOf("t:1")));
  EXPECT_FALSE(content_->menuForSpaceAt(0));
  EXPECT_TRUE(source_.targets.empty());
  // Without a delegate the right-click changes nothing.
  EXPECT_EQ(SelectedKeys(), std::vector<std::string>{"n:b"});
}

TEST_F(SidebarMenusTest, ChoosingRunsTheCommandOnTheCurrentSource) {
  mac::Strong<NSMenu> menu = content_->menuForRow(RowOf("t:1"));
  ASSERT_TRUE(menu);
  // The rows change before the choice: the copied target still names the
  // row the menu was opened on.
  Push({Entry("b")}, {Tab(3)});
  // Tab 1 has no row any more at this point.
  Choose(menu.get(), u"Close");
  Choose(menu.get(), u"Nothing");
  // The second item has neither command nor value, so its entry is the kind and key followed by
  // three spaces.
  EXPECT_EQ(source_.runs,
            (std::vector<std::string>{"0 t:1  close t:1", "0 t:1   "}));
  // The source in place at choice time takes it.
  FakeMenuSource other;
  // Swapped without building the menu again: the open menu has to find the new source by itself.
  delegate_.source = &other;
  Choose(menu.get(), u"Close");
  EXPECT_EQ(other.runs, std::vector<std::string>{"0 t:1  close t:1"});
  EXPECT_EQ(source_.runs.size(), 2u);
  // No source, no delegate: nothing.
  delegate_.source = nullptr;
  Choose(menu.get(), u"Close");
  // With the source back, only the detached delegate can stop the command.
  delegate_.source = &source_;
  content_->detachDelegate();
  Choose(menu.get(), u"Close");
  EXPECT_EQ(source_.runs.size(), 2u);
  EXPECT_EQ(other.runs.size(), 1u);
}

TEST_F(SidebarMenusTest, ChoosingAfterTheContentIsGone) {
  mac::Strong<NSMenu> menu = content_->menuForSpaceAt(1);
  ASSERT_TRUE(menu);
  // The superview holds a reference too, so the reset below frees the content only after this.
  content_->removeFromSuperview();
  content_.reset();
  // The menu survives the content, and its weak pointer is null by now.
  Choose(menu.get(), u"Close");
  EXPECT_TRUE(source_.runs.empty());
}

TEST_F(SidebarMenusTest, ACommandThatRemovesItsRow) {
  mac::Strong<NSMenu> menu = content_->menuForRow(RowOf("t:2"));
  ASSERT_TRUE(menu);
  // Runs inside the command, so the list is rebuilt without tab 2 while the choice is still being
  // handled.
  source_.on_run = [&] { Push({}, {Tab(1)}); };
  Choose(menu.get(), u"Close");
  EXPECT_EQ(source_.runs, std::vector<std::string>{"0 t:2  close t:2"});
  EXPECT_EQ(RowOf("t:2"), -1);
}

TEST_F(SidebarMenusTest, RightClickOnARowPopsItsMenu) {
  mac::test::MenuChooser chooser;
  Select({"n:b", "n:c"});
  // Told before the click, because the choice is made while the menu is up.
  chooser.ChooseNext({u"Close"});
  const NSRect rect = outline()->rectOfRow(RowOf("n:c"));
  // The row's middle, from the outline's coordinates to the window's and then to the screen's,
  // where the mouse moves.
  generator_.MoveTo(window_->convertPointToScreen(
      outline()->convertPointToView({NSMidX(rect), NSMidY(rect)}, nullptr)));
  generator_.PressRight();
  generator_.Run();
  EXPECT_EQ(chooser.popUps(), 1);
  // Kind 1 with the clicked row c: the click fell inside the selection and kept it.
  EXPECT_EQ(source_.runs, std::vector<std::string>{"1 n:c  close n:c"});
  // One click must ask for one menu.
  ASSERT_EQ(source_.targets.size(), 1u);
  EXPECT_EQ(KeysOf(source_.targets[0].rows),
            (std::vector<std::string>{"n:b", "n:c"}));
}

// What a drawing-handler image draws under `appearance`.
std::vector<NSDisplayItem> DrawnUnder(const NSImage& image,
                                      const NSAppearance& appearance) {
  NSDisplayList list;
  // The drawing handler needs a current context; the recording provides it, and the group opened
  // next sets the appearance it sees.
  NSGraphicsContext::BeginRecording(&list);
  NSGraphicsContext::currentContext()->BeginGroup(NSDisplayGroup{}, appearance);
  std::vector<NSDisplayItem> items = image.DrawnItems();
  NSGraphicsContext::EndRecording();
  return items;
}

TEST_F(SidebarMenusTest, SpaceImages) {
  // Each space takes another way through the drawing: an emoji, a symbol, an initial, an initial
  // of two code units, no name, marks alone, and a text of 1,048,576 characters. The colour "nope"
  // checks that an unknown name still gives a tint.
  content_->setSpaceRows(
      {Space("emoji", u"Trip", "emoji:🌴", "red"),
       Space("symbol", u"Work", SpaceIconSpecAt(1)),
       Space("initial", u"\u00e9cole", "none", "nope"),
       Space("combining", u"e\u0301t\u00e9", ""),
       Space("unnamed", u"", "emoji:"), Space("marks", u"\u0301\u0302", ""),
       Space("long", u"Long", "emoji:" + std::string(1 << 20, 'x'))});
  struct Case {
    std::string id;
    std::u16string text;  // empty: the symbol
  } cases[] = {
      {"emoji", u"🌴"},
      {"symbol", u""},
      {"initial", u"\u00e9"},
      {"combining", u"e\u0301"},
      {"unnamed", u"?"},
      // Combining marks alone: what the space bar shows for them too.
      {"marks", SpaceIconText("", u"\u0301\u0302")},
      {"long", std::u16string(1 << 20, u'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ShellContextMenuItem item = Command("move", u"Move", c.id);
    item.icon = "space";
    const NSImage image = content_->menuImageForItem(item);
    // A handler and not a finished bitmap, which is what lets the same image be drawn light and
    // dark below.
    ASSERT_TRUE(image.hasDrawingHandler());
    EXPECT_EQ(image.size(), (NSSize{16, 16}));
    EXPECT_FALSE(image.isFlipped());
    for (const NSAppearance& appearance :
         {NSAppearance::Aqua(), NSAppearance::DarkAqua()}) {
      SCOPED_TRACE(appearance.dark ? "dark" : "light");
      const std::vector<NSDisplayItem> drawn = DrawnUnder(image, appearance);
      // Two items in every case: the tinted square, then either the symbol or a text.
      ASSERT_EQ(drawn.size(), 2u);
      // The tint, not full, in the appearance of the draw.
      const ShellSpaceRow* space = nullptr;
      // The colour is needed for the expected tint, and the case holds just the id.
      for (const ShellSpaceRow& row : content_->spaceRows()) {
        if (row.id == c.id) {
          space = &row;
        }
      }
      ASSERT_TRUE(space);
      EXPECT_EQ(drawn[0].kind, NSDisplayItem::Kind::kFill);
      EXPECT_EQ(
          drawn[0].rgba,
          SpaceTintColor(space->color, false, appearance).Resolve(appearance));
      ASSERT_EQ(drawn[0].path.shapes.size(), 1u);
      EXPECT_EQ(drawn[0].path.shapes[0].rect, NSMakeRect(0, 0, 16, 16));
      EXPECT_EQ(drawn[0].path.shapes[0].x_radius, 5);
      if (c.text.empty()) {
        // The 8 pt symbol, coloured over its own shape.
        ASSERT_EQ(drawn[1].kind, NSDisplayItem::Kind::kImage);
        const std::vector<NSDisplayItem>& symbol = drawn[1].contents;
        // The symbol and the colour laid over it form a group of their own; otherwise the colour
        // would cover the square as well.
        ASSERT_EQ(symbol.size(), 2u);
        EXPECT_EQ(symbol[0].image.symbolConfiguration()->pointSize, 8);
        EXPECT_EQ(symbol[1].operation, NSCompositingOperationSourceAtop);
        EXPECT_EQ(symbol[1].rgba, NSColor::labelColor().Resolve(appearance));
        // Half of 16 in both directions, so the symbol is centred whatever its own width.
        EXPECT_DOUBLE_EQ(NSMidX(drawn[1].rect), 8);
        EXPECT_DOUBLE_EQ(NSMidY(drawn[1].rect), 8);
      } else {
        ASSERT_EQ(drawn[1].kind, NSDisplayItem::Kind::kText);
        // Eight code units are enough to tell the cases apart without comparing the long text in
        // full.
        EXPECT_EQ(drawn[1].text.substr(0, 8), c.text.substr(0, 8));
        EXPECT_EQ(drawn[1].font.pointSize, 9);
        EXPECT_EQ(drawn[1].font.weight, NSFontWeightSemibold);
        EXPECT_EQ(drawn[1].rgba, NSColor::labelColor().Resolve(appearance));
      }
    }
  }
  // Only "space" items naming a space get one.
  ShellContextMenuItem item = Command("move", u"Move", "nowhere");
  // The right icon, but an id that no space has.
  item.icon = "space";
  EXPECT_TRUE(content_->menuImageForItem(item).IsNull());
  item.arg = "emoji";
  // Now the id is right and the icon is not; both have to match.
  item.icon = "star";
  EXPECT_TRUE(content_->menuImageForItem(item).IsNull());
  item.icon = "";
  EXPECT_TRUE(content_->menuImageForItem(item).IsNull());
}

TEST_F(SidebarMenusTest, SpaceItemsOfAMenuGetTheirImages) {
  // Puts the items one level down, so the test shows that images are asked for in submenus too.
  class SpaceSource : public FakeMenuSource {
   public:
    std::vector<ShellContextMenuItem> BuildMenu(
        const ShellMenuTarget& target) override {
      ShellContextMenuItem move;
      move.kind = 2;
      move.title = u"Move to Space";
      for (const char* id : {"s1", "s2", "gone"}) {
        ShellContextMenuItem item =
            Command("move", u"To " + base::UTF8ToUTF16(id), id);
        item.icon = "space";
        move.submenu.push_back(item);
      }
      return {move};
    }
  } source;
  delegate_.source = &source;
  mac::Strong<NSMenu> menu = content_->menuForRow(RowOf("t:1"));
  ASSERT_TRUE(menu);
  NSMenu* submenu = menu->itemAtIndex(0)->submenu();
  ASSERT_TRUE(submenu);
  EXPECT_TRUE(submenu->itemAtIndex(0)->image().hasDrawingHandler());
  EXPECT_TRUE(submenu->itemAtIndex(1)->image().hasDrawingHandler());
  // An item whose space is missing stays in the menu, just without a picture.
  EXPECT_TRUE(submenu->itemAtIndex(2)->image().IsNull());
}

TEST_F(SidebarMenusTest, ConfirmationAnswers) {
  // Covers both ways of placing Return. With `cancel_default` set, Return answers no; otherwise it
  // answers yes. Escape is no in either case.
  struct Case {
    bool destructive;
    bool cancel_default;
    int button;    // clicked; -1 for a key
    uint16_t key;  // pressed when no button is clicked
    bool confirmed;
  } cases[] = {
      {true, false, 0, 0, true},
      {true, false, 1, 0, false},
      {true, false, -1, kVK_Return, true},
      {true, false, -1, kVK_Escape, false},
      {false, true, 0, 0, true},
      {false, true, 1, 0, false},
      {false, true, -1, kVK_Return, false},
      {false, true, -1, kVK_Escape, false},
      {true, true, -1, kVK_Return, false},
      {false, false, -1, kVK_Return, true},
  };
  // Raised for each case, so an answer with an older id would not match.
  int32_t id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "destructive " << c.destructive << " cancel_default "
                 << c.cancel_default << " button " << c.button << " key "
                 << c.key);
    source_.answers.clear();
    const ShellSidebarConfirmation question =
        Question(++id, c.destructive, c.cancel_default);
    // Taken before the sheet, to compare with after the answer.
    const size_t monitors = NSApp->monitor_count();
    ASSERT_TRUE(content_->showConfirmation(&question));
    NSAlert* alert = mac::test::AttachedAlert(window_.get());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->messageText(), question.title);
    EXPECT_EQ(alert->informativeText(), question.message);
    // Asserted before the two buttons are taken by index; button 0 is confirm and button 1 is
    // cancel.
    ASSERT_EQ(alert->buttons().size(), 2u);
    NSButton* confirm = alert->buttons()[0];
    NSButton* cancel = alert->buttons()[1];
    EXPECT_EQ(confirm->title(), u"Remove");
    EXPECT_EQ(cancel->title(), u"Cancel");
    EXPECT_EQ(confirm->hasDestructiveAction(), c.destructive);
    EXPECT_FALSE(cancel->hasDestructiveAction());
    // Together with the next check: exactly one of the two buttons has Return.
    EXPECT_EQ(confirm->keyEquivalent() == u"\r", !c.cancel_default);
    EXPECT_EQ(cancel->keyEquivalent() == u"\r", c.cancel_default);
    // The call returns with the question still open; nothing is answered before the input below.
    EXPECT_TRUE(source_.answers.empty());
    if (c.button >= 0) {
      generator_.ClickView(alert->buttons()[c.button]);
    } else {
      generator_.PressKey(c.key);
    }
    // The answer is there as soon as the input is handled, without running posted tasks.
    EXPECT_EQ(source_.answers,
              std::vector<std::string>{base::NumberToString(id) +
                                       (c.confirmed ? " yes" : " no")});
    EXPECT_FALSE(window_->attachedSheet());
    EXPECT_EQ(NSApp->monitor_count(), monitors);
  }
}

TEST_F(SidebarMenusTest, EscapeOfALocalisedCancelIsSwallowed) {
  // Chinese button titles: the alert itself gives Escape to no button.
  ShellSidebarConfirmation question = Question(7);
  question.confirm = u"删除";
  question.cancel = u"取消";
  const size_t monitors = NSApp->monitor_count();
  ASSERT_TRUE(content_->showConfirmation(&question));
  NSWindow* sheet = window_->attachedSheet();
  ASSERT_TRUE(sheet);
  // Sent with its character, as a keyboard does; the answer has to come from the monitor and be
  // the cancel one.
  generator_.PressKey(kVK_Escape, u"\x1b");
  EXPECT_EQ(source_.answers, std::vector<std::string>{"7 no"});
  EXPECT_FALSE(window_->attachedSheet());
  EXPECT_EQ(NSApp->monitor_count(), monitors);
}

TEST_F(SidebarMenusTest, TheKeyboardComesBackToTheList) {
  for (bool had_keys : {true, false}) {
    SCOPED_TRACE(had_keys);
    // With null the list has no keyboard, so the sheet must not give it any afterwards.
    window_->makeFirstResponder(had_keys ? outline() : nullptr);
    const ShellSidebarConfirmation question = Question(1);
    ASSERT_TRUE(content_->showConfirmation(&question));
    // Something else takes the keyboard while the sheet shows.
    window_->makeFirstResponder(nullptr);
    generator_.PressKey(kVK_Return);
    // False in both rounds: the return of the keyboard is posted, and that task has not run yet.
    EXPECT_FALSE(content_->hasKeys());
    task_environment_.RunUntilIdle();
    EXPECT_EQ(content_->hasKeys(), had_keys);
  }
}

TEST_F(SidebarMenusTest, NoSheetWithoutWindowOrDelegate) {
  const ShellSidebarConfirmation question = Question(1);
  EXPECT_FALSE(content_->showConfirmation(nullptr));
  content_->removeFromSuperview();
  EXPECT_FALSE(content_->showConfirmation(&question));
  // Back in the window, so that the missing delegate is the only reason left to refuse.
  window_->contentView()->addSubview(content_.get());
  content_->detachDelegate();
  EXPECT_FALSE(content_->showConfirmation(&question));
  EXPECT_FALSE(window_->attachedSheet());
  // A refused question must not have put its Escape monitor in place.
  EXPECT_EQ(NSApp->monitor_count(), 0u);
}

TEST_F(SidebarMenusTest, AnswersAfterTheSidebarLostItsWindowSide) {
  struct Case {
    const char* name;
    // Run while the sheet is up, between asking and answering.
    std::function<void()> meanwhile;
    // A detached or freed sidebar also drops its own monitors (the
    // swipe's); only the sheet's is counted otherwise.
    bool sidebar_keeps_its_monitors;
  } cases[] = {
      {"delegate detached", [this] { content_->detachDelegate(); }, false},
      {"source gone", [this] { delegate_.source = nullptr; }, true},
      {"content freed",
       [this] {
         content_->removeFromSuperview();
         content_.reset();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Builds everything anew, because a case may have freed the content or dropped the source. The
    // TearDown at the loop's end pairs with it; the one the test framework runs last then finds
    // both pointers empty, which `reset` allows.
    SetUp();
    const ShellSidebarConfirmation question = Question(3);
    // Gives the list the keyboard, so the task that hands it back is posted where possible and has
    // to cope with what `meanwhile` did.
    window_->makeFirstResponder(outline());
    // Counts the sidebar's own monitors too, which is why the cases differ in what they expect at
    // the end.
    const size_t monitors = NSApp->monitor_count();
    ASSERT_TRUE(content_->showConfirmation(&question));
    c.meanwhile();
    generator_.PressKey(kVK_Return);
    // Runs the posted return of the keyboard, by now perhaps for a content that no longer exists.
    task_environment_.RunUntilIdle();
    EXPECT_TRUE(source_.answers.empty());
    EXPECT_EQ(NSApp->monitor_count(),
              c.sidebar_keeps_its_monitors ? monitors : 0u);
    TearDown();
  }
}

TEST_F(SidebarMenusTest, ASecondQuestionWaitsAndTheWindowClosing) {
  const ShellSidebarConfirmation first = Question(1);
  const ShellSidebarConfirmation second = Question(2);
  const size_t monitors = NSApp->monitor_count();
  ASSERT_TRUE(content_->showConfirmation(&first));
  // True although the first sheet is still up: this one is accepted and waits its turn.
  ASSERT_TRUE(content_->showConfirmation(&second));
  generator_.PressKey(kVK_Return);
  // One Return answers one question; the second sheet comes up only now.
  EXPECT_EQ(source_.answers, std::vector<std::string>{"1 yes"});
  ASSERT_TRUE(window_->attachedSheet());
  // Closing the window with the sheet up answers it as cancelled.
  window_->close();
  // Closing is not the first button, so it counts as no, and the answer still reaches the source.
  EXPECT_EQ(source_.answers, (std::vector<std::string>{"1 yes", "2 no"}));
  EXPECT_EQ(NSApp->monitor_count(), monitors);
}

TEST_F(SidebarMenusTest, TheWindowFreedWithTheSheetUp) {
  const ShellSidebarConfirmation question = Question(1);
  ASSERT_TRUE(content_->showConfirmation(&question));
  // Taken out first, so that the content outlives the window freed in the next step.
  content_->removeFromSuperview();
  window_.reset();
  // The sheet's handler is dropped without being run, so no answer is sent; dropping it also
  // removes the monitor.
  EXPECT_TRUE(source_.answers.empty());
  EXPECT_EQ(NSApp->monitor_count(), 0u);
}

TEST_F(SidebarMenusTest, EntryEditorByIdFindsOnlyShownFavorites) {
  // "dup" is there twice, in the folder and at the top level, to check that one request opens one
  // editor.
  Push({Folder("f", {Entry("a"), Entry("dup")}), Entry("dup"), Entry("b")},
       {Tab(1)});
  outline()->expandItem(ItemAt(RowOf("n:f")));
  content_->showEntryEditor("a");
  content_->showEntryEditor("dup");
  content_->showEntryEditor("f");  // a folder
  content_->showEntryEditor("");   // no id
  content_->showEntryEditor("nowhere");
  // Two of the five requests open an editor: the folder, the empty id and the unknown id give
  // nothing.
  EXPECT_EQ(content_->edited, (std::vector<std::string>{"n:a", "n:dup"}));
  // Inside a collapsed folder: not found.
  content_->edited.clear();
  // The folder's children lose their rows when it closes, and the search looks at rows only.
  outline()->collapseItem(ItemAt(RowOf("n:f")));
  content_->showEntryEditor("a");
  EXPECT_TRUE(content_->edited.empty());
  // A collapsed favorites section hides them all.
  content_->setLibraryCollapsed(true, false);
  window_->display();
  content_->showEntryEditor("b");
  EXPECT_TRUE(content_->edited.empty());
}

}  // namespace
}  // namespace halvex
