/*
 * Exercises the sidebar's content view inside a test window by handing it row lists and reading
 * back the outline's rows, cells, selection and scroll offset. The fixture builds the view over a
 * fake delegate that records calls as strings, and Push() sets the rows and then displays the
 * window, so the views can be inspected at once. Rows are found by key, such as "t:4" for tab 4
 * and "n:e" for entry "e", because their positions shift with folders and sections. The table
 * tests call Make() per case for a fresh view, while the delegate and the event generator are
 * shared by the whole test. Time is mocked, so flashes, restore deadlines and posted tasks move on
 * when a test advances or runs the task environment.
 */
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/test/fake_hosted_line_delegates.h"
#include "halvex/browser/ui/mac/test/fake_shell_sidebar_delegate.h"
#include "mac/appkit/ns_window.h"
#include "mac/quartz/ca_layer.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

ShellRow Tab(int id, bool active = false) {
  ShellRow row;
  row.kind = kShellRowTab;
  row.tab_id = id;
  row.title = u"Tab " + base::NumberToString16(id);
  row.url = u"https://t" + base::NumberToString16(id) + u".example/";
  row.active = active;
  return row;
}

// A `tab_id` of 0 gives a favorite with no tab: its cell is drawn in the secondary colour and its
// close button stays hidden even under the pointer.
ShellRow Entry(const std::string& id, int tab_id = 0, bool active = false) {
  ShellRow row;
  row.kind = kShellRowEntry;
  row.entry_id = id;
  row.tab_id = tab_id;
  row.title = u"Entry " + base::UTF8ToUTF16(id);
  row.url = u"https://" + base::UTF8ToUTF16(id) + u".example/";
  row.active = active;
  return row;
}

// Takes the children by value and moves them in. A child may itself be a folder, which BadInput
// uses to nest a hundred of them.
ShellRow Folder(const std::string& id, std::vector<ShellRow> children) {
  ShellRow row;
  row.kind = kShellRowFolder;
  row.entry_id = id;
  row.title = u"Folder " + base::UTF8ToUTF16(id);
  row.children = std::move(children);
  return row;
}

// Ids run from 1 to `count`, so an `active` of 0 matches no row and gives a list without an active
// tab.
std::vector<ShellRow> Tabs(int count, int active) {
  std::vector<ShellRow> tabs;
  for (int id = 1; id <= count; ++id) {
    tabs.push_back(Tab(id, id == active));
  }
  return tabs;
}

// A bitmap with real pixels. Cells recognises it by its RGBA data and so tells a supplied favicon
// from the drawn fallbacks.
gfx::Image Pixel() {
  return gfx::Image::CreateFromRGBA(1, 1, {255, 0, 0, 255});
}

class SidebarContentTest : public testing::Test {
 protected:
  void SetUp() override {
    // AppKit's test state is shared by the process, so it is reset before the window is made and
    // again in TearDown once the fixture has let go of its views.
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 300, 600));
    // AppKit sends key events to the key window, and the Escape tests depend on that.
    window_->makeKeyAndOrderFront(nullptr);
    Make();
  }
  void TearDown() override {
    // The content is released before its window, and both before AppKit is reset.
    content_.reset();
    window_.reset();
    mac::test::ResetAppKitForTesting();
  }
  // Replaces the content with a new one, so reload counters, remembered folders, selection and
  // scroll offset start over. The delegate is kept along with its recorded calls; a test that
  // compares them after Make() has to clear them first.
  void Make() {
    if (content_) {
      // The window's view tree holds its own reference. Without this step the old view would stay
      // in the window next to the new one.
      content_->removeFromSuperview();
    }
    content_ = mac::Make<HalvexSidebarContent>(&delegate_);
    // The frames expected in Layout and GeometryTable are worked out from this width of 280, and
    // the default list height of 523 from the 600.
    content_->setFrame(NSMakeRect(0, 0, 280, 600));
    window_->contentView()->addSubview(content_.get());
    // Forces layout and drawing now, so that row views exist before a test asks for them.
    window_->display();
  }
  HalvexSidebarOutline* outline() const { return content_->outline(); }
  // Favorites come first and open tabs second. Both lists are passed in full each time; the
  // content itself works out what changed.
  void Push(const std::vector<ShellRow>& entries,
            const std::vector<ShellRow>& tabs) {
    content_->setEntryRows(entries, tabs);
    window_->display();
  }
  // The cast is unchecked, so `row` must be a row the outline currently has.
  HalvexSidebarItem* ItemAt(NSInteger row) const {
    return static_cast<HalvexSidebarItem*>(outline()->itemAtRow(row));
  }
  // The outline row of the row with `key`; -1 when it is not shown.
  NSInteger RowOf(const std::string& key) const {
    // The outline counts the children of expanded folders alone, so an entry inside a closed
    // folder is not found and gives -1.
    for (NSInteger row = 0; row < outline()->numberOfRows(); ++row) {
      // Sections are tested first because they are not pushed rows and must not be matched by key.
      // With duplicate keys the topmost row wins.
      if (!ItemAt(row)->isSection() &&
          HalvexSidebarContent::rowKey(ItemAt(row)->row()) == key) {
        return row;
      }
    }
    return -1;
  }
  // The key must be shown: a missing one would pass -1 on to the outline.
  HalvexSidebarItem* ItemOf(const std::string& key) const {
    return ItemAt(RowOf(key));
  }
  // The last argument asks the outline to make the view if needed, so this also works for rows
  // scrolled out of sight. The result is null when the view is of another class.
  HalvexSidebarCell* CellOf(const std::string& key) const {
    return dynamic_cast<HalvexSidebarCell*>(
        outline()->viewAtColumn(0, RowOf(key), true));
  }
  // Sets the selection directly, without the rules that clicks go through: the current tab is not
  // added. The keys must be shown, and of two rows with the same key the upper one alone is
  // picked.
  void Select(const std::set<std::string>& keys) {
    NSMutableIndexSet rows;
    for (const std::string& key : keys) {
      rows.addIndex(RowOf(key));
    }
    // False means not extending, so the given rows replace the previous selection.
    outline()->selectRowIndexes(rows, false);
  }
  // Keeps the order in which the content reports its rows; the tests compare whole vectors, so
  // that order counts too.
  std::vector<std::string> SelectedKeys() const {
    std::vector<std::string> keys;
    for (const ShellRow& row : content_->selectedRows()) {
      keys.push_back(HalvexSidebarContent::rowKey(row));
    }
    return keys;
  }
  // The scroll position is the origin of the clip view's bounds: 0 at the top, growing as the list
  // scrolls down.
  double Offset() const {
    return content_->scrollView()->contentView()->bounds().origin.y;
  }
  void ScrollTo(double offset) {
    content_->scrollListTo(offset);
    // Rows that have just come into view get their cells here, which matters to tests that count
    // cells.
    window_->display();
  }
  // Shown rows that are not sections.
  int ShownRows() const {
    // Counts rows that have a row view at the moment, not the rows in the list: with 10000 tabs it
    // stays below 20.
    int count = 0;
    outline()->enumerateAvailableRowViewsUsingBlock(
        [&](NSTableRowView*, NSInteger row) {
          // The comparison adds 1 for a row and 0 for a section.
          count += !ItemAt(row)->isSection();
        });
    return count;
  }
  // Clicks at `fraction` of the row's width and half its height. The point must be on screen, as
  // nothing here scrolls to it. ClickTable uses 0.3 and 0.8 to hit the two halves of a split row.
  void Click(NSInteger row, uint64_t modifiers, double fraction = 0.5) {
    const NSRect rect = outline()->rectOfRow(row);
    // A null view converts to window coordinates, which the next step turns into the screen
    // coordinates the generator takes.
    const NSPoint in_window = outline()->convertPointToView(
        {NSMinX(rect) + NSWidth(rect) * fraction, NSMidY(rect)}, nullptr);
    generator_.MoveTo(window_->convertPointToScreen(in_window));
    generator_.PressLeft(modifiers);
    generator_.ReleaseLeft();
    generator_.Run();
  }

  // Declared ahead of the other members, so it is initialised before `generator_` takes its
  // address and destroyed after the views that may still have timers.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  test::ScopedUiLocale locale_{"en-US"};
  // The content keeps a plain pointer to this. Members are destroyed in reverse order, so
  // declaring it before `content_` lets it outlive the fixture's reference to the view.
  FakeShellSidebarDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexSidebarContent> content_;
};

