/*
 * Exercises the keyboard handling, in-place renaming and favorite editor of a HalvexSidebarContent
 * shown in a real window. The fixture builds a window, puts a fresh content with a fixed set of
 * rows in it, and looks rows up by string keys: "n:" plus an entry id, "t:" plus a tab id, "s:"
 * plus a header name. Events go in through handleKey or the event generator, and results are read
 * back from the outline and from two records in the delegate: calls() of the base fake, and log
 * for deletions and menu commands. Ring placement, renames and their ends are posted, so tests run
 * the task environment before checking them, or deliberately check first.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_sidebar_delegate.h"
#include "mac/appkit/ns_accessibility.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/quartz/ca_layer.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

ShellRow Row(int32_t kind, const std::string& id, int tab_id = 0) {
  ShellRow row;
  row.kind = kind;
  row.entry_id = kind == kShellRowTab ? std::string() : id;
  row.tab_id = tab_id;
  row.title = u"Title " + base::UTF8ToUTF16(id);
  row.url = u"https://" + base::UTF8ToUTF16(id) + u".example/";
  return row;
}

// Children are taken by value and moved in, so folders can be nested by passing Folder results, as
// the "outer"/"inner" rows do.
ShellRow Folder(const std::string& id, std::vector<ShellRow> children) {
  ShellRow row = Row(kShellRowFolder, id);
  row.children = std::move(children);
  return row;
}

// Records deletions and answers menus with the commands it is given.
class KeysDelegate : public FakeShellSidebarDelegate,
                     public ShellContextMenuSource {
 public:
  // Joins the row keys with single spaces in the order received, so tabs 1 and 3 log as "delete
  // [t:1 t:3]". It removes nothing: the rows stay in the sidebar until a test pushes new ones.
  void OnDeleteRowsPressed(const std::vector<ShellRow>& rows) override {
    std::string keys;
    for (const ShellRow& row : rows) {
      keys += (keys.empty() ? "" : " ") + HalvexSidebarContent::rowKey(row);
    }
    log.push_back("delete [" + keys + "]");
  }
  // Null stands for a window without menus. The content then neither runs a command nor beeps,
  // unlike a menu that merely lacks the command.
  ShellContextMenuSource* GetMenuSource() override {
    return has_menu ? this : nullptr;
  }
  // Turns each string in commands into one top-level item, in order, and appends a submenu at the
  // end even when commands is empty. A "-" becomes an item of kind 1 with no command. The arg is
  // "arg-" plus the command, so the log shows whether the value handed back came from the matching
  // item.
  std::vector<ShellContextMenuItem> BuildMenu(
      const ShellMenuTarget& target) override {
    std::vector<ShellContextMenuItem> items;
    // As the window's menus: none for the headers, the New Tab row or the
    // empty list.
    if (target.kind >= 2 && target.kind <= 4) {
      return items;
    }
    for (const std::string& command : commands) {
      ShellContextMenuItem item;
      item.kind = command == "-" ? 1 : 0;
      item.command = command == "-" ? "" : command;
      item.arg = "arg-" + command;
      items.push_back(item);
    }
    // A submenu holding a command is not a top-level command.
    ShellContextMenuItem sub;
    // The outer item and its child both carry "row.deep", so a lookup that ignores the item's kind
    // would find the command and fail the submenu case of
    // MenuCommandsRunOnlyWhenTheRowsMenuHasThem.
    sub.kind = 2;
    sub.command = "row.deep";
    sub.submenu.resize(1);
    sub.submenu[0].command = "row.deep";
    items.push_back(sub);
    return items;
  }
  // Writes one line such as "run row.open_box arg-row.open_box n:a kind 0": the command, the
  // item's arg, the row's key and the target's kind.
  void RunMenuCommand(const ShellMenuTarget& target,
                      const std::string& command,
                      const std::string& value) override {
    log.push_back("run " + command + " " + value + " " +
                  HalvexSidebarContent::rowKey(target.row) + " kind " +
                  std::to_string(target.kind));
  }
  void OnConfirmationAnswered(int, bool) override {}

  bool has_menu = true;
  std::vector<std::string> commands;
  // Kept apart from calls() of the base fake: ClearCalls is followed by a separate log.clear()
  // where a test needs both empty.
  std::vector<std::string> log;
};

// Owns the window, the content and the delegate the content reports to. A test may destroy
// content_ itself; TearDown copes with that because resetting an empty pointer does nothing.
class SidebarKeysTest : public testing::Test {
 protected:
  // AppKit state is process-wide, so it is reset before the window exists and again in TearDown.
  // The window is made key so that it can give keys to its first responder.
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 300, 700));
    window_->makeKeyAndOrderFront(nullptr);
    Make();
  }
  // A fresh content with the rows of Push.
  void Make() {
    if (content_) {
      content_->removeFromSuperview();
    }
    content_ = mac::Make<HalvexSidebarContent>(&delegate_);
    content_->setFrame(NSMakeRect(0, 0, 280, 700));
    window_->contentView()->addSubview(content_.get());
    window_->display();
    Push();
  }
  // The content goes before its window, and both go before AppKit is reset underneath them.
  void TearDown() override {
    content_.reset();
    window_.reset();
    mac::test::ResetAppKitForTesting();
  }
  // Favorites a, folder f (b, c), d; tabs 1 to 3, 2 active.
  void Push() {
    std::vector<ShellRow> tabs = {Row(kShellRowTab, "", 1),
                                  Row(kShellRowTab, "", 2),
                                  Row(kShellRowTab, "", 3)};
    tabs[1].active = true;
    content_->setEntryRows(
        {Row(kShellRowEntry, "a"),
         Folder("f", {Row(kShellRowEntry, "b"), Row(kShellRowEntry, "c")}),
         Row(kShellRowEntry, "d")},
        tabs);
    // Displaying makes the outline build its cells, which the rename tests look up.
    window_->display();
  }
  HalvexSidebarOutline* outline() const { return content_->outline(); }
  HalvexSidebarItem* ItemAt(NSInteger row) const {
    return static_cast<HalvexSidebarItem*>(outline()->itemAtRow(row));
  }
  // Searches the rows currently shown, so an entry inside a closed folder gives -1 just like one
  // that does not exist. Rows shift when folders open or rows are pushed, so look the number up
  // again instead of keeping it.
  NSInteger RowOf(const std::string& key) const {
    for (NSInteger row = 0; row < outline()->numberOfRows(); ++row) {
      if (HalvexSidebarContent::keyOfItem(ItemAt(row)) == key) {
        return row;
      }
    }
    return -1;
  }
  void Focus() { window_->makeFirstResponder(outline()); }
  // Builds the event without sending it, for tests that call handleKey directly and check its
  // return value. Keys that must reach a text field go through generator_ instead.
  mac::Strong<NSEvent> Key(uint16_t code, uint64_t modifiers) {
    mac::Strong<NSEvent> event =
        mac::Make<NSEvent>(NSEventTypeKeyDown, base::TimeTicks::Now());
    event->set_key(code, mac::test::EventGenerator::CharactersOfKey(code), u"");
    event->set_modifier_flags(modifiers);
    return event;
  }
  std::set<std::string> Selected() const {
    std::set<std::string> keys;
    for (NSInteger row : outline()->selectedRowIndexes()) {
      keys.insert(HalvexSidebarContent::keyOfItem(ItemAt(row)));
    }
    return keys;
  }
  // Replaces the selection rather than adding to it; an empty set clears it. Each key must belong
  // to a row that is shown, since RowOf gives -1 otherwise.
  void Select(const std::set<std::string>& keys) {
    NSMutableIndexSet rows;
    for (const std::string& key : keys) {
      rows.addIndex(RowOf(key));
    }
    outline()->selectRowIndexes(rows, false);
  }

  // Declared first because generator_ takes its address, and so that it is destroyed last. Mock
  // time means delayed work does not wait on the real clock.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  test::ScopedUiLocale locale_{"en-US"};
  // Declared before content_, which holds a pointer to it, so the delegate is destroyed after the
  // content.
  KeysDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexSidebarContent> content_;
};

constexpr uint64_t kShift = NSEventModifierFlagShift;
constexpr uint64_t kControl = NSEventModifierFlagControl;
constexpr uint64_t kOption = NSEventModifierFlagOption;
constexpr uint64_t kCommand = NSEventModifierFlagCommand;
// Flags that can be set without the user meaning a shortcut. Key handling must mask them out: Down
// with these two set still moves from "n:a" to "n:f".
constexpr uint64_t kIgnored =
    NSEventModifierFlagCapsLock | NSEventModifierFlagFunction;

// One row per key rule, each run against a fresh content with folder f open. Moves name the
// destination index counted before the row is taken out: Option-Down on a, at 0, passes f at 1 and
// gives 2, while Option-Up on c, at 1 in f, gives 0. An empty parent in MoveEntries is the top
// level. In private mode Space on the Favorites header and Option-Down are still handled, but
// reach no delegate.
TEST_F(SidebarKeysTest, KeyTable) {
  struct Case {
    const char* name;
    std::string key_row;  // empty: none
    // Set after the key row and independent of it. Delete acts on the whole selection when the key
    // row is part of it, and on the key row alone otherwise: key row "n:a" with "t:1" selected
    // deletes just "n:a".
    std::set<std::string> selection;
    uint16_t code;
    uint64_t modifiers;
    bool private_mode;
    // What handleKey must return. False leaves the key to others, as Escape does while a selection
    // exists, and goes with no calls in these cases; true may also come with no calls, such as Up
    // on the top row.
    bool handled;
    std::vector<std::string> calls;
    std::vector<std::string> log;
    // Empty means there is still no key row afterwards.
    std::string key_after;
    // How many times this key hands the keys back to the delegate. The default lets most rows
    // leave it out; Tab, Shift-Tab and Escape without a selection set it to 1.
    int keys_returned = 0;
  } cases[] = {
      {"Down without a key row goes to row 0",
       "",
       {},
       kVK_DownArrow,
       0,
       false,
       true,
       {},
       {},
       "s:lib"},
      {"Up without a key row goes to row 0",
       "",
       {},
       kVK_UpArrow,
       0,
       false,
       true,
       {},
       {},
       "s:lib"},
      {"Down moves one row",
       "n:a",
       {},
       kVK_DownArrow,
       0,
       false,
       true,
       {},
       {},
       "n:f"},
      {"Caps Lock and Fn do not count",
       "n:a",
       {},
       kVK_DownArrow,
       kIgnored,
       false,
       true,
       {},
       {},
       "n:f"},
      {"Up stops at the top",
       "s:lib",
       {},
       kVK_UpArrow,
       0,
       false,
       true,
       {},
       {},
       "s:lib"},
      {"Down stops at the bottom",
       "t:3",
       {},
       kVK_DownArrow,
       0,
       false,
       true,
       {},
       {},
       "t:3"},
      {"Command-Down is not ours",
       "n:a",
       {},
       kVK_DownArrow,
       kCommand,
       false,
       false,
       {},
       {},
       "n:a"},
      {"Home", "t:2", {}, kVK_Home, 0, false, true, {}, {}, "s:lib"},
      {"End", "n:a", {}, kVK_End, 0, false, true, {}, {}, "t:3"},
      {"Shift-End is not ours",
       "n:a",
       {},
       kVK_End,
       kShift,
       false,
       false,
       {},
       {},
       "n:a"},
      {"Return on a tab clicks it",
       "t:1",
       {},
       kVK_Return,
       0,
       false,
       true,
       {"OnRowClicked(t:1)"},
       {},
       "t:1"},
      {"Enter on the New Tab row",
       "s:tabs",
       {},
       kVK_ANSI_KeypadEnter,
       0,
       false,
       true,
       {"OnNewTabClicked()"},
       {},
       "s:tabs"},
      {"Space on the Favorites header",
       "s:lib",
       {},
       kVK_Space,
       0,
       false,
       true,
       {"OnSectionClicked(0)"},
       {},
       "s:lib"},
      {"Space on the Favorites header in private mode",
       "s:lib",
       {},
       kVK_Space,
       0,
       true,
       true,
       {},
       {},
       "s:lib"},
      {"Return without a key row is not ours",
       "",
       {},
       kVK_Return,
       0,
       false,
       false,
       {},
       {},
       ""},
      {"Control-Return without any row asks for no menu",
       "",
       {},
       kVK_Return,
       kControl,
       false,
       false,
       {},
       {},
       ""},
      {"Shift-Return on a favorite opens it in the box",
       "n:a",
       {},
       kVK_Return,
       kShift,
       false,
       true,
       {},
       {"run row.open_box arg-row.open_box n:a kind 0"},
       "n:a"},
      {"Shift-Return on a tab moves it to the box",
       "t:1",
       {},
       kVK_Return,
       kShift,
       false,
       true,
       {},
       {"run row.to_box arg-row.to_box t:1 kind 0"},
       "t:1"},
      {"Command-Return opens a new tab",
       "n:d",
       {},
       kVK_Return,
       kCommand,
       false,
       true,
       {},
       {"run row.new_tab arg-row.new_tab n:d kind 0"},
       "n:d"},
      {"Shift-Return on a header is not ours",
       "s:lib",
       {},
       kVK_Return,
       kShift,
       false,
       false,
       {},
       {},
       "s:lib"},
      {"Tab gives the keys back",
       "n:a",
       {},
       kVK_Tab,
       0,
       false,
       true,
       {},
       {},
       "n:a",
       1},
      {"Shift-Tab gives the keys back",
       "n:a",
       {},
       kVK_Tab,
       kShift,
       false,
       true,
       {},
       {},
       "n:a",
       1},
      {"Option-Tab is not ours",
       "n:a",
       {},
       kVK_Tab,
       kOption,
       false,
       false,
       {},
       {},
       "n:a"},
      {"Delete the key row alone when it is not selected",
       "n:a",
       {"t:1"},
       kVK_Delete,
       0,
       false,
       true,
       {},
       {"delete [n:a]"},
       "n:a"},
      {"Forward Delete the selection holding the key row",
       "t:1",
       {"t:1", "t:3"},
       kVK_ForwardDelete,
       0,
       false,
       true,
       {},
       {"delete [t:1 t:3]"},
       "t:1"},
      {"Delete on a header is not ours",
       "s:tabs",
       {},
       kVK_Delete,
       0,
       false,
       false,
       {},
       {},
       "s:tabs"},
      {"Escape without a selection returns the keys",
       "n:a",
       {},
       kVK_Escape,
       0,
       false,
       true,
       {},
       {},
       "n:a",
       1},
      {"Escape with a selection is left to the outline",
       "n:a",
       {"n:a"},
       kVK_Escape,
       0,
       false,
       false,
       {},
       {},
       "n:a"},
      {"F2 on a tab is not ours",
       "t:1",
       {},
       kVK_F2,
       0,
       false,
       false,
       {},
       {},
       "t:1"},
      {"F2 in private mode is not ours",
       "n:a",
       {},
       kVK_F2,
       0,
       true,
       false,
       {},
       {},
       "n:a"},
      {"Left on a favorite in a folder goes to the folder",
       "n:b",
       {},
       kVK_LeftArrow,
       0,
       false,
       true,
       {},
       {},
       "n:f"},
      {"Left on a top favorite stays",
       "n:a",
       {},
       kVK_LeftArrow,
       0,
       false,
       true,
       {},
       {},
       "n:a"},
      {"Right on a favorite stays",
       "n:a",
       {},
       kVK_RightArrow,
       0,
       false,
       true,
       {},
       {},
       "n:a"},
      {"Option-Down moves a favorite below the next",
       "n:a",
       {},
       kVK_DownArrow,
       kOption,
       false,
       true,
       {"MoveEntries([n:a], , 2)"},
       {},
       "n:a"},
      {"Option-Up on a folder's first favorite does nothing",
       "n:b",
       {},
       kVK_UpArrow,
       kOption,
       false,
       true,
       {},
       {},
       "n:b"},
      {"Option-Down on a folder's last favorite does nothing",
       "n:c",
       {},
       kVK_DownArrow,
       kOption,
       false,
       true,
       {},
       {},
       "n:c"},
      {"Option-Up in a folder names the folder",
       "n:c",
       {},
       kVK_UpArrow,
       kOption,
       false,
       true,
       {"MoveEntries([n:c], f, 0)"},
       {},
       "n:c"},
      {"Option-Up on a tab",
       "t:2",
       {},
       kVK_UpArrow,
       kOption,
       false,
       true,
       {"MoveTabs([2], 0)"},
       {},
       "t:2"},
      {"Option-Down on a favorite in private mode",
       "n:a",
       {},
       kVK_DownArrow,
       kOption,
       true,
       true,
       {},
       {},
       "n:a"},
      {"An unlisted key",
       "n:a",
       {},
       kVK_PageDown,
       0,
       false,
       false,
       {},
       {},
       "n:a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    ShellPrivateMode mode;
    mode.active = c.private_mode;
    content_->setPrivateMode(mode);
    // Takes focus off the outline so that the Focus below is a real change of first responder.
    window_->makeFirstResponder(nullptr);
    // Opened before any row is looked up, since b and c have no row number while the folder is
    // closed.
    outline()->expandItem(ItemAt(RowOf("n:f")));
    // Focus without picking a key row: the first focus picks one, so the
    // outline takes the keys first and the row is then set or left none.
    if (!c.key_row.empty()) {
      Focus();
      content_->setKeyRow(RowOf(c.key_row));
    }
    Select(c.selection);
    // Both box commands are offered for favorites and tabs alike, so it is the key handler that
    // must choose row.open_box for "n:a" and row.to_box for "t:1". The new-tab command sits behind
    // the separator, so the search has to go past it.
    delegate_.commands = {"row.open_box", "row.to_box", "-", "row.new_tab"};
    // Cleared after the setup, so that calls caused by focusing, expanding or selecting are not
    // counted against the key.
    delegate_.ClearCalls();
    delegate_.log.clear();
    // The delegate's counter runs on across the cases, so the difference is compared rather than
    // the total.
    const int returned = delegate_.keys_returned();
    EXPECT_EQ(c.handled, content_->handleKey(Key(c.code, c.modifiers).get()));
    EXPECT_EQ(c.calls, delegate_.calls());
    EXPECT_EQ(c.log, delegate_.log);
    EXPECT_EQ(c.key_after,
              HalvexSidebarContent::keyOfItem(ItemAt(content_->keyRow())));
    EXPECT_EQ(c.keys_returned, delegate_.keys_returned() - returned);
  }
}

// Presses 128 codes with 16 modifier combinations, 2048 in all, on one content without resetting
// between them, so each press meets the state left by the earlier ones. The key row may move but
// must stay between 0 and the last row.
TEST_F(SidebarKeysTest, EveryKeyWithEveryModifierKeepsTheRowsAndTheKeyRow) {
  Focus();
  content_->setKeyRow(RowOf("n:a"));
  for (uint16_t code = 0; code < 128; ++code) {
    for (uint64_t modifiers = 0; modifiers < 16; ++modifiers) {
      // Each bit of the counter switches one modifier: 5 is binary 0101, giving Shift and Option.
      // Caps Lock and Fn are set throughout and must make no difference.
      const uint64_t flags = ((modifiers & 1) ? kShift : 0) |
                             ((modifiers & 2) ? kControl : 0) |
                             ((modifiers & 4) ? kOption : 0) |
                             ((modifiers & 8) ? kCommand : 0) | kIgnored;
      content_->handleKey(Key(code, flags).get());
      ASSERT_GE(content_->keyRow(), 0) << code << " " << modifiers;
      ASSERT_LT(content_->keyRow(), outline()->numberOfRows());
    }
  }
  // Runs whatever the presses posted while the content still exists, so that a failure there
  // belongs to this test.
  task_environment_.RunUntilIdle();
}

// Shift-arrows select the range between a fixed anchor and the moving key row. From a, two steps
// down give a, f, b; going back up shrinks the range again instead of starting a new one.
TEST_F(SidebarKeysTest, ShiftExtensionAndAnchors) {
  Focus();
  outline()->expandItem(ItemAt(RowOf("n:f")));
  struct Step {
    uint16_t code;
    uint64_t modifiers;
    std::set<std::string> selected;
    std::string anchor;
  };
  content_->setKeyRow(RowOf("n:a"));
  const Step steps[] = {
      {kVK_DownArrow, kShift, {"n:a", "n:f"}, "n:a"},
      {kVK_DownArrow, kShift, {"n:a", "n:f", "n:b"}, "n:a"},
      {kVK_UpArrow, kShift, {"n:a", "n:f"}, "n:a"},
      {kVK_UpArrow, kShift, {"n:a"}, "n:a"},
      // Across the header the header stays unselected.
      {kVK_UpArrow, kShift, {"n:a"}, "n:a"},
  };
  for (const Step& step : steps) {
    EXPECT_TRUE(content_->handleKey(Key(step.code, step.modifiers).get()));
    EXPECT_EQ(step.selected, Selected());
    EXPECT_EQ(step.anchor, content_->keyAnchor());
  }
  // The key row does move onto the header; it is only the selection that leaves it out.
  EXPECT_EQ("s:lib",
            HalvexSidebarContent::keyOfItem(ItemAt(content_->keyRow())));
  // An emptied selection starts a new anchor at the key row.
  outline()->selectRowIndexes(NSIndexSet(), false);
  content_->setKeyRow(RowOf("t:1"));
  content_->handleKey(Key(kVK_DownArrow, kShift).get());
  EXPECT_EQ((std::set<std::string>{"t:1", "t:2"}), Selected());
  EXPECT_EQ("t:1", content_->keyAnchor());
  // Rows outside the outline select nothing.
  content_->extendSelectionFrom(-1, 2);
  // Row numbers end at numberOfRows minus one, so this tries the first number past the end, as the
  // call before tried the one below 0.
  content_->extendSelectionFrom(0, outline()->numberOfRows());
  EXPECT_EQ((std::set<std::string>{"t:1", "t:2"}), Selected());
}

// No Focus call here, because the first focus would pick the active tab as key row. The first
// press lands on header row 0, which becomes the anchor though it cannot be selected; the second
// spans rows 0 to 1 and selects just "n:a".
TEST_F(SidebarKeysTest, ShiftArrowWithoutAKeyRowSelectsTheRowReached) {
  ASSERT_EQ(-1, content_->keyRow());
  // The first row is a header: nothing is selected, no row is named -1.
  EXPECT_TRUE(content_->handleKey(Key(kVK_DownArrow, kShift).get()));
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(0, content_->keyRow());
  EXPECT_EQ("s:lib", content_->keyAnchor());
  EXPECT_TRUE(content_->handleKey(Key(kVK_DownArrow, kShift).get()));
  EXPECT_EQ((std::set<std::string>{"n:a"}), Selected());
}

TEST_F(SidebarKeysTest, TheRingAnnouncementsAndFocus) {
  EXPECT_FALSE(content_->keyRing());
  // Taking the posted notifications also empties the queue, so what setup posted does not mix with
  // what is checked next.
  mac::TakePostedAccessibilityNotificationsForTesting();
  // Taking the keys picks the active tab and announces it.
  EXPECT_TRUE(content_->takeKeys());
  // The key row is set at once, while the ring appears after the posted task has run.
  EXPECT_EQ("t:2", content_->keyKey());
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(content_->keyRing());
  NSView* ring = content_->keyRing();
  EXPECT_FALSE(ring->isHidden());
  // The last subview is drawn above its siblings, so the ring must be at the back of this list to
  // show over the rows.
  EXPECT_EQ(ring, outline()->subviews().back().get());
  EXPECT_EQ(NSInsetRect(outline()->rectOfRow(RowOf("t:2")), 7, 0.5),
            ring->frame());
  EXPECT_EQ(2, ring->layer()->borderWidth);
  EXPECT_EQ(8, ring->layer()->cornerRadius);
  const NSPoint middle{NSMidX(ring->frame()), NSMidY(ring->frame())};
  // The ring lies over its row, so it must refuse hits or it would swallow clicks meant for the
  // row below.
  EXPECT_EQ(nullptr, ring->hitTest(middle));
  std::vector<mac::PostedAccessibilityNotification> posted =
      mac::TakePostedAccessibilityNotificationsForTesting();
  ASSERT_FALSE(posted.empty());
  // Tab titles here are just "Title ", so the six characters cover the title and leave whatever
  // follows it unchecked.
  EXPECT_EQ(u"Title ", posted.back().announcement.substr(0, 6));
  EXPECT_EQ(NSAccessibilityPriorityHigh, posted.back().priority);
  EXPECT_EQ(outline(), posted.back().element.get());

  // Headers are announced by name, in both languages.
  for (const char* locale : {"en-US", "zh-CN"}) {
    // The content is not rebuilt for the second language, so header names must be looked up when
    // they are announced rather than stored when the content is made.
    test::ScopedUiLocale scoped(locale);
    // The New Tab row comes first because the second pass starts on "s:lib"; in this order both
    // calls really move the key row, giving two announcements per language.
    content_->setKeyRow(RowOf("s:tabs"));
    content_->setKeyRow(RowOf("s:lib"));
    posted.clear();
    for (auto& note : mac::TakePostedAccessibilityNotificationsForTesting()) {
      if (note.name == NSAccessibilityAnnouncementRequestedNotification) {
        posted.push_back(note);
      }
    }
    ASSERT_EQ(2u, posted.size());
    const bool chinese = std::string(locale) == "zh-CN";
    EXPECT_EQ(chinese ? u"新标签页" : u"New Tab", posted[0].announcement);
    EXPECT_EQ(chinese ? u"收藏" : u"Favorites", posted[1].announcement);
  }

  // Losing the keys hides the ring; the key row stays for their return.
  int gone = 0;
  content_->setKeysGone(base::BindRepeating([](int* gone) { ++*gone; }, &gone));
  window_->makeFirstResponder(nullptr);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1, gone);
  EXPECT_TRUE(ring->isHidden());
  Focus();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(ring->isHidden());
  // Tab 2 is active again here, yet the key row stays on the header: focusing picks the active row
  // when there is no key row, and otherwise keeps the one it has.
  EXPECT_EQ("s:lib", content_->keyKey());

  // The ring follows its row through a rebuild, and hides when it goes.
  content_->setKeyRow(RowOf("t:3"));
  // Tab 3 survives but with fewer rows above it, so its row number changes. The ring must find it
  // by key, not by the old number.
  content_->setEntryRows({Row(kShellRowEntry, "z")},
                         {Row(kShellRowTab, "", 3)});
  window_->display();
  content_->placeKeyRing();
  EXPECT_EQ(NSInsetRect(outline()->rectOfRow(RowOf("t:3")), 7, 0.5),
            ring->frame());
  content_->setEntryRows({}, {Row(kShellRowTab, "", 1)});
  content_->placeKeyRing();
  // The row is gone but its key is remembered: keyRow() is -1 while keyKey() still gives "t:3", as
  // checked at the end. Code that needs an actual row must look at keyRow().
  EXPECT_EQ(-1, content_->keyRow());
  EXPECT_TRUE(ring->isHidden());
  // Rows that do not exist change nothing.
  content_->setKeyRow(-1);
  content_->setKeyRow(outline()->numberOfRows());
  EXPECT_EQ("t:3", content_->keyKey());
}

// Plain focus picks the active tab as takeKeys does, but posts no announcement.
TEST_F(SidebarKeysTest, FirstFocusPicksTheActiveRowSilently) {
  mac::TakePostedAccessibilityNotificationsForTesting();
  Focus();
  EXPECT_EQ("t:2", content_->keyKey());
  EXPECT_TRUE(mac::TakePostedAccessibilityNotificationsForTesting().empty());
  // The ring is placed later, not while the outline takes the keys.
  EXPECT_FALSE(content_->keyRing());
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(content_->keyRing());
  // Placing it after the content went does nothing.
  window_->makeFirstResponder(nullptr);
  // Posts a new ring placement, then the content is destroyed before the task runs. The posted
  // task must therefore not count on the content still being there.
  Focus();
  content_->removeFromSuperview();
  content_.reset();
  task_environment_.RunUntilIdle();
}

// A command runs when it is found among the top-level items of the row's menu, so the keyboard
// cannot do what the menu would not offer. If the menu lacks it there is one beep; without a menu
// source there is silence.
TEST_F(SidebarKeysTest, MenuCommandsRunOnlyWhenTheRowsMenuHasThem) {
  Focus();
  const ShellRow row = Row(kShellRowEntry, "a");
  struct Case {
    const char* name;
    bool has_menu;
    std::vector<std::string> commands;
    const char* command;
    std::vector<std::string> log;
    int beeps;
  } cases[] = {
      {"a listed command runs",
       true,
       {"row.rename", "row.open_box"},
       "row.open_box",
       {"run row.open_box arg-row.open_box n:a kind 0"},
       0},
      {"an unlisted command beeps",
       true,
       {"row.rename"},
       "row.open_box",
       {},
       1},
      {"a command only in a submenu beeps", true, {}, "row.deep", {}, 1},
      {"no menu source: nothing",
       false,
       {"row.open_box"},
       "row.open_box",
       {},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also sets the beep count back to zero, so each case can compare it with an absolute number.
    mac::test::ResetAppKitForTesting();
    delegate_.has_menu = c.has_menu;
    delegate_.commands = c.commands;
    delegate_.log.clear();
    content_->runMenuCommandForRow(c.command, &row);
    EXPECT_EQ(c.log, delegate_.log);
    EXPECT_EQ(c.beeps, NSApp->beep_count());
  }
}

TEST_F(SidebarKeysTest, FoldersOpenAndCloseFromTheKeyboard) {
  Focus();
  // The rows are not pushed again in this test, so the item pointer stays usable while the folder
  // opens and closes.
  HalvexSidebarItem* folder = ItemAt(RowOf("n:f"));
  outline()->collapseItem(folder);
  content_->setKeyRow(RowOf("n:f"));
  EXPECT_TRUE(content_->handleKey(Key(kVK_RightArrow, 0).get()));
  EXPECT_TRUE(outline()->isItemExpanded(folder));
  EXPECT_TRUE(content_->handleKey(Key(kVK_LeftArrow, 0).get()));
  EXPECT_FALSE(outline()->isItemExpanded(folder));
  EXPECT_TRUE(content_->handleKey(Key(kVK_Return, 0).get()));
  EXPECT_TRUE(outline()->isItemExpanded(folder));
  EXPECT_TRUE(content_->handleKey(Key(kVK_Space, 0).get()));
  EXPECT_FALSE(outline()->isItemExpanded(folder));
  // Opening and closing is settled within the outline; a click on a folder row by Return or Space
  // must not reach the delegate.
  EXPECT_TRUE(delegate_.calls().empty());
}

// The cell editing `key`'s title; null when none does.
HalvexSidebarCell* EditingCell(HalvexSidebarOutline* outline, NSInteger row) {
  // The false asks the outline not to create a missing view, so a row that was never displayed
  // gives null, and the cast passes null on.
  auto* cell =
      dynamic_cast<HalvexSidebarCell*>(outline->viewAtColumn(0, row, false));
  return cell && cell->editing() ? cell : nullptr;
}

// Follows one rename from request to result: the start is posted, the typed text replaces the old
// title, and the end is posted after Return or Escape. Text is trimmed first, so "  Fresh \n"
// sends "Fresh"; a result that is empty or equal to the old title sends nothing. Length is not
// cut, and "%@" must come through as plain text.
TEST_F(SidebarKeysTest, RenameStates) {
  struct Case {
    const char* name;
    std::string id;
    std::u16string typed;
    bool cancel;
    bool starts;
    std::vector<std::string> calls;
  } cases[] = {
      {"a new title", "a", u"Fresh", false, true, {"RenameRow(n:a, Fresh)"}},
      {"trimmed", "d", u"  Fresh \n", false, true, {"RenameRow(n:d, Fresh)"}},
      {"a folder", "f", u"Stack", false, true, {"RenameRow(n:f, Stack)"}},
      {"cancelled", "a", u"Fresh", true, true, {}},
      {"spaces only", "a", u"   ", false, true, {}},
      {"newlines only", "a", u"\n\n", false, true, {}},
      {"the same title", "a", u"Title a", false, true, {}},
      {"100k units",
       "a",
       std::u16string(100000, u'x'),
       false,
       true,
       {"RenameRow(n:a, " + std::string(100000, 'x') + ")"}},
      {"lone surrogates",
       "a",
       u"\xDFFF\xD800%@",
       false,
       true,
       {"RenameRow(n:a, " + base::UTF16ToUTF8(u"\xDFFF\xD800%@") + ")"}},
      {"an unknown id", "zz", u"", false, false, {}},
      {"an id only a tab row has", "t", u"", false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    // A tab row among the favorites whose entry id is "t".
    std::vector<ShellRow> entries = content_->entryRows();
    entries.push_back(Row(kShellRowTab, "", 9));
    // Set afterwards because Row leaves entry_id empty for tabs. The rename lookup must go by kind
    // as well as id and refuse this row.
    entries.back().entry_id = "t";
    content_->setEntryRows(entries, content_->tabRows());
    window_->display();
    delegate_.ClearCalls();
    content_->beginRenameEntry(c.id);
    // The start is posted.
    EXPECT_FALSE(content_->renaming());
    task_environment_.RunUntilIdle();
    EXPECT_EQ(c.starts, content_->renaming());
    // For refused ids there is no editor to type into, so the rest of the case does not apply.
    if (!c.starts) {
      EXPECT_TRUE(delegate_.calls().empty());
      continue;
    }
    EXPECT_EQ(c.id, content_->renamingEntry());
    HalvexSidebarCell* cell = EditingCell(outline(), RowOf("n:" + c.id));
    ASSERT_TRUE(cell);
    // A second rename while editing is ignored.
    content_->beginRenameEntry("d");
    task_environment_.RunUntilIdle();
    EXPECT_EQ(c.id, content_->renamingEntry());
    // A text field is edited through a shared text view that becomes first responder, so the
    // editor is found on the window and not in the cell.
    NSTextView* editor = dynamic_cast<NSTextView*>(window_->firstResponder());
    ASSERT_TRUE(editor);
    // Replaces the whole title, because editing starts with all of it selected: typing "Fresh"
    // over "Title a" yields "Fresh".
    editor->insertText(c.typed);
    generator_.PressKey(c.cancel ? kVK_Escape : kVK_Return);
    // Ended on the next turn.
    EXPECT_TRUE(content_->renaming());
    task_environment_.RunUntilIdle();
    EXPECT_FALSE(content_->renaming());
    EXPECT_EQ(c.calls, delegate_.calls());
  }
}

// Renaming needs a visible row, so folders around the entry are opened from the outside in. While
// the edit lasts, pushed rows are held back, since rebuilding would take the cell away from under
// the editor; they are applied once the rename has ended.
TEST_F(SidebarKeysTest, RenamingOpensClosedFoldersAndHoldsRowsBack) {
  content_->setEntryRows(
      {Folder("outer", {Folder("inner", {Row(kShellRowEntry, "deep")})}),
       Row(kShellRowEntry, "a")},
      {});
  window_->display();
  outline()->collapseItem(ItemAt(RowOf("n:outer")));
  ASSERT_EQ(-1, RowOf("n:deep"));
  content_->beginRenameEntry("deep");
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(content_->renaming());
  // Both levels must be open: with either one closed "deep" has no row. The set holds plain entry
  // ids without the "n:" prefix.
  EXPECT_TRUE(content_->openFolders().count("outer"));
  EXPECT_TRUE(content_->openFolders().count("inner"));
  ASSERT_TRUE(EditingCell(outline(), RowOf("n:deep")));
  window_->display();

  // Rows pushed meanwhile, even one removing the edited row, wait.
  content_->setEntryRows({Row(kShellRowEntry, "b")}, {});
  EXPECT_NE(-1, RowOf("n:deep"));
  EXPECT_EQ(-1, RowOf("n:b"));
  EXPECT_TRUE(content_->keepsPanelOut());
  generator_.Type(u"X");
  generator_.PressKey(kVK_Return);
  task_environment_.RunUntilIdle();
  // The rename is still reported for "deep" although the rows that replace it no longer contain
  // that entry.
  EXPECT_EQ(-1, RowOf("n:deep"));
  EXPECT_NE(-1, RowOf("n:b"));
  EXPECT_EQ((std::vector<std::string>{"RenameRow(n:deep, X)"}),
            delegate_.calls());
  EXPECT_EQ(RowOf("n:b"), content_->indexOfRow(&content_->entryRows()[0]));
  ShellRow missing = Row(kShellRowEntry, "deep");
  EXPECT_EQ(-1, content_->indexOfRow(&missing));
  EXPECT_EQ(-1, content_->indexOfRow(nullptr));
}

// Return has been pressed but the rename is reported on the next turn, and by then the delegate is
// detached and the content gone. The pending task must end quietly instead of sending "Gone".
TEST_F(SidebarKeysTest, TheContentGoingBetweenFinishAndEndSendsNothing) {
  content_->beginRenameEntry("a");
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(content_->renaming());
  generator_.Type(u"Gone");
  generator_.PressKey(kVK_Return);
  // The end is posted; the content goes first.
  content_->detachDelegate();
  content_->removeFromSuperview();
  content_.reset();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(delegate_.calls().empty());
}

// Checks the editor's layout, texts, keys and ways of closing in both languages. The content is
// made anew under each language, so the first editor of a pass starts from no popover at all.
TEST_F(SidebarKeysTest, TheFavoriteEditor) {
  for (const char* locale : {"en-US", "zh-CN"}) {
    SCOPED_TRACE(locale);
    test::ScopedUiLocale scoped(locale);
    const bool chinese = std::string(locale) == "zh-CN";
    Make();
    // Not for folders, tabs or rows without a cell.
    content_->showEntryEditor("f");
    content_->showEditorForItem(ItemAt(RowOf("t:1")));
    content_->showEditorForItem(ItemAt(RowOf("s:lib")));
    content_->showEditorForItem(nullptr);
    // Null until an editor has been opened. After closing it is still returned, merely not shown,
    // which is why the later checks can ask it for isShown() directly.
    EXPECT_FALSE(content_->editPopover());
    content_->showEntryEditor("a");
    NSPopover* popover = content_->editPopover();
    ASSERT_TRUE(popover && popover->isShown());
    EXPECT_EQ(NSPopoverBehavior::kTransient, popover->behavior());
    EXPECT_EQ((NSSize{300, 132}), popover->contentSize());
    EXPECT_EQ(NSMaxXEdge, popover->preferredEdge());
    EXPECT_TRUE(content_->keepsPanelOut());
    NSView* view = popover->contentViewController()->view();
    // The views are told apart by position, so the order label, name, address, Cancel, Save is
    // part of what is checked. The frames fit the 300 wide popover with margins of 14: 300 - 28 =
    // 272 for the fields, and Save ends at 212 + 74 = 286.
    ASSERT_EQ(5u, view->subviews().size());
    auto* label = dynamic_cast<NSTextField*>(view->subviews()[0].get());
    auto* name = dynamic_cast<NSTextField*>(view->subviews()[1].get());
    auto* address = dynamic_cast<NSTextField*>(view->subviews()[2].get());
    auto* cancel = dynamic_cast<NSButton*>(view->subviews()[3].get());
    auto* save = dynamic_cast<NSButton*>(view->subviews()[4].get());
    ASSERT_TRUE(label && name && address && cancel && save);
    EXPECT_EQ(chinese ? u"编辑收藏" : u"Edit Favorite", label->stringValue());
    EXPECT_EQ(NSMakeRect(14, 12, 272, 18), label->frame());
    EXPECT_EQ(u"Title a", name->stringValue());
    EXPECT_EQ(chinese ? u"名称" : u"Name", name->placeholderString());
    EXPECT_EQ(NSMakeRect(14, 36, 272, 24), name->frame());
    EXPECT_EQ(u"https://a.example/", address->stringValue());
    EXPECT_EQ(chinese ? u"网址" : u"Address", address->placeholderString());
    EXPECT_EQ(NSMakeRect(14, 66, 272, 24), address->frame());
    EXPECT_EQ(chinese ? u"取消" : u"Cancel", cancel->title());
    // Escape and Return are tied to the buttons as key equivalents, so they work while the focus
    // is in a text field.
    EXPECT_EQ(u"\x1b", cancel->keyEquivalent());
    EXPECT_EQ(NSMakeRect(132, 98, 74, 24), cancel->frame());
    EXPECT_EQ(chinese ? u"保存" : u"Save", save->title());
    EXPECT_EQ(u"\r", save->keyEquivalent());
    EXPECT_EQ(NSMakeRect(212, 98, 74, 24), save->frame());
    // The name field has the focus on opening, so the typing below goes there.
    EXPECT_EQ(name->currentEditor(),
              popover->contentWindow()->firstResponder());

    // The texts go as typed; Return saves.
    delegate_.ClearCalls();
    // The old name is selected as a whole and so replaced. Unlike a rename, the editor does not
    // trim: the spaces on both sides arrive, hence the two spaces after the comma in the expected
    // call.
    generator_.Type(u" Spaced ");
    generator_.PressKey(kVK_Return);
    EXPECT_FALSE(popover->isShown());
    EXPECT_EQ((std::vector<std::string>{
                  "EditEntry(n:a,  Spaced , https://a.example/)"}),
              delegate_.calls());
    EXPECT_FALSE(content_->keepsPanelOut());

    // Escape and clicks elsewhere close it without saving; a second editor
    // closes the first.
    content_->showEntryEditor("a");
    generator_.PressKey(kVK_Escape);
    EXPECT_FALSE(content_->editPopover()->isShown());
    content_->showEntryEditor("a");
    // Held weakly because the first popover may already be destroyed when the second opens; gone
    // and closed are equally good.
    mac::Weak<NSPopover> first(content_->editPopover());
    content_->showEntryEditor("d");
    EXPECT_TRUE(!first.get() || !first.get()->isShown());
    generator_.ClickView(content_->pinButton());
    EXPECT_FALSE(content_->editPopover()->isShown());
    // Counts just the EditEntry calls since the clearing above, so a call caused by clicking the
    // pin button does not matter. The one counted is the save by Return.
    EXPECT_EQ(1,
              std::count_if(delegate_.calls().begin(), delegate_.calls().end(),
                            [](const std::string& call) {
                              return call.starts_with("EditEntry");
                            }));
  }
}

TEST_F(SidebarKeysTest, TheEditorOutlivesItsRowAndItsContent) {
  content_->showEntryEditor("a");
  NSPopover* popover = content_->editPopover();
  // The editor keeps its own copy of the row. Pushing rows without that entry neither closes it
  // nor changes what Save sends.
  ASSERT_TRUE(popover && popover->isShown());
  // The row goes: Save still sends the copy it was opened with.
  content_->setEntryRows({}, {});
  generator_.PressKey(kVK_Return);
  EXPECT_EQ(
      (std::vector<std::string>{"EditEntry(n:a, Title a, https://a.example/)"}),
      delegate_.calls());
  // The content goes with the editor open: it closes, nothing is sent.
  Push();
  content_->showEntryEditor("d");
  mac::Weak<NSPopover> weak(content_->editPopover());
  delegate_.ClearCalls();
  content_->detachDelegate();
  content_->removeFromSuperview();
  content_.reset();
  EXPECT_TRUE(!weak.get() || !weak.get()->isShown());
  // Would save if the editor were still taking keys; with the content gone it must do nothing.
  generator_.PressKey(kVK_Return);
  EXPECT_TRUE(delegate_.calls().empty());
}

// The rename half of the rule; the editor half is checked in TheFavoriteEditor.
TEST_F(SidebarKeysTest, KeepsThePanelOutWhileRenamingOrEditing) {
  EXPECT_FALSE(content_->keepsPanelOut());
  content_->beginRenameEntry("a");
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(content_->renaming());
  window_->makeFirstResponder(nullptr);
  // Focus has left the edited title, but no posted task has run since. The panel must stay out
  // until the rename has really ended, not just until the focus moves.
  EXPECT_TRUE(content_->keepsPanelOut());
}

}  // namespace
}  // namespace halvex