// Changes one field at a time and expects inequality. Pushes of equal rows dress no cells, so a
// field left out of the comparison would let a change to it go undrawn. A new field of ShellRow
// needs a line here.
TEST(ShellRowTest, EqualityLooksAtEveryFieldAndTheChildren) {
  // The base needs two children, since the last changes reach into children[0] and children[1].
  const ShellRow base = Folder("f", {Entry("a", 3), Tab(4)});
  const std::vector<std::function<void(ShellRow&)>> changes = {
      [](ShellRow& r) { r.kind = kShellRowEntry; },
      [](ShellRow& r) { r.title += u"x"; },
      [](ShellRow& r) { r.entry_id += "x"; },
      [](ShellRow& r) { r.tab_id = 9; },
      [](ShellRow& r) { r.url += u"x"; },
      [](ShellRow& r) { r.active = true; },
      [](ShellRow& r) { r.diverged = true; },
      [](ShellRow& r) { r.audible = true; },
      [](ShellRow& r) { r.muted = true; },
      [](ShellRow& r) { r.media = true; },
      [](ShellRow& r) { r.picture_in_picture = true; },
      [](ShellRow& r) { r.capturing_video = true; },
      [](ShellRow& r) { r.capturing_audio = true; },
      [](ShellRow& r) { r.shared = true; },
      [](ShellRow& r) { r.split_tab_id = 2; },
      [](ShellRow& r) { r.split_title = u"x"; },
      [](ShellRow& r) { r.split_url = u"x"; },
      [](ShellRow& r) { r.children.pop_back(); },
      [](ShellRow& r) { r.children[0].muted = true; },
      [](ShellRow& r) { r.children[1].children.push_back(Tab(5)); },
  };
  EXPECT_TRUE(base == ShellRow(base));
  for (size_t i = 0; i < changes.size(); ++i) {
    // A new copy per change, so that one difference cannot hide another.
    ShellRow changed = base;
    changes[i](changed);
    EXPECT_FALSE(base == changed) << i;
    // Compared the other way round as well, to show that the result does not depend on which side
    // was changed.
    EXPECT_FALSE(changed == base) << i;
  }
}

// Starts each case from the same rows, selection and offset, applies one change and measures its
// cost. A change of the row structure reloads the outline; a new title or favicon dresses cells in
// place.
TEST_F(SidebarContentTest, PushSequences) {
  // No row in the folder is active, so it stays closed and hides e1 and e2. The "title of a hidden
  // row" case needs that: a changed title there dresses nothing.
  const std::vector<ShellRow> entries = {
      Folder("f", {Entry("e1"), Entry("e2")}), Entry("e3")};
  // Thirty tabs do not fit in 523 points, so the list can scroll to 200 and rows exist both on and
  // off screen.
  const std::vector<ShellRow> tabs = Tabs(30, 1);
  struct Case {
    const char* name;
    // Receives the content, then copies of the favorites and the tabs. It may act on the content
    // directly or edit the copies, which are pushed afterwards.
    std::function<void(HalvexSidebarContent*,
                       std::vector<ShellRow>*,
                       std::vector<ShellRow>*)>
        change;
    // Whether the outline was reloaded at least once by the change or the push after it.
    bool reload;
    // Cells dressed again; -1: every shown row; -2: those and the rows
    // scrolled into view after.
    int cells;
    std::vector<std::string> selected;
    bool folder_open;
    double offset;
  } cases[] = {
      {"equal",
       [](auto*, auto*, auto*) {},
       false,
       0,
       {"t:3", "t:4"},
       false,
       200},
      {"same favicons",
       [](HalvexSidebarContent* c, auto*, auto*) { c->setFavicons({}); },
       false,
       0,
       {"t:3", "t:4"},
       false,
       200},
      {"favicons",
       [](HalvexSidebarContent* c, auto*, auto*) {
         // One favicon is new, for tab 2, yet the expected cost is each shown row dressed again: a
         // changed set of favicons is not traced to single rows.
         c->setFavicons({{"t:2", Pixel()}});
       },
       false,
       -1,
       {"t:3", "t:4"},
       false,
       200},
      {"title",
       [](auto*, auto*, std::vector<ShellRow>* t) { (*t)[4].title = u"New"; },
       false,
       1,
       {"t:3", "t:4"},
       false,
       200},
      {"title of a hidden row",
       [](auto*, std::vector<ShellRow>* e, auto*) {
         (*e)[0].children[1].title = u"New";
       },
       false,
       0,
       {"t:3", "t:4"},
       false,
       200},
      {"tab added",
       [](auto*, auto*, std::vector<ShellRow>* t) { t->push_back(Tab(31)); },
       true,
       -1,
       {"t:3", "t:4"},
       false,
       200},
      {"tab closed",
       [](auto*, auto*, std::vector<ShellRow>* t) { t->erase(t->begin() + 3); },
       true,
       -1,
       {"t:3"},
       false,
       200},
      // The active row moves into the folder, which opens and is revealed.
      {"folder active",
       [](auto*, std::vector<ShellRow>* e, std::vector<ShellRow>* t) {
         (*e)[0].children[0].active = true;
         (*e)[0].children[0].tab_id = 1;
       },
       true,
       -2,
       {"t:3", "t:4"},
       true,
       74},
      {"collapse",
       [](HalvexSidebarContent* c, auto*, auto*) {
         // The rows pushed afterwards are equal, so the reload counted in this case comes from the
         // collapse itself.
         c->setLibraryCollapsed(true, false);
       },
       true,
       -1,
       {"t:3", "t:4"},
       false,
       200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    Push(entries, tabs);
    Select({"t:3", "t:4"});
    ScrollTo(200);
    // Read after selecting and scrolling, so the cells dressed by that preparation do not count
    // towards the case.
    const int64_t reloads = content_->reloads();
    const int64_t cells = content_->cellsConfigured();
    std::vector<ShellRow> e = entries;
    std::vector<ShellRow> t = tabs;
    c.change(content_.get(), &e, &t);
    Push(e, t);
    EXPECT_EQ(c.reload, content_->reloads() != reloads);
    const int64_t dressed = content_->cellsConfigured() - cells;
    if (c.cells == -2) {
      // Cells are dressed before and after the jump to the revealed row, so the total exceeds what
      // is shown at the end. The exact number is left open.
      EXPECT_GT(dressed, ShownRows());
    } else if (c.cells == -1) {
      EXPECT_EQ(ShownRows(), dressed);
      // Keeps the comparison above from passing on an empty list, where 0 would equal 0.
      EXPECT_GT(dressed, 10);
    } else {
      EXPECT_EQ(c.cells, dressed);
    }
    // The selection follows keys across a reload. In "tab closed" the erased element at index 3 is
    // tab 4, so t:3 alone remains.
    EXPECT_EQ(c.selected, SelectedKeys());
    // An assertion that stops the test, because the loop below goes through this pointer.
    ASSERT_NE(nullptr, content_->librarySection());
    bool open = false;
    for (const auto& item : content_->librarySection()->children()) {
      if (item->row().entry_id == "f") {
        open = outline()->isItemExpanded(item.get());
      }
    }
    EXPECT_EQ(c.folder_open, open);
    // The offset survives reloads. The one case that moves it reveals e1 inside the folder: 37
    // points for the header and 37 for the folder's own row put its top at 74.
    EXPECT_EQ(c.offset, Offset());
    // The rows are the ones pushed.
    EXPECT_EQ(e, content_->entryRows());
    EXPECT_EQ(t, content_->tabRows());
    // Root always has the two sections.
    EXPECT_EQ(2,
              content_->outlineViewNumberOfChildrenOfItem(outline(), nullptr));
  }
}

// Moving the active mark between two tabs must not reload the outline. The list of five fits on
// screen, so no scrolling interferes.
TEST_F(SidebarContentTest, InPlaceUpdatesTheCurrentMark) {
  Push({}, Tabs(5, 1));
  // Taken without making views, so these are the ones on screen. The pointers are kept across the
  // next push to show that the same views are reused.
  auto* first = dynamic_cast<HalvexSidebarRowView*>(
      outline()->rowViewAtRow(RowOf("t:1"), false));
  auto* third = dynamic_cast<HalvexSidebarRowView*>(
      outline()->rowViewAtRow(RowOf("t:3"), false));
  ASSERT_TRUE(first && third);
  EXPECT_TRUE(first->current());
  EXPECT_FALSE(third->current());
  const int64_t reloads = content_->reloads();
  Push({}, Tabs(5, 3));
  EXPECT_EQ(reloads, content_->reloads());
  // The same row views, marked anew.
  EXPECT_EQ(first, outline()->rowViewAtRow(RowOf("t:1"), false));
  EXPECT_FALSE(first->current());
  EXPECT_TRUE(third->current());
}

// Checks who decides whether a folder is open after a reload: a folder the user closed stays
// closed even with the active row inside, one the user opened stays open, and an untouched one
// follows the active row.
TEST_F(SidebarContentTest, FolderExpansion) {
  struct Case {
    const char* name;
    bool active_inside;
    // What the user did to the folder first: 0 nothing, 1 opened it, -1
    // closed it.
    int user;
    bool open_after_reload;
  } cases[] = {
      {"untouched, no active row", false, 0, false},
      {"untouched, active row opens it", true, 0, true},
      {"user closed it, active row inside", true, -1, false},
      {"user opened it", false, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    // Tab 1 is active either inside the folder or in the tab list below, so each case has exactly
    // one active row.
    const std::vector<ShellRow> entries = {
        Folder("f", {Entry("a", c.active_inside ? 1 : 0, c.active_inside)})};
    Push(entries, {Tab(1, !c.active_inside)});
    // Expansion by the content itself is not remembered.
    EXPECT_TRUE(content_->openFolders().empty());
    HalvexSidebarItem* folder = ItemOf("n:f");
    if (c.user > 0) {
      // Expanding through the outline stands for the user's action and is recorded under the bare
      // folder id "f", without the "n:" of its row key.
      outline()->expandItem(folder);
      EXPECT_EQ(std::set<std::string>{"f"}, content_->openFolders());
    } else if (c.user < 0) {
      // The case that closes the folder has the active row inside, so the first push has opened it
      // and there is something to collapse.
      outline()->collapseItem(folder);
      EXPECT_EQ(std::set<std::string>{"f"}, content_->closedFolders());
    }
    // A tab added: a full reload.
    Push(entries, {Tab(1, !c.active_inside), Tab(2)});
    EXPECT_EQ(c.open_after_reload, outline()->isItemExpanded(ItemOf("n:f")));
    // The child has a row exactly while its folder is open, so this confirms the state from the
    // rows as well.
    EXPECT_EQ(c.open_after_reload, RowOf("n:a") >= 0);
  }
}

// A reveal request for a row inside a closed folder is kept until the row can be shown, then
// scrolls and flashes once and is forgotten.
TEST_F(SidebarContentTest, RevealWaitsForTheRowAndFlashesOnce) {
  const std::vector<ShellRow> entries = {Folder("f", {Entry("a")}), Entry("b")};
  Push(entries, Tabs(3, 1));
  content_->revealEntry("a");
  EXPECT_EQ("a", content_->revealedEntry());
  outline()->expandItem(ItemOf("n:f"));
  // Shown now, but only the next full display tries again.
  EXPECT_EQ("a", content_->revealedEntry());
  // One more tab than before makes this a full reload, and that is when the pending request is
  // tried again.
  Push(entries, Tabs(4, 1));
  EXPECT_EQ("", content_->revealedEntry());
  HalvexSidebarRowView* view = dynamic_cast<HalvexSidebarRowView*>(
      outline()->rowViewAtRow(RowOf("n:a"), false));
  ASSERT_TRUE(view && view->layer());
  // The flash is an extra sublayer of the row view. It must be gone once the mocked clock has
  // moved 1.6 seconds.
  EXPECT_EQ(1u, view->layer()->sublayers().size());
  task_environment_.FastForwardBy(base::Seconds(1.6));
  EXPECT_TRUE(view->layer()->sublayers().empty());
  // Another push does not flash it again.
  Push(entries, Tabs(5, 1));
  // Fetched again because the reload may have given the row another view.
  view = dynamic_cast<HalvexSidebarRowView*>(
      outline()->rowViewAtRow(RowOf("n:a"), false));
  // A view without a layer cannot carry a flash, so that passes too.
  EXPECT_TRUE(!view->layer() || view->layer()->sublayers().empty());

  // A shown row is revealed at once; an unknown one waits.
  content_->revealEntry("b");
  EXPECT_EQ("", content_->revealedEntry());
  content_->revealEntry("nowhere");
  EXPECT_EQ("nowhere", content_->revealedEntry());
}

// The list scrolls to the active row when another row becomes active, and otherwise stays where
// the user left it.
TEST_F(SidebarContentTest, TheActiveRowIsRevealedWhenItChanges) {
  Push({}, Tabs(40, 1));
  EXPECT_EQ(0, Offset());
  Push({}, Tabs(40, 35));
  const NSRect row = outline()->rectOfRow(RowOf("t:35"));
  // The scroll goes just far enough: the row's lower edge meets the lower edge of the visible
  // area, so the offset is that edge less the visible height.
  EXPECT_EQ(
      NSMaxY(row) - content_->scrollView()->contentView()->bounds().size.height,
      Offset());
  // The user scrolls; pushes that keep the active row leave it alone.
  ScrollTo(100);
  std::vector<ShellRow> tabs = Tabs(40, 35);
  // Index 3 is tab 4. A new title is an update in place, while the tab added below forces a
  // reload; neither may move the list.
  tabs[3].title = u"Renamed";
  Push({}, tabs);
  EXPECT_EQ(100, Offset());
  tabs.push_back(Tab(41));
  Push({}, tabs);
  EXPECT_EQ(100, Offset());
}

// The steps run on one list without a reset, so each starts from the selection and anchor left by
// the one before. The fake delegate pushes no rows back, so tab 2 stays the current tab
// throughout, even after a plain click on another.
TEST_F(SidebarContentTest, SelectionByClicks) {
  Push({}, Tabs(6, 2));
  content_->setHoveredRow(-1);
  struct Step {
    const char* name;
    int tab;  // 0: the favorites header
    uint64_t modifiers;
    std::vector<std::string> selected;
  } steps[] = {
      {"plain never selects", 4, 0, {}},
      {"command adds the row and the current tab",
       4,
       NSEventModifierFlagCommand,
       {"t:2", "t:4"}},
      {"command adds another",
       6,
       NSEventModifierFlagCommand,
       {"t:2", "t:4", "t:6"}},
      {"shift replaces with the range from the anchor",
       5,
       NSEventModifierFlagShift,
       {"t:2", "t:5", "t:6"}},
      {"command shift adds the range",
       3,
       NSEventModifierFlagCommand | NSEventModifierFlagShift,
       {"t:2", "t:3", "t:4", "t:5", "t:6"}},
      {"headers never join",
       0,
       NSEventModifierFlagCommand,
       {"t:2", "t:3", "t:4", "t:5", "t:6"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Tab 0 stands for outline row 0, the favorites header.
    Click(s.tab ? RowOf("t:" + base::NumberToString(s.tab)) : 0, s.modifiers);
    // Worked through: Command on 4 brings in current tab 2; Command on 6 adds it and moves the
    // anchor there. Shift on 5 then replaces the selection with 5 to 6 and drops 4, while the
    // current tab stays. Command and Shift on 3 fill the gap, giving 2 to 6.
    EXPECT_EQ(s.selected, SelectedKeys());
  }
  // The marks join neighbours.
  auto marks = [this](int tab) {
    auto* view = dynamic_cast<HalvexSidebarRowView*>(outline()->rowViewAtRow(
        RowOf("t:" + base::NumberToString(tab)), false));
    // In order: the row itself, its upper and its lower neighbour. The neighbours count only for a
    // marked row: tab 1 sits right above the marked tab 2 and still reports false for all three.
    return std::vector<bool>{view->marked(), view->markedAbove(),
                             view->markedBelow()};
  };
  EXPECT_EQ((std::vector<bool>{false, false, false}), marks(1));
  EXPECT_EQ((std::vector<bool>{true, false, true}), marks(2));
  EXPECT_EQ((std::vector<bool>{true, true, true}), marks(4));
  EXPECT_EQ((std::vector<bool>{true, true, false}), marks(6));
  // A plain click on a row clears the selection.
  Click(RowOf("t:3"), 0);
  EXPECT_TRUE(SelectedKeys().empty());
  // Builds a selection again, so that the clearing below has something to remove.
  Click(RowOf("t:4"), NSEventModifierFlagCommand);

  content_->clearSelection();
  EXPECT_TRUE(SelectedKeys().empty());
  // The anchor must go with the selection, or the next Shift click would range from a row that no
  // longer looks chosen.
  EXPECT_FALSE(content_->selectionAnchor());
  EXPECT_EQ((std::vector<bool>{false, false, false}), marks(4));
  // The current tab alone is no selection.
  Click(RowOf("t:2"), NSEventModifierFlagCommand);
  EXPECT_TRUE(SelectedKeys().empty());
  // Shift without an anchor starts from the active row.
  content_->clearSelection();
  Click(RowOf("t:5"), NSEventModifierFlagShift);
  EXPECT_EQ((std::vector<std::string>{"t:2", "t:3", "t:4", "t:5"}),
            SelectedKeys());
  // The row the range started from becomes the anchor, not the clicked one.
  EXPECT_EQ("t:2", content_->selectionAnchor());

  // Without an active row, Shift selects from the clicked row to itself.
  Push({}, Tabs(6, 0));
  content_->clearSelection();
  Click(RowOf("t:4"), NSEventModifierFlagShift);
  EXPECT_EQ((std::vector<std::string>{"t:4"}), SelectedKeys());
}

// Sets up one row per variation of a cell and compares text, colour, buttons and icon. An open
// favorite uses the label colour and a closed one the secondary colour, and a missing title falls
// back to the address.
TEST_F(SidebarContentTest, Cells) {
  ShellRow open_favorite = Entry("open", 7);
  ShellRow closed_favorite = Entry("closed");
  ShellRow diverged = Entry("diverged", 8);
  diverged.diverged = true;
  ShellRow untitled = Tab(9);
  untitled.title.clear();
  ShellRow split = Tab(10, true);
  split.split_tab_id = 11;
  // With its title cleared, the second half has to fall back to `split_url`.
  split.split_title.clear();
  split.split_url = u"https://partner.example/";
  ShellRow favorite_split = Entry("fs", 12);
  // A favorite with a split shows the helper icon instead of a second title, unlike the split tab
  // above.
  favorite_split.split_tab_id = 13;
  favorite_split.split_title = u"Partner";
  // With neither title nor address there is no letter to draw, so the globe is expected.
  ShellRow bare = Tab(14);
  bare.title.clear();
  bare.url.clear();
  // Favicon keys are not row keys: a favorite is looked up as "e:open" here although its row is
  // "n:open". Tabs use "t:" for both.
  content_->setFavicons({{"t:9", Pixel()}, {"e:open", Pixel()}});
  Push({open_favorite, closed_favorite, diverged, favorite_split,
        Folder("folder", {Entry("inside")})},
       {untitled, split, bare});
  struct Case {
    std::string key;
    std::u16string title;
    NSColor color;
    bool close_hidden;
    bool star_hidden;
    bool star_filled;
    bool second;
    bool helper;
    // "bitmap", "letter", "globe" or "folder".
    const char* icon;
  } cases[] = {
      {"n:open", u"Entry open", NSColor::labelColor(), true, false, true, false,
       false, "bitmap"},
      {"n:closed", u"Entry closed", NSColor::secondaryLabelColor(), true, false,
       true, false, false, "letter"},
      {"n:diverged", u"\u203a Entry diverged", NSColor::labelColor(), true,
       false, true, false, false, "letter"},
      {"n:fs", u"Entry fs", NSColor::labelColor(), true, false, true, false,
       true, "letter"},
      {"n:folder", u"Folder folder", NSColor::secondaryLabelColor(), true, true,
       false, false, false, "folder"},
      {"t:9", u"https://t9.example/", NSColor::labelColor(), true, false, false,
       false, false, "bitmap"},
      {"t:10", u"Tab 10", NSColor::labelColor(), false, false, false, true,
       false, "letter"},
      {"t:14", u"", NSColor::labelColor(), true, false, false, false, false,
       "globe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    HalvexSidebarCell* cell = CellOf(c.key);
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(c.title, cell->textField()->stringValue());
    EXPECT_EQ(c.color, cell->textField()->textColor());
    EXPECT_EQ(c.close_hidden, cell->closeButton()->isHidden());
    EXPECT_EQ(c.star_hidden, cell->starButton()->isHidden());
    EXPECT_EQ(c.star_filled, cell->starButton()->filled());
    EXPECT_EQ(c.second, !cell->secondTitle()->isHidden());
    EXPECT_EQ(c.helper, !cell->helperIcon()->isHidden());
    const NSImage& icon = cell->imageView()->image();
    // The first property that holds names the kind, so the order matters for an image that has
    // more than one of them.
    const std::string kind = icon.rgba()                  ? "bitmap"
                             : icon.symbolConfiguration() ? "globe"
                             : icon.isTemplate()          ? "folder"
                             : icon.hasDrawingHandler()   ? "letter"
                                                          : "none";
    EXPECT_EQ(c.icon, kind);
    EXPECT_EQ(NSColor::secondaryLabelColor(),
              cell->imageView()->contentTintColor());
  }
  // The divergence mark is a run of its own colour.
  const auto& runs = CellOf("n:diverged")->textField()->attributedRuns();
  // Stops here on a mismatch, since the next check indexes into the runs.
  ASSERT_EQ(2u, runs.size());
  EXPECT_EQ(NSColor::tertiaryLabelColor(), runs[0].color);
  // The split's second half shows the partner's address without a title.
  EXPECT_EQ(u"https://partner.example/",
            CellOf("t:10")->secondTitle()->stringValue());
  // The tip joins the title with a shortened form of the row's own address, not the partner's. A
  // folder has no address and gets an empty tip.
  EXPECT_EQ(FormatTitleWithShortUrl(u"Tab 10", split.url),
            CellOf("t:10")->toolTip());
  EXPECT_EQ(u"", CellOf("n:folder")->toolTip());

  // Without a delegate no star shows.
  content_->detachDelegate();
  // The title has to differ: pushing equal rows dresses no cells, and the star of tab 9 would keep
  // its earlier state.
  ShellRow renamed = untitled;
  renamed.title = u"Renamed";
  Push({open_favorite, closed_favorite, diverged, favorite_split,
        Folder("folder", {Entry("inside")})},
       {renamed, split, bare});
  EXPECT_TRUE(CellOf("t:9")->starButton()->isHidden());
}

// The active tab shows its close button without the pointer; other rows show it while hovered,
// provided that they have a tab to close.
TEST_F(SidebarContentTest, CloseButtonFollowsTheHoveredAndActiveRows) {
  Push({Entry("e", 5)}, {Tab(1, true), Tab(2)});
  EXPECT_FALSE(CellOf("t:1")->closeButton()->isHidden());
  EXPECT_TRUE(CellOf("t:2")->closeButton()->isHidden());
  EXPECT_TRUE(CellOf("n:e")->closeButton()->isHidden());
  for (const std::string& key : {std::string("t:2"), std::string("n:e")}) {
    content_->setHoveredRow(RowOf(key));
    // Called directly with the cell and its row, as the outcome depends on whether that row is the
    // hovered one.
    content_->updateCloseButton(CellOf(key), RowOf(key));
    EXPECT_FALSE(CellOf(key)->closeButton()->isHidden()) << key;
  }
  // A favorite without a tab never shows it.
  Push({Entry("e")}, {Tab(1, true), Tab(2)});
  content_->setHoveredRow(RowOf("n:e"));
  content_->updateCloseButton(CellOf("n:e"), RowOf("n:e"));
  EXPECT_TRUE(CellOf("n:e")->closeButton()->isHidden());
}

TEST_F(SidebarContentTest, HeaderAndNewTab) {
  ShellSpaceRow space;
  space.active = true;
  space.name = u"Work";
  space.color = "cyan";
  content_->setSpaceRows({space});
  Push({Folder("f", {Entry("a"), Entry("b")}), Entry("c")}, Tabs(2, 1));
  // Looks the header up anew at each use, because a reload may replace the view.
  auto header = [this] {
    return dynamic_cast<HalvexSidebarHeader*>(
        outline()->viewAtColumn(0, 0, true));
  };
  ASSERT_NE(nullptr, header());
  EXPECT_EQ(u"Work", header()->textField()->stringValue());
  EXPECT_EQ(u"W", header()->initial()->stringValue());
  // The count stays empty while the section is open and its rows can be seen.
  EXPECT_EQ(u"", header()->count()->stringValue());
  EXPECT_EQ("chevron.down", header()->chevron()->image().name());
  EXPECT_TRUE(header()->chevron()->isHidden());
  // Collapsed: the entries are counted through the folders.
  content_->setLibraryCollapsed(true, false);
  // Folder f holds a and b, and c stands beside it: three entries. The folder itself does not
  // count.
  EXPECT_EQ(u"3", header()->count()->stringValue());
  EXPECT_EQ("chevron.right", header()->chevron()->image().name());
  EXPECT_EQ(0, content_->outlineViewNumberOfChildrenOfItem(
                   outline(), content_->librarySection()));
  ShellPrivateMode mode;
  mode.active = true;
  mode.title = u"Private";
  content_->setPrivateMode(mode);
  content_->setLibraryCollapsed(true, false);
  // Private mode replaces the space's name in the header and leaves out the count, although the
  // section is still collapsed.
  EXPECT_EQ(u"Private", header()->textField()->stringValue());
  EXPECT_EQ(u"", header()->count()->stringValue());
  // The "New Tab" row is taller, with the gap above it.
  const NSInteger new_tab = outline()->rowForItem(content_->tabsSection());
  // 53 against 37 for the header: the gap above adds 16 points.
  EXPECT_EQ(53, outline()->rectOfRow(new_tab).size.height);
  EXPECT_EQ(37, outline()->rectOfRow(0).size.height);
  auto* view = dynamic_cast<HalvexSidebarRowView*>(
      outline()->rowViewAtRow(new_tab, true));
  EXPECT_TRUE(view->separatorAbove());
  EXPECT_NE(nullptr, dynamic_cast<HalvexNewTabCell*>(
                         outline()->viewAtColumn(0, new_tab, true)));
}

// Frames for shrinking sizes. The vertical axis points down: the button strip takes the top 35
// points, and 42 are kept free at the bottom. The list is left with height - 77, so 600 gives 523,
// 77 gives 0, and smaller heights are held at 0. The pin button's left edge is width - 31, which
// may go negative.
TEST_F(SidebarContentTest, Layout) {
  struct Case {
    NSSize size;
    NSRect pin;
    NSRect list;
  } cases[] = {
      {{280, 600}, NSMakeRect(249, 5, 22, 22), NSMakeRect(0, 35, 280, 523)},
      {{280, 77}, NSMakeRect(249, 5, 22, 22), NSMakeRect(0, 35, 280, 0)},
      {{280, 35}, NSMakeRect(249, 5, 22, 22), NSMakeRect(0, 35, 280, 0)},
      {{0, 0}, NSMakeRect(-31, 5, 22, 22), NSMakeRect(0, 35, 0, 0)},
  };
  // The active entry keeps the folder open, so an indented row takes part in the width checks
  // below.
  Push({Folder("f", {Entry("a", 1, true)})}, Tabs(3, 0));
  for (const Case& c : cases) {
    content_->setFrameSize(c.size);
    window_->display();
    EXPECT_EQ(c.pin, content_->pinButton()->frame());
    EXPECT_EQ(c.list, content_->listFrame());
    EXPECT_EQ(c.list, content_->scrollView()->frame());
    EXPECT_EQ(c.list, content_->dropHint()->frame());
    // The single column follows the content's width, including down to 0.
    EXPECT_EQ(c.size.width, outline()->tableColumns()[0]->width());
    // No cell is ever given a negative width.
    for (NSInteger row = 0; row < outline()->numberOfRows(); ++row) {
      EXPECT_GE(outline()->frameOfCellAtColumn(0, row).size.width, 0);
    }
  }
}

TEST_F(SidebarContentTest, PinButtonTips) {
  struct Case {
    const char* locale;
    bool pinned;
    const char16_t* tip;
    NSColor tint;
  } cases[] = {
      {"en-US", true, u"Unpin Sidebar", NSColor::controlAccentColor()},
      {"en-US", false, u"Pin Sidebar", NSColor::secondaryLabelColor()},
      {"zh-CN", true, u"取消固定侧栏", NSColor::controlAccentColor()},
      {"zh-CN", false, u"固定侧栏", NSColor::secondaryLabelColor()},
  };
  for (const Case& c : cases) {
    // The locale is switched before setPinned(), which is the call that has to pick up the texts
    // in the new language.
    locale_.Use(c.locale);
    // The cases alternate between pinned and not, so from the second one on the state really
    // changes.
    content_->setPinned(c.pinned);
    EXPECT_EQ(c.tip, content_->pinButton()->toolTip());
    EXPECT_EQ(c.tip, content_->pinButton()->accessibilityLabel());
    EXPECT_EQ(c.tint, content_->pinButton()->contentTintColor());
    // The symbol is the same in both states; the tint and the tip tell them apart.
    EXPECT_EQ("sidebar.left", content_->pinButton()->image().name());
  }
}

// Escape has two uses in a fixed order: with a selection it clears that and the delegate hears
// nothing; without one, escaped() asks the delegate and returns its answer.
TEST_F(SidebarContentTest, EscapeClearsTheSelectionOrAsksTheDelegate) {
  Push({}, Tabs(4, 1));
  // The outline must be first responder for the key press to reach it.
  window_->makeFirstResponder(outline());
  EXPECT_TRUE(content_->hasKeys());
  Select({"t:1", "t:3"});
  generator_.PressKey(kVK_Escape, u"\x1b");
  EXPECT_TRUE(SelectedKeys().empty());
  EXPECT_EQ(0, delegate_.escapes());
  for (bool handled : {false, true}) {
    delegate_.set_escape_handled(handled);
    EXPECT_EQ(handled, content_->escaped());
  }
  EXPECT_EQ(2, delegate_.escapes());
  content_->detachDelegate();
  // The fake would now answer true, so the false below shows that it was not asked.
  delegate_.set_escape_handled(true);
  EXPECT_FALSE(content_->escaped());
  EXPECT_EQ(2, delegate_.escapes());
  // Clicks after the delegate is gone reach nothing.
  Click(RowOf("t:2"), 0);
  Click(RowOf("t:2"), NSEventModifierFlagCommand);
}

// Follows the keyboard focus in and out of the outline, then checks which views count as controls.
TEST_F(SidebarContentTest, KeysAndControls) {
  int gone = 0;
  content_->setKeysGone(base::BindRepeating([](int* gone) { ++*gone; }, &gone));
  // Before the first push there are no rows to work with, and the focus is refused.
  EXPECT_FALSE(content_->takeKeys());
  Push({}, Tabs(2, 1));
  EXPECT_TRUE(content_->takeKeys());
  EXPECT_EQ(outline(), window_->firstResponder());
  // Tab 1 is current but not added, since selecting through the outline skips the rules for
  // clicks.
  Select({"t:2"});
  EXPECT_EQ((std::vector<std::string>{"t:2"}), SelectedKeys());
  EXPECT_EQ(1u, content_->keyboardSelection().size());
  // Giving up the focus runs the callback once. From then on keyboardSelection() is empty: it
  // reports rows only while the outline has the keys.
  window_->makeFirstResponder(nullptr);
  EXPECT_EQ(1, gone);
  EXPECT_TRUE(content_->keyboardSelection().empty());

  // Null and the bare background views are not controls; the outline and the buttons are.
  EXPECT_FALSE(content_->isControl(nullptr));
  EXPECT_FALSE(content_->isControl(content_.get()));
  EXPECT_FALSE(content_->isControl(content_->scrollView()));
  EXPECT_FALSE(content_->isControl(content_->scrollView()->contentView()));
  EXPECT_TRUE(content_->isControl(outline()));
  EXPECT_TRUE(content_->isControl(content_->pinButton()));
}

// The window or AppKit may hold the outline longer than the content lives. Destroys the content
// with a flash and a title edit under way, then uses the outline on its own.
TEST_F(SidebarContentTest, TheOutlineOutlivesTheContent) {
  Push({Entry("a")}, Tabs(3, 1));
  // A flash, and a title edit, still running when the content goes.
  content_->revealEntry("a");
  int edits = 0;
  CellOf("t:2")->beginEditingTitle(
      u"Tab 2",
      base::BindOnce([](int* edits, const std::u16string&, bool) { ++*edits; },
                     &edits));
  ASSERT_TRUE(CellOf("t:2")->editing());
  // Own references keep both views alive. The local also hides the fixture's outline(), which goes
  // through `content_` and cannot be called after the reset below.
  mac::Strong<HalvexSidebarOutline> outline(content_->outline());
  mac::Strong<NSScrollView> scroll(content_->scrollView());
  // The superview holds a reference too, so the view has to leave the window before the reset can
  // really end it.
  content_->removeFromSuperview();
  content_.reset();
  // Long enough for the flash to run out, so that its timer fires with the content already gone.
  task_environment_.FastForwardBy(base::Seconds(2));
  // Back in the window, so the outline can take the focus, receive the key press and be drawn.
  window_->contentView()->addSubview(scroll.get());
  window_->makeFirstResponder(outline.get());
  // The edit reports its end exactly once, even though the content went away in the middle of it.
  EXPECT_EQ(1, edits);
  outline->reloadData();
  // With the content gone nobody supplies rows, so a reload leaves an empty list.
  EXPECT_EQ(0, outline->numberOfRows());
  generator_.PressKey(kVK_Escape, u"\x1b");
  window_->display();
}

TEST_F(SidebarContentTest, BadInput) {
  // Ten thousand rows: views only for what shows.
  Push({}, Tabs(10000, 5000));
  // The 10000 tabs and the two section rows.
  EXPECT_EQ(10002, outline()->numberOfRows());
  EXPECT_LT(ShownRows(), 20);
  // A tab id in two rows, and favicons for rows that are not there.
  content_->setFavicons({{"t:999999", Pixel()}, {"e:", gfx::Image()}});
  Push({Entry("x", 3, true)}, {Tab(3, true), Tab(3)});
  // Three rows are not open tabs: the two sections and entry x. That leaves both rows of tab 3, so
  // the duplicate is not merged.
  EXPECT_EQ(2, outline()->numberOfRows() - 3);
  Select({"t:3"});
  Push({Entry("x", 3, true)}, {Tab(3, true), Tab(3), Tab(4)});
  // Select() picked the upper row alone. The added tab 4 forces a reload, which restores the
  // selection by key, and the key t:3 fits both rows.
  EXPECT_EQ((std::vector<std::string>{"t:3", "t:3"}), SelectedKeys());
  // Folders a hundred deep, the active row at the bottom.
  ShellRow deep = Entry("leaf", 1, true);
  // Wraps from the inside out: f0 holds the leaf and f99 ends up outermost.
  for (int i = 0; i < 100; ++i) {
    deep = Folder("f" + base::NumberToString(i), {deep});
  }
  Push({deep}, {Tab(1, true)});
  // The active leaf has a row, so the whole chain of folders above it was opened.
  EXPECT_GE(RowOf("n:leaf"), 0);
  // The indentation of a hundred levels uses up the width, and the cell is held at 0 instead of
  // going negative.
  EXPECT_EQ(0, outline()->frameOfCellAtColumn(0, RowOf("n:leaf")).size.width);
  // Titles of a megabyte with line breaks, bidi controls and lone
  // surrogates; a row without title or address.
  ShellRow odd = Tab(2);
  // The filler is 1048576 UTF-16 units long. The lone surrogate is made from its number because a
  // string literal cannot name one.
  odd.title = std::u16string(1 << 20, u'a') + u"\n\u202e\u2066" +
              std::u16string(1, 0xD800) + u"\r\n";
  ShellRow nothing = Tab(3);
  nothing.title.clear();
  nothing.url.clear();
  Push({}, {odd, nothing});
  window_->display();
  // The text field keeps the title unchanged, control characters included.
  EXPECT_EQ(odd.title, CellOf("t:2")->textField()->stringValue());
  EXPECT_EQ(u"", CellOf("t:3")->textField()->stringValue());
}

// `current` becomes the row's `active` flag. The id is what scroll offsets are stored under.
ShellSpaceRow Space(const std::string& id, bool current) {
  ShellSpaceRow space;
  space.id = id;
  space.name = u"Space " + base::UTF8ToUTF16(id);
  space.color = "blue";
  space.active = current;
  return space;
}

// The texts are filled in for both values, so two records that differ in `active` differ in
// nothing else.
ShellPrivateMode Private(bool active) {
  ShellPrivateMode mode;
  mode.active = active;
  mode.title = u"Private";
  mode.note = u"Nothing you do here is kept.";
  mode.reset = u"Clear Private Space";
  mode.confirm = u"Click Again to Clear";
  mode.back = u"Back";
  return mode;
}

// `state` goes in as its raw number; 0 gives the line "Downloading file-7.zip" further down.
ShellDownloadItem Download(uint64_t id, int32_t state) {
  ShellDownloadItem item;
  item.id = id;
  item.name = u"file-" + base::NumberToString16(id) + u".zip";
  item.state = state;
  return item;
}

// Ids are "n0", "n1" and so on. Unless `expanded` is set, the stack shows two cards and a "more"
// line for three notices.
ShellNotices Notices(int count, bool expanded = false) {
  ShellNotices notices;
  for (int i = 0; i < count; ++i) {
    ShellNotice notice;
    notice.id = "n" + base::NumberToString(i);
    notice.title = u"Notice " + base::NumberToString16(i);
    notices.items.push_back(notice);
  }
  notices.expanded = expanded;
  return notices;
}

// Row clicks through the event generator: where the click lands, with which
// keys held, in private mode or after the delegate went, and what reaches
// the window.
TEST_F(SidebarContentTest, ClickTable) {
  // Clicks on the first half report tab 2, on the second half the partner as "t:3".
  ShellRow split = Tab(2);
  split.split_tab_id = 3;
  split.split_title = u"Other half";
  ShellRow playing = Tab(4);
  playing.picture_in_picture = true;
  const std::vector<ShellRow> entries = {Folder("f", {Entry("in")}),
                                         Entry("e", 9)};
  const std::vector<ShellRow> tabs = {Tab(1, true), split, playing};
  // The first three are points on the row itself; the others click a button of its cell.
  enum Where { kTitle, kLeftHalf, kRightHalf, kStar, kClose, kPip };
  struct Case {
    const char* name;
    const char* key;  // the row; "s:lib" and "s:tabs" the headers
    Where where;
    uint64_t modifiers;
    bool in_private;
    bool detached;
    // What the delegate must have recorded, complete and in order. An empty list means that
    // nothing reached it, as for Command and Shift clicks, which work on the selection instead.
    std::vector<std::string> calls;
  } cases[] = {
      {"tab title", "t:1", kTitle, 0, false, false, {"OnRowClicked(t:1)"}},
      {"favorite title",
       "n:e",
       kTitle,
       0,
       false,
       false,
       {"OnRowClicked(n:e/9)"}},
      {"command", "t:1", kTitle, NSEventModifierFlagCommand, false, false, {}},
      {"shift", "n:e", kTitle, NSEventModifierFlagShift, false, false, {}},
      {"split first half",
       "t:2",
       kLeftHalf,
       0,
       false,
       false,
       {"OnRowClicked(t:2)"}},
      {"split second half",
       "t:2",
       kRightHalf,
       0,
       false,
       false,
       {"OnRowClicked(t:3)"}},
      {"favorites header",
       "s:lib",
       kTitle,
       0,
       false,
       false,
       {"OnSectionClicked(0)"}},
      {"favorites header, private", "s:lib", kTitle, 0, true, false, {}},
      {"open tabs header",
       "s:tabs",
       kTitle,
       0,
       false,
       false,
       {"OnNewTabClicked()"}},
      {"open tabs header, private",
       "s:tabs",
       kTitle,
       0,
       true,
       false,
       {"OnNewTabClicked()"}},
      {"folder", "n:f", kTitle, 0, false, false, {}},
      {"private tab", "t:1", kTitle, 0, true, false, {"OnRowClicked(t:1)"}},
      {"star on a tab",
       "t:1",
       kStar,
       0,
       false,
       false,
       {"AddTabToFavorites(t:1)"}},
      {"star on a favorite",
       "n:e",
       kStar,
       0,
       false,
       false,
       {"RemoveFromFavorites(n:e/9)"}},
      {"close", "t:1", kClose, 0, false, false, {"CloseRow(t:1)"}},
      {"picture in picture",
       "t:4",
       kPip,
       0,
       false,
       false,
       {"ToggleRowPictureInPicture(t:4)"}},
      {"detached title", "t:1", kTitle, 0, false, true, {}},
      {"detached header", "s:tabs", kTitle, 0, false, true, {}},
      {"detached close", "t:1", kClose, 0, false, true, {}},
      {"detached star", "t:1", kStar, 0, false, true, {}},
      {"detached pip", "t:4", kPip, 0, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    content_->setPrivateMode(Private(c.in_private));
    Push(entries, tabs);
    if (c.detached) {
      content_->detachDelegate();
    }
    // The fake is shared by the cases, so calls from earlier ones and from the preparation are
    // dropped just before the click.
    delegate_.ClearCalls();
    const std::string key = c.key;
    // Sections have no row key, so the header rows are found through their items.
    const NSInteger row =
        key == "s:lib"    ? outline()->rowForItem(content_->librarySection())
        : key == "s:tabs" ? outline()->rowForItem(content_->tabsSection())
                          : RowOf(key);
    ASSERT_GE(row, 0);
    // Remembered before the click. A folder row toggles by itself and tells the delegate nothing,
    // so its state is the visible result.
    const bool folder_open =
        key == "n:f" && outline()->isItemExpanded(ItemOf(key));
    switch (c.where) {
      case kTitle:
        Click(row, c.modifiers);
        break;
      case kLeftHalf:
        // 0.3 and 0.8 of the width fall on either side of the middle.
        Click(row, c.modifiers, 0.3);
        break;
      case kRightHalf:
        Click(row, c.modifiers, 0.8);
        break;
      case kStar:
        generator_.ClickView(CellOf(key)->starButton());
        break;
      case kClose:
        generator_.ClickView(CellOf(key)->closeButton());
        break;
      case kPip:
        generator_.ClickView(CellOf(key)->pipButton());
        break;
    }
    EXPECT_EQ(c.calls, delegate_.calls());
    if (key == "n:f") {
      EXPECT_NE(folder_open, outline()->isItemExpanded(ItemOf(key)))
          << "a click on a folder toggles it";
    }
    if (c.where == kTitle && !c.modifiers) {
      EXPECT_TRUE(SelectedKeys().empty()) << "a plain click clears";
    }
  }
}

TEST_F(SidebarContentTest, ButtonsOutsideRowsAndTheWindowsOwnControls) {
  Push({}, Tabs(2, 1));
  // A row button that sits in no row sends nothing.
  mac::Strong<NSButton> stray = mac::Make<NSButton>();
  // The handlers find their row from the sender. Neither a button outside the outline nor a null
  // sender leads to one.
  content_->starClicked(stray.get());
  content_->closeClicked(stray.get());
  content_->pipClicked(nullptr);
  EXPECT_TRUE(delegate_.calls().empty());
  // A click asks for the opposite of the current state: false at first, as the sidebar starts
  // pinned. setPinned() then stands for the window's answer, so the second click asks for true.
  content_->pinClicked();
  content_->setPinned(false);
  content_->pinClicked();
  content_->newTabClicked();
  content_->spaceAddRequested();
  content_->devicesToggled();
  content_->privateResetClicked();
  // The first argument chooses the action: 0 goes to the page, 1 toggles the pause, 2 toggles
  // picture in picture. The 3 below matches none and sends nothing.
  content_->nowPlaying(0, 7);
  content_->nowPlaying(1, 7);
  content_->nowPlaying(2, 7);
  content_->nowPlaying(3, 7);
  EXPECT_EQ(
      (std::vector<std::string>{
          "SetSidebarPinned(false)", "SetSidebarPinned(true)",
          "OnNewTabClicked()", "OnNewSpaceRequested()", "ToggleDeviceLayer()",
          "OnPrivateResetClicked()", "GoToNowPlaying(7)",
          "ToggleNowPlayingPaused(7)", "ToggleNowPlayingPictureInPicture(7)"}),
      delegate_.calls());
  // Space icons switch at once while no slide can run; the back button
  // leaves the private space, whatever it goes back to.
  delegate_.ClearCalls();
  content_->spaceChosen(2);
  // A negative index is no space, so the delegate hears of the 2 alone.
  content_->spaceChosen(-1);
  ShellPrivateMode mode = Private(true);
  // None, the first and one beyond the list, as no spaces were set: the content passes on the same
  // request for each.
  for (int32_t back : {-1, 0, 5}) {
    mode.back_index = back;
    content_->setPrivateMode(mode);
    content_->privateBackClicked();
  }
  EXPECT_EQ(
      (std::vector<std::string>{"OnSpaceChosen(2)", "LeavePrivateSpace()",
                                "LeavePrivateSpace()", "LeavePrivateSpace()"}),
      delegate_.calls());
  // The pin button and the space bar's controls after the delegate went.
  delegate_.ClearCalls();
  content_->detachDelegate();
  generator_.ClickView(content_->pinButton());
  content_->spaceChosen(0);
  content_->spaceAddRequested();
  content_->devicesToggled();
  content_->privateBackClicked();
  content_->privateResetClicked();
  content_->newTabClicked();
  content_->nowPlaying(0, 7);
  EXPECT_TRUE(delegate_.calls().empty());
}

TEST_F(SidebarContentTest, HoverMarksRowsCloseButtonsAndTheChevron) {
  Push({Entry("e", 5)}, Tabs(3, 1));
  auto row_view = [this](const std::string& key) {
    return dynamic_cast<HalvexSidebarRowView*>(
        outline()->rowViewAtRow(RowOf(key), true));
  };
  auto header = [this] {
    return dynamic_cast<HalvexSidebarHeader*>(
        outline()->viewAtColumn(0, 0, true));
  };
  content_->setHoveredRow(RowOf("t:2"));
  EXPECT_TRUE(row_view("t:2")->hovered());
  EXPECT_FALSE(CellOf("t:2")->closeButton()->isHidden());
  // Moving the pointer must undo the previous row as well, both its mark and its close button.
  content_->setHoveredRow(RowOf("t:3"));
  EXPECT_FALSE(row_view("t:2")->hovered());
  EXPECT_TRUE(CellOf("t:2")->closeButton()->isHidden());
  EXPECT_TRUE(row_view("t:3")->hovered());
  // The favorites header shows its chevron while hovered, not in private
  // mode; the open tabs header only gets the mark.
  content_->setHoveredRow(0);
  EXPECT_FALSE(header()->chevron()->isHidden());
  const NSInteger new_tab = outline()->rowForItem(content_->tabsSection());
  content_->setHoveredRow(new_tab);
  // Leaving the favorites header hides its chevron again.
  EXPECT_TRUE(header()->chevron()->isHidden());
  EXPECT_TRUE(dynamic_cast<HalvexSidebarRowView*>(
                  outline()->rowViewAtRow(new_tab, true))
                  ->hovered());
  content_->setPrivateMode(Private(true));
  content_->setHoveredRow(0);
  EXPECT_TRUE(header()->chevron()->isHidden());
  // Stale rows after a reload that removed them are left alone.
  content_->setPrivateMode(Private(false));
  content_->setHoveredRow(RowOf("t:3"));
  // Tab 3 was hovered and is now gone, along with the entry. Row 40 lies beyond the new list and
  // is still stored as given.
  Push({}, {Tab(1, true)});
  content_->setHoveredRow(40);
  EXPECT_EQ(40, content_->hoveredRow());
  content_->setHoveredRow(-1);
  // Covered by the devices layer: nothing counts as hovered, and opening
  // it reloads the list once.
  content_->setHoveredRow(RowOf("t:1"));
  const int64_t reloads = content_->reloads();
  ShellDeviceLayer layer;
  layer.open = true;
  // Opening the layer resets the hovered row to none and reloads once. Sending the same record
  // again is ignored.
  content_->setDeviceLayer(layer);
  EXPECT_EQ(-1, content_->hoveredRow());
  EXPECT_EQ(reloads + 1, content_->reloads());
  content_->setDeviceLayer(layer);
  EXPECT_EQ(reloads + 1, content_->reloads());
  // While the layer is open, a hovered row is not taken over.
  content_->setHoveredRow(RowOf("t:1"));
  EXPECT_EQ(-1, content_->hoveredRow());
  EXPECT_TRUE(CellOf("t:1")->starButton()->isHidden());
  layer.open = false;
  content_->setDeviceLayer(layer);
  // Closing brings the rows back and costs the second reload.
  EXPECT_EQ(reloads + 2, content_->reloads());
}

// Each space's scroll offset is kept by its id and restored once its rows
// are shown, for up to a second after the switch.
TEST_F(SidebarContentTest, ScrollOffsetsPerSpace) {
  // Both lists are long enough to scroll to the offsets used, and no tab is active, so no reveal
  // gets in the way.
  const std::vector<ShellRow> long_a = Tabs(60, 0);
  std::vector<ShellRow> long_b = Tabs(50, 0);
  long_b.push_back(Tab(99));
  content_->setSpaceRows({Space("a", true), Space("b", false)});
  Push({}, long_a);
  ScrollTo(300);
  EXPECT_EQ(300, Offset());
  // The same current space only reloads the header.
  content_->setSpaceRows({Space("a", true), Space("b", false)});
  EXPECT_FALSE(content_->pendingRestore());
  EXPECT_EQ(300, Offset());
  // To B: from the top.
  content_->setSpaceRows({Space("a", false), Space("b", true)});
  // Space b has no stored offset yet, so the pending value is 0 rather than missing.
  EXPECT_EQ(0, *content_->pendingRestore());
  EXPECT_DOUBLE_EQ(CACurrentMediaTime() + 1, content_->restoreUntil());
  // The offset is applied when the rows of the new space arrive, and the pending value is cleared
  // then.
  Push({}, long_b);
  EXPECT_EQ(0, Offset());
  EXPECT_FALSE(content_->pendingRestore());
  ScrollTo(120);
  // Back to A: 300 again.
  content_->setSpaceRows({Space("a", true), Space("b", false)});
  Push({}, long_a);
  EXPECT_EQ(300, Offset());
  EXPECT_EQ(300, content_->offsets().at("a"));
  EXPECT_EQ(120, content_->offsets().at("b"));
  // A list too short for the offset keeps it for the next rows, within
  // the second.
  content_->setSpaceRows({Space("a", false), Space("b", true)});
  // Three tabs cannot scroll to 120, so the restore stays pending.
  Push({}, Tabs(3, 0));
  ASSERT_TRUE(content_->pendingRestore());
  // Half of the second has passed, so the longer list still gets its offset.
  task_environment_.FastForwardBy(base::Milliseconds(500));
  Push({}, long_b);
  EXPECT_EQ(120, Offset());
  // After the second it is dropped.
  content_->setSpaceRows({Space("a", true), Space("b", false)});
  Push({}, Tabs(2, 0));
  // 1100 ms is past the deadline of one second. The stored 300 is given up and the list stays at
  // the top, where the two tabs had left it.
  task_environment_.FastForwardBy(base::Milliseconds(1100));
  Push({}, long_a);
  EXPECT_FALSE(content_->pendingRestore());
  EXPECT_EQ(0, Offset());
}

// The header takes its name and colour from the current space row.
TEST_F(SidebarContentTest, SpaceRowsNameTheHeader) {
  ShellSpaceRow work = Space("w", true);
  work.name = u"Work";
  work.color = "cyan";
  ShellSpaceRow home = Space("h", true);
  home.name = u"Home";
  home.color = "pink";
  // Two current rows: the last wins.
  content_->setSpaceRows({work, home});
  EXPECT_EQ("h", content_->currentSpace());
  EXPECT_EQ(u"Home", content_->spaceName());
  EXPECT_EQ("pink", content_->spaceColor());
  EXPECT_EQ(2u, content_->spaceBar()->icons().size());
  // None: the name and colour stay, the current space is none.
  work.active = home.active = false;
  content_->setSpaceRows({work, home});
  // Without a current space there is no id to store an offset under, while the header keeps the
  // last name it had.
  EXPECT_EQ("", content_->currentSpace());
  EXPECT_EQ(u"Home", content_->spaceName());
  window_->display();
  auto* header =
      dynamic_cast<HalvexSidebarHeader*>(outline()->viewAtColumn(0, 0, true));
  EXPECT_EQ(u"Home", header->textField()->stringValue());
  content_->setSpaceRows({});
  EXPECT_TRUE(content_->spaceBar()->icons().empty());
}

// Goes into private mode, through the confirming state and out again, and watches which changes
// ask for a new layout.
TEST_F(SidebarContentTest, PrivateMode) {
  Push({}, Tabs(2, 1));
  content_->setPrivateMode(Private(true));
  window_->display();
  EXPECT_FALSE(content_->privateTint()->isHidden());
  EXPECT_FALSE(content_->privateNote()->isHidden());
  EXPECT_FALSE(content_->privateReset()->isHidden());
  EXPECT_EQ(u"Nothing you do here is kept.",
            content_->privateNote()->stringValue());
  EXPECT_EQ(u"Clear Private Space", content_->privateReset()->title());
  EXPECT_FALSE(content_->privateReset()->confirming());
  EXPECT_TRUE(content_->spaceBar()->isPrivate());
  EXPECT_FALSE(content_->spaceBar()->backButton()->isHidden());
  EXPECT_EQ(u"Back", content_->spaceBar()->backButton()->accessibilityLabel());
  // The same record changes nothing; another text without a change of
  // `active` does not relay out.
  content_->setPrivateMode(Private(true));
  EXPECT_FALSE(content_->needsLayout());
  ShellPrivateMode confirming = Private(true);
  // The reset button now shows the confirming text, and its accessibility label has to change with
  // it.
  confirming.confirming = true;
  content_->setPrivateMode(confirming);
  EXPECT_FALSE(content_->needsLayout());
  EXPECT_EQ(u"Click Again to Clear", content_->privateReset()->title());
  EXPECT_EQ(u"Click Again to Clear",
            content_->privateReset()->accessibilityLabel());
  EXPECT_TRUE(content_->privateReset()->confirming());
  // The reset button reaches the window.
  generator_.ClickView(content_->privateReset());
  EXPECT_EQ((std::vector<std::string>{"OnPrivateResetClicked()"}),
            delegate_.calls());
  // The private peek rests in the middle of the list (no slide runs).
  const NSRect list = content_->listFrame();
  content_->setPrivateMode(Private(false));
  // The ring is 46 points wide, so half of that, 23, is taken off its centre. For a width of 280
  // that gives 140 - 23 = 117. The centre lies at 0.54 of the list's height.
  EXPECT_EQ(
      NSMakeRect(std::round(list.size.width / 2 - 23),
                 std::round(std::round(0.54 * list.size.height) - 23), 46, 46),
      content_->privatePeekRing()->frame());
  // Unlike a change of text, a change of `active` moves the frames and needs a layout.
  EXPECT_TRUE(content_->needsLayout());
  EXPECT_TRUE(content_->privateTint()->isHidden());
  EXPECT_TRUE(content_->privateReset()->isHidden());
  EXPECT_FALSE(content_->spaceBar()->isPrivate());
  EXPECT_EQ(0, content_->privatePeekRing()->progress());
  EXPECT_EQ("eye.slash", content_->privatePeekIcon()->image().name());
  EXPECT_TRUE(content_->privatePeekCapsule()->isHidden());
  EXPECT_TRUE(content_->privatePeek()->isHidden());
}

// Drives the three hosted parts one after another and checks what their own delegates hear.
TEST_F(SidebarContentTest, DownloadsNowPlayingAndNotices) {
  FakeShellDownloadsDelegate downloads;
  FakeShellNoticesDelegate notices;
  content_->setDownloadsDelegate(&downloads);
  content_->setNoticesDelegate(&notices);
  EXPECT_TRUE(content_->downloadsLine()->isHidden());
  // Without downloads there is nothing to list, so the request is ignored.
  content_->showDownloadsList();
  EXPECT_FALSE(content_->downloadsPresenter()->isShown());
  // Only what the last run left unfinished keeps the line shown.
  ShellDownloads record;
  record.unfinished.push_back(Download(4, 1));
  content_->setDownloads(record);
  EXPECT_FALSE(content_->downloadsLine()->isHidden());
  EXPECT_EQ(u"1 download didn't finish last time",
            content_->downloadsLine()->text());
  // A running download takes over the line's text from the unfinished one.
  record.items.push_back(Download(7, 0));
  // The list shows the downloads by group, as the model sends them.
  record.groups.emplace_back().items = record.items;
  content_->setDownloads(record);
  EXPECT_EQ(u"Downloading file-7.zip", content_->downloadsLine()->text());
  content_->showDownloadsList();
  EXPECT_TRUE(content_->downloadsPresenter()->isShown());
  ASSERT_EQ(2u, content_->downloadsPresenter()->list()->RowViews().size());
  // Opening the list marks the downloads as seen first and then reports it as shown.
  EXPECT_EQ((std::vector<std::string>{"MarkDownloadsSeen()",
                                      "SetDownloadsListShown(true)"}),
            downloads.calls());
  // Nothing left to list closes the list and hides the line.
  content_->setDownloads(ShellDownloads());
  EXPECT_FALSE(content_->downloadsPresenter()->isShown());
  EXPECT_TRUE(content_->downloadsLine()->isHidden());
  EXPECT_EQ("SetDownloadsListShown(false)", downloads.calls().back());
  // The now-playing line shows exactly while there is a page.
  ShellNowPlaying page;
  page.tab_id = 3;
  page.title = u"Song";
  page.site = u"music.example";
  content_->setNowPlaying({page});
  EXPECT_FALSE(content_->nowPlayingLine()->isHidden());
  content_->nowPlayingLine()->choose(0);
  // The line remembers its page, so the buttons report tab 3 without being told.
  content_->nowPlayingLine()->playClicked();
  content_->nowPlayingLine()->pipClicked();
  EXPECT_EQ((std::vector<std::string>{"GoToNowPlaying(3)",
                                      "ToggleNowPlayingPaused(3)",
                                      "ToggleNowPlayingPictureInPicture(3)"}),
            delegate_.calls());
  // Notices go to the stack; its "more" line asks the window, posted.
  content_->setNotices(Notices(3));
  EXPECT_TRUE(content_->noticesStack()->hasNotices());
  EXPECT_EQ(2u, content_->noticesStack()->cards().size());
  ASSERT_TRUE(content_->noticesStack()->moreButton());
  content_->noticesStack()->moreButton()->accessibilityPerformPress();
  // The press posts a task instead of calling straight away, so the delegate hears of it once the
  // loop has run.
  EXPECT_TRUE(notices.calls().empty());
  task_environment_.RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"SetNoticesExpanded(true)"}),
            notices.calls());
}

// Detaching forgets every borrowed delegate, the downloads presenter's
// too: a list still open reports nothing when it closes later.
TEST_F(SidebarContentTest, DetachingClearsEveryHostedDelegate) {
  FakeShellDownloadsDelegate downloads;
  FakeShellNoticesDelegate notices;
  content_->setDownloadsDelegate(&downloads);
  content_->setNoticesDelegate(&notices);
  ShellDownloads record;
  record.items.push_back(Download(1, 2));
  content_->setDownloads(record);
  content_->showDownloadsList();
  ASSERT_TRUE(content_->downloadsPresenter()->isShown());
  // Counted with the list already open, so a report of its closing would raise the number.
  const size_t before = downloads.calls().size();
  content_->detachDelegate();
  EXPECT_EQ(nullptr, content_->downloadsDelegate());
  EXPECT_EQ(nullptr, content_->noticesDelegate());
  EXPECT_EQ(nullptr, content_->deviceClip()->delegate());
  content_->downloadsPresenter()->closeList();
  // Opens and closes the list once more, since the presenter keeps working without a delegate.
  content_->setDownloads(record);
  content_->showDownloadsList();
  content_->downloadsPresenter()->closeList();
  EXPECT_EQ(before, downloads.calls().size());
  content_->setNotices(Notices(3));
  content_->noticesStack()->moreButton()->accessibilityPerformPress();
  // The press posts its request, so the queue has to run before silence proves anything.
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(notices.calls().empty());
}

// The frames of the hosted lines, the separator, the private block and the
// list for a sidebar height and the lines shown.
TEST_F(SidebarContentTest, GeometryTable) {
  // The expected numbers stack upwards from the space bar. For height 600: 600 - 38 - 4 = 558,
  // less 37 puts downloads at 521, less 37 puts now playing at 484, and notices of 78 start at
  // 406. The separator is 5 above the topmost line, at 401, and the list gets 401 - 35 = 366.
  struct Case {
    const char* name;
    double height;
    bool downloads;
    bool now_playing;
    int notices;
    bool in_private;
    NSRect downloads_frame;
    NSRect now_playing_frame;
    double notices_top;
    double notices_height;
    // The list ends at the separator, or at 558 when no line is shown.
    double line_y;  // -1: the separator is hidden
    double list_height;
  } cases[] = {
      // clang-format off
      {"nothing", 600, false, false, 0, false, {0, 521, 280, 37}, {},
       0, 0, -1, 523},
      {"downloads", 600, true, false, 0, false, {0, 521, 280, 37}, {},
       0, 0, 516, 481},
      {"now playing", 600, false, true, 0, false, {0, 521, 280, 37},
       {0, 521, 280, 37}, 0, 0, 516, 481},
      {"both", 600, true, true, 0, false, {0, 521, 280, 37},
       {0, 484, 280, 37}, 0, 0, 479, 444},
      // Two one-line cards (37 + 4 + 37) and their 4 points.
      {"every line", 600, true, true, 2, false, {0, 521, 280, 37},
       {0, 484, 280, 37}, 406, 78, 401, 366},
      // Ten expanded cards are held to 40 % of 600 less the more line.
      {"tall notices", 600, false, false, 10, false, {0, 521, 280, 37}, {},
       318, 240, 313, 278},
      // A 40 pt sidebar: the lines go above the top, the list is empty.
      {"forty points", 40, true, true, 2, true, {0, -39, 280, 37},
       {0, -76, 280, 37}, -104, 28, -109, 0},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    content_->setFrameSize({280, c.height});
    if (c.downloads) {
      ShellDownloads record;
      record.items.push_back(Download(1, 0));
      content_->setDownloads(record);
    }
    if (c.now_playing) {
      ShellNowPlaying page;
      page.title = u"Song";
      content_->setNowPlaying({page});
    }
    // More than two notices are sent expanded, which concerns the case with ten.
    content_->setNotices(Notices(c.notices, c.notices > 2));
    content_->setPrivateMode(Private(c.in_private));
    window_->display();
    // Checked even when the line is hidden, as it keeps its frame. It takes no room then: now
    // playing alone sits at 521 too.
    EXPECT_EQ(c.downloads_frame, content_->downloadsLine()->frame());
    if (c.now_playing) {
      EXPECT_EQ(c.now_playing_frame, content_->nowPlayingLine()->frame());
    }
    if (c.notices) {
      EXPECT_EQ(NSMakeRect(0, c.notices_top, 280, c.notices_height),
                content_->noticesStack()->frame());
    }
    EXPECT_EQ(c.line_y == -1, content_->globalLine()->isHidden());
    if (c.line_y != -1) {
      EXPECT_EQ(NSMakeRect(18, c.line_y, 243, 1),
                content_->globalLine()->frame());
    }
    EXPECT_EQ(NSMakeRect(0, 35, 280, c.list_height), content_->listFrame());
    EXPECT_EQ(NSMakeRect(0, c.height - 38, 280, 38),
              content_->spaceBar()->frame());
    // The device layer covers what lies above the space bar and is held at 0 for a sidebar lower
    // than the bar.
    EXPECT_EQ(NSMakeRect(0, 0, 280, std::max(c.height - 38, 0.0)),
              content_->deviceClip()->frame());
    EXPECT_EQ(content_->bounds(), content_->privateTint()->frame());
  }
  // Private mode: the reset button and the note above the lines.
  Make();
  ShellDownloads record;
  record.items.push_back(Download(1, 0));
  content_->setDownloads(record);
  content_->setPrivateMode(Private(true));
  window_->display();
  // Separator at 516, 8 less: the reset button's bottom at 508.
  EXPECT_EQ(NSMakeRect(10, 472, 260, 36), content_->privateReset()->frame());
  const NSRect note = content_->privateNote()->frame();
  // 14 points are left on both sides: 280 - 28 = 252.
  EXPECT_EQ(14, note.origin.x);
  EXPECT_EQ(252, note.size.width);
  // The height depends on how the text wraps, so the checks below work from the measured note
  // instead of a fixed number.
  EXPECT_GT(note.size.height, 0);
  // The note ends 8 above the reset button, and the list in turn ends 8 above the note.
  EXPECT_EQ(472 - 8, NSMaxY(note));
  EXPECT_EQ(NSMinY(note) - 8 - 35, content_->listFrame().size.height);
}

}  // namespace
}  // namespace halvex
