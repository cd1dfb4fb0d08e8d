/*
 * Tests the parts of the Mac sidebar list: the row background, the outline view, the row cells,
 * the section header, the new tab cell and the drop hint. A test builds real views, drives them
 * through setters, synthetic events or mocked time, then reads back frames, layer properties,
 * pop-ups or the window's display list. SidebarCellsTest supplies the window and resets AppKit
 * around each test, and OutlineFixture adds a filled, expanded outline on top. Most expected rects
 * come from a row 37 high and 300 wide, or a cell 274 wide. Display lists are current only after
 * the window displays, and frames only after a layout, so both come before the checks.
 */
#include "halvex/browser/ui/mac/shell_sidebar_cells_mac.h"

#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/shell_space_icons_mac.h"
#include "mac/appkit/ns_scroll_view.h"
#include "mac/appkit/ns_window.h"
#include "mac/quartz/ca_layer.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

// The fills a view drew: their rects and colours.
struct Fill {
  NSRect rect;
  NSColor color;
  friend bool operator==(const Fill&, const Fill&) = default;
};

// Displays the window first so that the display list reflects the latest setters, then keeps just
// the fills, in drawing order. The search is by class name over the whole window, so every view of
// that class contributes.
std::vector<Fill> FillsOf(NSWindow* window, const std::string& view_class) {
  window->display();
  std::vector<Fill> fills;
  for (const NSDisplayGroup* group :
       window->displayList().GroupsOf(view_class)) {
    for (const NSDisplayItem& item : group->items) {
      if (item.kind == NSDisplayItem::Kind::kFill) {
        fills.push_back({item.rect, item.color});
      }
    }
  }
  return fills;
}

// Derives the colour from the system accent colour at the time of the call, so expectations hold
// no fixed RGB values.
NSColor Accent(double alpha) {
  return NSColor::controlAccentColor().colorWithAlphaComponent(alpha);
}
NSColor Label(double alpha) {
  return NSColor::labelColor().colorWithAlphaComponent(alpha);
}

// Owns a key window of 300 by 400, to which tests add views through Add(). Time is mocked, so
// animations advance only when a test moves the clock.
class SidebarCellsTest : public testing::Test {
 protected:
  void SetUp() override {
    // AppKit state is reset before the window exists, so nothing recorded by an earlier test, such
    // as pop-ups, leaks into this one.
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 300, 400));
    window_->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override {
    // The window goes first, so that it no longer exists when the AppKit state under it is reset.
    window_.reset();
    mac::test::ResetAppKitForTesting();
  }
  void Add(NSView* view) { window_->contentView()->addSubview(view); }

  // Declared before generator_, which is built with its address: members are constructed in order
  // of declaration and destroyed in reverse.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  test::ScopedUiLocale locale_{"en-US"};
  mac::Strong<NSWindow> window_;
};

// A mark wins over current, and current wins over hovered, so one highlight at most is drawn. The
// highlight is inset 8 on both sides: 300 - 16 = 284. A marked neighbour stretches the mark by 8
// on that side, so with both the rect starts at -8 and is 37 + 16 = 53 high. A separator takes the
// top 16 of the row, leaving a highlight of 37 - 16 = 21.
TEST_F(SidebarCellsTest, RowViewFills) {
  struct Case {
    const char* name;
    // In the order of the setters called below. above and below say whether the neighbouring rows
    // are marked, not this one.
    bool hovered, current, marked, above, below, separator;
    std::vector<Fill> fills;
  } cases[] = {
      {"plain", false, false, false, false, false, false, {}},
      {"hovered",
       true,
       false,
       false,
       false,
       false,
       false,
       {{NSMakeRect(8, 0, 284, 37), Label(0.05)}}},
      {"current",
       false,
       true,
       false,
       false,
       false,
       false,
       {{NSMakeRect(8, 0, 284, 37), Label(0.1)}}},
      {"current and hovered",
       true,
       true,
       false,
       false,
       false,
       false,
       {{NSMakeRect(8, 0, 284, 37), Label(0.1)}}},
      {"marked",
       true,
       true,
       true,
       false,
       false,
       false,
       {{NSMakeRect(8, 0, 284, 37), Accent(0.22)}}},
      {"marked with both neighbours",
       false,
       false,
       true,
       true,
       true,
       false,
       {{NSMakeRect(8, -8, 284, 53), Accent(0.22)}}},
      // The marks of neighbours mean nothing to an unmarked row.
      {"hovered with marked neighbours",
       true,
       false,
       false,
       true,
       true,
       false,
       {{NSMakeRect(8, 0, 284, 37), Label(0.05)}}},
      {"separator",
       false,
       false,
       false,
       false,
       false,
       true,
       {{NSMakeRect(18, 8, 263, 1), NSColor::separatorColor()}}},
      {"separator and hovered",
       true,
       false,
       false,
       false,
       false,
       true,
       {{NSMakeRect(18, 8, 263, 1), NSColor::separatorColor()},
        {NSMakeRect(8, 16, 284, 21), Label(0.05)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mac::Strong<HalvexSidebarRowView> row =
        mac::Make<HalvexSidebarRowView>(NSMakeRect(0, 0, 300, 37));
    // The row must be in the window, as FillsOf reads the window's display list.
    Add(row.get());
    row->setHovered(c.hovered);
    row->setCurrent(c.current);
    row->setMarked(c.marked);
    row->setMarkedAbove(c.above);
    row->setMarkedBelow(c.below);
    row->setSeparatorAbove(c.separator);
    // Selected, it still draws no system highlight.
    row->setSelected(true);
    std::vector<Fill> fills = FillsOf(window_.get(), row->className());
    // Not an ASSERT, so that the fills both lists have are still compared after a wrong count. The
    // loop therefore stops at the shorter list.
    EXPECT_EQ(c.fills.size(), fills.size());
    for (size_t i = 0; i < std::min(fills.size(), c.fills.size()); ++i) {
      EXPECT_EQ(c.fills[i].rect, fills[i].rect) << i;
      EXPECT_EQ(c.fills[i].color, fills[i].color) << i;
    }
    // Without this the next case would also collect this row's fills, because FillsOf gathers from
    // all rows in the window.
    row->removeFromSuperview();
  }
}

// Displaying clears needsDisplay, which makes the flag show whether the setters called since then
// asked for a redraw.
TEST_F(SidebarCellsTest, RowViewRedrawsMarksOnlyOnChange) {
  mac::Strong<HalvexSidebarRowView> row =
      mac::Make<HalvexSidebarRowView>(NSMakeRect(0, 0, 300, 37));
  Add(row.get());
  window_->display();
  // Marks are off on a new row, so turning them off again must not cost a redraw.
  row->setMarked(false);
  row->setMarkedAbove(false);
  row->setMarkedBelow(false);
  EXPECT_FALSE(row->needsDisplay());
  row->setMarked(true);
  EXPECT_TRUE(row->needsDisplay());
  window_->display();
  // The hover setter asks for a redraw even though this test never hovered the row, unlike the
  // mark setters above.
  row->setHovered(false);
  EXPECT_TRUE(row->needsDisplay());
}

// A flash is a separate sublayer over the row's highlight area, with its own animation. The row
// has to remove the sublayer itself once the fade has ended.
TEST_F(SidebarCellsTest, FlashFadesOutAndLeaves) {
  mac::Strong<HalvexSidebarRowView> row =
      mac::Make<HalvexSidebarRowView>(NSMakeRect(0, 0, 300, 37));
  Add(row.get());
  row->flash();
  ASSERT_TRUE(row->layer());
  ASSERT_EQ(1u, row->layer()->sublayers().size());
  // A plain pointer into the sublayer list, good only while the glow is attached. It is not used
  // after the clock moves.
  CALayer* glow = row->layer()->sublayers()[0].get();
  EXPECT_EQ(NSMakeRect(8, 0, 284, 37), glow->frame);
  EXPECT_EQ(8, glow->cornerRadius);
  EXPECT_EQ(Accent(0.16), glow->backgroundColor);
  // The layer's own opacity is already the final 0 while the animation shows 1. When the animation
  // ends, the layer falls back to 0 and the glow does not blink back into view.
  EXPECT_EQ(0, glow->opacity);
  EXPECT_NE(nullptr, glow->animationForKey("flash"));
  EXPECT_EQ(1, glow->presentationOpacity());
  // The glow is still there after 1.5 seconds and gone by 1.6, so removal falls between the two.
  task_environment_.FastForwardBy(base::Seconds(1.5));
  EXPECT_EQ(1u, row->layer()->sublayers().size());
  task_environment_.FastForwardBy(base::Seconds(0.1));
  EXPECT_TRUE(row->layer()->sublayers().empty());

  // A row view freed while it flashes leaves nothing behind.
  row->flash();
  row->removeFromSuperview();
  row.reset();
  // Runs the clock past the point where the glow would be removed. Anything still scheduled by the
  // flash has to cope with the row being gone.
  task_environment_.FastForwardBy(base::Seconds(2));
}

// A new item does not simply hold a default ShellRow: the item's kind is kShellRowTab, while
// ShellRow alone starts as kShellRowEntry.
TEST_F(SidebarCellsTest, ItemsStartAsTabRows) {
  mac::Strong<HalvexSidebarItem> item = mac::Make<HalvexSidebarItem>();
  EXPECT_EQ(kShellRowTab, item->row().kind);
  EXPECT_FALSE(item->isSection());
  EXPECT_TRUE(item->children().empty());
  EXPECT_EQ(kShellRowEntry, ShellRow().kind);
}

// Rows of items, 37 high, each with a plain cell.
class Rows : public NSObject,
             public NSOutlineViewDataSource,
             public NSOutlineViewDelegate {
 public:
  // The top level of the tree. The data source hands out plain pointers, so these strong
  // references, and those the items hold to their children, keep the rows alive while the outline
  // uses them.
  std::vector<mac::Strong<HalvexSidebarItem>> items;
  // A null item stands for the invisible root, whose children are the top-level items. The same
  // rule holds for outlineViewChildOfItem below.
  NSInteger outlineViewNumberOfChildrenOfItem(NSOutlineView*,
                                              NSObject* item) override {
    return static_cast<NSInteger>(
        item ? static_cast<HalvexSidebarItem*>(item)->children().size()
             : items.size());
  }
  NSObject* outlineViewChildOfItem(NSOutlineView*,
                                   NSInteger index,
                                   NSObject* item) override {
    return item ? static_cast<HalvexSidebarItem*>(item)->children()[index].get()
                : items[index].get();
  }
  // Leaves cannot be expanded. Unlike the two methods above, this one needs a real item, as it is
  // dereferenced without a null check.
  bool outlineViewIsItemExpandable(NSOutlineView*, NSObject* item) override {
    return !static_cast<HalvexSidebarItem*>(item)->children().empty();
  }
  mac::Strong<NSView> outlineViewViewForTableColumnItem(NSOutlineView*,
                                                        NSTableColumn*,
                                                        NSObject*) override {
    return mac::Make<NSTableCellView>();
  }
  double outlineViewHeightOfRowByItem(NSOutlineView*, NSObject*) override {
    // Expected positions build on this constant height: row n starts at 37 * n, for example row 3
    // at 111.
    return 37;
  }
};

// Shows 12 rows in a scroll view 200 high: the folder is row 0, its inner folder row 1, the
// deepest item row 2, and nine plain items are rows 3 to 11. The content is 12 * 37 = 444 high, so
// some rows are out of sight until the list scrolls.
class OutlineFixture : public SidebarCellsTest {
 protected:
  void SetUp() override {
    SidebarCellsTest::SetUp();
    scroll_ = mac::Make<NSScrollView>(NSMakeRect(0, 0, 300, 200));
    Add(scroll_.get());
    outline_ = mac::Make<HalvexSidebarOutline>();
    column_ = mac::Make<NSTableColumn>("row");
    column_->setWidth(300);
    outline_->addTableColumn(column_.get());
    // The outline column is the one whose cells get indented, so the column is added first and
    // then named as such.
    outline_->setOutlineTableColumn(column_.get());
    outline_->setAllowsMultipleSelection(true);
    outline_->setDataSource(rows_.get());
    outline_->setDelegate(rows_.get());
    scroll_->setDocumentView(outline_.get());
    // Three levels: a folder holding a folder holding a row.
    mac::Strong<HalvexSidebarItem> deep = mac::Make<HalvexSidebarItem>();
    mac::Strong<HalvexSidebarItem> inner = mac::Make<HalvexSidebarItem>();
    inner->setChildren({deep});
    folder_ = mac::Make<HalvexSidebarItem>();
    folder_->setChildren({inner});
    rows_->items.push_back(folder_);
    for (int i = 0; i < 9; ++i) {
      rows_->items.push_back(mac::Make<HalvexSidebarItem>());
    }
    outline_->reloadData();
    // Expands the inner folder as well. With the outer folder alone open, the deepest item would
    // have no row and the numbering below would be off by one.
    outline_->expandItem(folder_.get(), /*children=*/true);
  }
  void TearDown() override {
    // The outline and its scroll view are released before the base class drops the window and
    // resets AppKit.
    outline_.reset();
    scroll_.reset();
    SidebarCellsTest::TearDown();
  }
  // Installs a menu provider that notes each row it is asked about in asked_ and returns a menu
  // with the given number of items. With 0 it returns an empty menu, not a null one. The callback
  // keeps a plain pointer to asked_, which outlives the outline because TearDown releases the
  // outline first.
  void MenuWith(int items) {
    outline_->setMenuForRow(base::BindRepeating(
        [](std::vector<NSInteger>* asked, int items, NSInteger row) {
          asked->push_back(row);
          mac::Strong<NSMenu> menu = mac::Make<NSMenu>();
          for (int i = 0; i < items; ++i) {
            menu->addItemWithTitle(u"Item");
          }
          return menu;
        },
        &asked_, items));
  }

  mac::Strong<NSScrollView> scroll_;
  mac::Strong<HalvexSidebarOutline> outline_;
  mac::Strong<NSTableColumn> column_;
  mac::Strong<Rows> rows_ = mac::Make<Rows>();
  mac::Strong<HalvexSidebarItem> folder_;
  // Rows passed to the menu provider, in order of the calls. It is not cleared between calls of
  // MenuWith.
  std::vector<NSInteger> asked_;
};

// The first nested level is not indented further than the top level: both start at 18, and only
// the second nested level adds 8, giving 26. Cells end 8 before the right edge, so row 2 is 300 -
// 26 - 8 = 266 wide. An empty outline cell frame is what keeps the triangles away.
TEST_F(OutlineFixture, IndentationAndNoTriangles) {
  ASSERT_EQ(12, outline_->numberOfRows());
  struct Case {
    NSInteger row;
    double x;
  } cases[] = {{0, 18}, {1, 18}, {2, 26}, {3, 18}};
  for (const Case& c : cases) {
    const NSRect frame = outline_->frameOfCellAtColumn(0, c.row);
    EXPECT_EQ(c.x, frame.origin.x) << c.row;
    EXPECT_EQ(300 - c.x - 8, frame.size.width) << c.row;
    EXPECT_EQ(outline_->rectOfRow(c.row).origin.y, frame.origin.y);
    EXPECT_EQ(37, frame.size.height);
    EXPECT_EQ(NSRect{}, outline_->frameOfOutlineCellAtRow(c.row));
  }
  // A list too narrow for its indentation gives cells no width, never a
  // negative one.
  column_->setWidth(10);
  outline_->setFrameSize({10, outline_->frame().size.height});
  // Row 2 has the deepest indentation; unclamped, its width would be 10 - 26 - 8 = -24.
  EXPECT_EQ(0, outline_->frameOfCellAtColumn(0, 2).size.width);
}

// A menu opens only if a provider is set and its menu has items; otherwise the call returns false
// and nothing pops up.
TEST_F(OutlineFixture, ShowMenuAtRow) {
  EXPECT_FALSE(outline_->showMenuAtRow(0));
  MenuWith(0);
  EXPECT_FALSE(outline_->showMenuAtRow(0));
  EXPECT_TRUE(NSMenu::PopUpsForTesting().empty());
  MenuWith(1);
  // Puts the top of the visible rect at 74, the start of row 2. The cases with invalid rows expect
  // that y, so they must run before row 10 scrolls the list. With 12 rows, 12 is the first index
  // past the end. A valid row opens its menu at its bottom edge: row 10 at 11 * 37 = 407 and row 3
  // at 4 * 37 = 148.
  scroll_->contentView()->scrollToPoint({0, 74});
  struct Case {
    NSInteger row;
    NSPoint location;
  } cases[] = {
      // Invalid rows: the visible rect's origin, 18 in.
      {-1, {18, 74}},
      {12, {18, 74}},
      {1000, {18, 74}},
      // A row below the visible rect scrolls in; the menu opens at its
      // bottom edge.
      {10, {18, 407}},
      {3, {18, 148}},
  };
  for (const Case& c : cases) {
    NSMenu::ResetPopUpsForTesting();
    EXPECT_TRUE(outline_->showMenuAtRow(c.row)) << c.row;
    ASSERT_EQ(1u, NSMenu::PopUpsForTesting().size());
    EXPECT_EQ(c.location, NSMenu::PopUpsForTesting()[0].location) << c.row;
    EXPECT_FALSE(NSMenu::PopUpsForTesting()[0].positioned);
  }
  // Invalid rows reach the provider unchanged instead of being clamped. The leading 0 comes from
  // the empty menu: the provider was asked, though nothing opened. The first call of the test left
  // no entry, as no provider was set yet.
  EXPECT_EQ((std::vector<NSInteger>{0, -1, 12, 1000, 10, 3}), asked_);
}

// The key handler sees a key first, and if it takes the key nothing else happens. After that,
// Escape without Shift or Option goes to the escape callback, and Control with Return or keypad
// Enter opens the menu of the selected row. Adding Shift turns that shortcut off.
TEST_F(OutlineFixture, Keys) {
  // Key events go to the window's first responder, so the outline has to be it before any key is
  // pressed.
  window_->makeFirstResponder(outline_.get());
  MenuWith(1);
  std::vector<std::string> calls;
  // The callbacks hold pointers to these two flags, so each case can change the answers without
  // setting the callbacks again.
  bool handler_takes = false;
  bool escape_takes = true;
  outline_->setKeyHandler(base::BindRepeating(
      [](std::vector<std::string>* calls, bool* takes, NSEvent*) {
        calls->push_back("handler");
        return *takes;
      },
      &calls, &handler_takes));
  outline_->setEscaped(base::BindRepeating(
      [](std::vector<std::string>* calls, bool* takes) {
        calls->push_back("escaped");
        return *takes;
      },
      &calls, &escape_takes));
  struct Case {
    const char* name;
    uint16_t key;
    uint64_t modifiers;
    bool handler_takes;
    bool escape_takes;
    bool selected;
    std::vector<std::string> calls;
    bool menu;
  } cases[] = {
      {"handler first", kVK_Escape, 0, true, true, true, {"handler"}, false},
      {"escape",
       kVK_Escape,
       0,
       false,
       true,
       true,
       {"handler", "escaped"},
       false},
      {"escape not taken",
       kVK_Escape,
       0,
       false,
       false,
       true,
       {"handler", "escaped"},
       false},
      {"shift escape",
       kVK_Escape,
       NSEventModifierFlagShift,
       false,
       true,
       true,
       {"handler"},
       false},
      {"option escape",
       kVK_Escape,
       NSEventModifierFlagOption,
       false,
       true,
       true,
       {"handler"},
       false},
      {"control return",
       kVK_Return,
       NSEventModifierFlagControl,
       false,
       true,
       true,
       {"handler"},
       true},
      {"control enter",
       kVK_ANSI_KeypadEnter,
       NSEventModifierFlagControl,
       false,
       true,
       true,
       {"handler"},
       true},
      {"control return without selection",
       kVK_Return,
       NSEventModifierFlagControl,
       false,
       true,
       false,
       {"handler"},
       false},
      {"control shift return",
       kVK_Return,
       NSEventModifierFlagControl | NSEventModifierFlagShift,
       false,
       true,
       true,
       {"handler"},
       false},
      {"plain return", kVK_Return, 0, false, true, true, {"handler"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    NSMenu::ResetPopUpsForTesting();
    handler_takes = c.handler_takes;
    escape_takes = c.escape_takes;
    // The selection is replaced, not extended, so an empty index set clears what the previous case
    // selected.
    outline_->selectRowIndexes(
        c.selected ? NSIndexSet::indexSetWithIndex(4) : NSIndexSet(), false);
    generator_.PressKey(c.key, u"", c.modifiers);
    EXPECT_EQ(c.calls, calls);
    EXPECT_EQ(c.menu, NSMenu::PopUpsForTesting().size() == 1);
  }
}

// Gaining and losing first responder status are reported separately. Leaving with the mouse
// reports row -1, which stands for no row.
TEST_F(OutlineFixture, FirstResponderAndHoverBlocks) {
  std::vector<std::string> calls;
  outline_->setKeysChanged(base::BindRepeating(
      [](std::vector<std::string>* calls, bool has) {
        calls->push_back(has ? "keys" : "no keys");
      },
      &calls));
  outline_->setHoverChanged(base::BindRepeating(
      [](std::vector<std::string>* calls, NSInteger row) {
        calls->push_back("hover " + std::to_string(row));
      },
      &calls));
  window_->makeFirstResponder(outline_.get());
  window_->makeFirstResponder(nullptr);
  NSEvent exited(NSEventTypeMouseExited, base::TimeTicks::Now());
  outline_->mouseExited(&exited);
  EXPECT_EQ((std::vector<std::string>{"keys", "no keys", "hover -1"}), calls);
}

// Every frame follows from the cell's width of 274 and height of 37, with items centred
// vertically: an 18 high button sits at (37 - 18) / 2 = 9.5. The close button ends 12 from the
// right, at 262, and the title stops 4 before its left edge of 244.
TEST_F(SidebarCellsTest, CellLayout) {
  mac::Strong<HalvexSidebarCell> cell =
      mac::Make<HalvexSidebarCell>(NSMakeRect(0, 0, 274, 37));
  Add(cell.get());
  // Lays the cell out before reading the title's right edge. The checks of other frames that
  // follow a call rely on that layout.
  auto title_right = [&cell] {
    cell->layout();
    return NSMaxX(cell->textField()->frame());
  };
  // With the close button the title stops 34 from the right; without, 12.
  EXPECT_EQ(274 - 34, title_right());
  EXPECT_EQ(NSMakeRect(244, 9.5, 18, 18), cell->closeButton()->frame());
  EXPECT_EQ(NSMakeRect(0, 10.5, 16, 16), cell->imageView()->frame());
  EXPECT_EQ(NSMakeRect(0, 9.5, 18, 18), cell->starButton()->frame());
  cell->closeButton()->setHidden(true);
  EXPECT_EQ(274 - 12, title_right());
  cell->closeButton()->setHidden(false);
  // Sharing and picture-in-picture marks come before the close button.
  cell->setShared(true);
  // The sharing icon takes 18: its own width of 14 and a gap of 4, so it spans 226 to 240 and the
  // title ends at 222.
  EXPECT_EQ(274 - 34 - 18, title_right());
  EXPECT_EQ(NSMakeRect(226, 11.5, 14, 14), cell->sharingIcon()->frame());
  cell->setPictureInPicture(true);
  // The picture-in-picture mark takes 22 more, which moves the title's end from 222 to 200.
  // Clearing both marks gives all the room back.
  EXPECT_EQ(274 - 34 - 18 - 22, title_right());
  cell->setShared(false);
  cell->setPictureInPicture(false);
  EXPECT_EQ(274 - 34, title_right());
  // A helper icon takes 16 at the right of the title.
  cell->setHelperIcon(NSImage::imageWithSystemSymbolName("globe", {}));
  EXPECT_EQ(274 - 34 - 16, title_right());
  // The helper is 12 wide and ends at 240, where the title ended before. The remaining 4 of its 16
  // are the gap to the title.
  EXPECT_EQ(NSMakeRect(228, 12.5, 12, 12), cell->helperIcon()->frame());

  // A second half splits the room at the half line; the helper is not
  // placed then.
  const std::u16string second = u"Second";
  // The second title is passed by pointer: a string turns the split on, and null, further down,
  // turns it off.
  cell->setSecondIcon(NSImage(), &second);
  cell->layout();
  const double r = 274 - 34;
  // Here r is 240 and s is 120. The first title ends at 114, the line stands at 120, the second
  // icon spans 127 to 143, and the second title runs from 149 to 240.
  const double s = std::floor(r / 2);
  EXPECT_EQ(s - 6, NSMaxX(cell->textField()->frame()));
  EXPECT_EQ(NSMakeRect(s, 10.5, 1, 16), cell->halfLine()->frame());
  EXPECT_EQ(NSMakeRect(s + 7, 10.5, 16, 16), cell->secondIcon()->frame());
  EXPECT_EQ(s + 29, NSMinX(cell->secondTitle()->frame()));
  EXPECT_EQ(r, NSMaxX(cell->secondTitle()->frame()));
  EXPECT_FALSE(cell->isSecondHalf(s - 1));
  // The half line itself belongs to the second half.
  EXPECT_TRUE(cell->isSecondHalf(s));
  cell->setSecondIcon(NSImage(), nullptr);
  EXPECT_TRUE(cell->halfLine()->isHidden());
  EXPECT_EQ(u"", cell->secondTitle()->stringValue());
  // Without a second half no position counts as second, however far right, so stale split geometry
  // must not be used.
  EXPECT_FALSE(cell->isSecondHalf(s));
  EXPECT_FALSE(cell->isSecondHalf(1e9));

  // A cell too narrow for anything gives its title no width.
  cell->setFrameSize({10, 37});
  cell->layout();
  EXPECT_EQ(0, cell->textField()->frame().size.width);
}

// Turning a mark off on a cell that never had it must not create its view. The views appear when a
// mark is first turned on.
TEST_F(SidebarCellsTest, MarksMadeOnFirstUse) {
  mac::Strong<HalvexSidebarCell> cell = mac::Make<HalvexSidebarCell>();
  cell->setPictureInPicture(false);
  cell->setShared(false);
  EXPECT_FALSE(cell->hasPipButton());
  EXPECT_EQ(nullptr, cell->sharingIcon());
  cell->setPictureInPicture(true);
  ASSERT_TRUE(cell->hasPipButton());
  EXPECT_FALSE(cell->pipButton()->isHidden());
  EXPECT_EQ("halvex-pip", cell->pipButton()->identifier());
  EXPECT_EQ(u"Exit Picture in Picture",
            cell->pipButton()->accessibilityLabel());
  cell->setShared(true);
  ASSERT_NE(nullptr, cell->sharingIcon());
  EXPECT_EQ(NSColor::systemRedColor(), cell->sharingIcon()->contentTintColor());
  EXPECT_EQ(u"Close", cell->closeButton()->toolTip());
}

// The star takes the favicon's place while the pointer is over it, so the favicon's alpha is 0
// exactly when the star has an image. The events are handed to the button directly, so the cell
// needs no window.
TEST_F(SidebarCellsTest, StarShowsUnderThePointerOnly) {
  mac::Strong<HalvexSidebarCell> cell =
      mac::Make<HalvexSidebarCell>(NSMakeRect(0, 0, 274, 37));
  HalvexStarButton* star = cell->starButton();
  NSEvent entered(NSEventTypeMouseEntered, base::TimeTicks::Now());
  NSEvent exited(NSEventTypeMouseExited, base::TimeTicks::Now());
  // Hidden, hovering shows nothing.
  star->mouseEntered(&entered);
  EXPECT_TRUE(star->image().IsNull());
  EXPECT_EQ(1, cell->imageView()->alphaValue());
  // The look describes what a click would do, not the present state: a filled star offers removal
  // and shows the crossed-out symbol.
  struct Case {
    bool filled;
    const char* symbol;
    NSColor tint;
    const char16_t* tip;
  } cases[] = {
      {false, "star", NSColor::controlAccentColor(), u"Add to Favorites"},
      {true, "star.slash", NSColor::secondaryLabelColor(),
       u"Remove from Favorites"},
  };
  for (const Case& c : cases) {
    // The previous case ends with the star hidden, and a hidden star ignores hovering.
    star->setHidden(false);
    star->setFilled(c.filled);
    EXPECT_EQ(c.tint, star->contentTintColor());
    EXPECT_EQ(c.tip, star->toolTip());
    EXPECT_EQ(c.tip, star->accessibilityLabel());
    star->mouseEntered(&entered);
    EXPECT_EQ(c.symbol, star->image().name());
    EXPECT_EQ(0, cell->imageView()->alphaValue());
    // Filling while shown shows the matching star.
    star->setFilled(!c.filled);
    EXPECT_NE(c.symbol, star->image().name());
    star->setFilled(c.filled);
    star->mouseExited(&exited);
    EXPECT_TRUE(star->image().IsNull());
    EXPECT_EQ(1, cell->imageView()->alphaValue());
    // Hiding a shown star gives the favicon back.
    star->mouseEntered(&entered);
    star->setHidden(true);
    EXPECT_TRUE(star->image().IsNull());
    EXPECT_EQ(1, cell->imageView()->alphaValue());
  }
}

// An edit reports its end through a callback that gets the text and whether it was cancelled. Each
// pair in done is one such report, so its size shows that an edit ended exactly once.
TEST_F(SidebarCellsTest, TitleEditing) {
  mac::Strong<HalvexSidebarCell> cell =
      mac::Make<HalvexSidebarCell>(NSMakeRect(0, 0, 274, 37));
  std::vector<std::pair<std::u16string, bool>> done;
  auto record = [&done](std::vector<std::pair<std::u16string, bool>>* d,
                        const std::u16string& text,
                        bool cancelled) { d->emplace_back(text, cancelled); };
  // Not in a window: nothing starts.
  cell->beginEditingTitle(u"Name", base::BindOnce(record, &done));
  EXPECT_FALSE(cell->editing());

  // The cell sits in an outline view because focus is expected to go back to that list when Return
  // or Escape ends the edit.
  mac::Strong<NSOutlineView> list = mac::Make<NSOutlineView>();
  list->setFrame(NSMakeRect(0, 0, 300, 100));
  Add(list.get());
  list->addSubview(cell.get());
  struct Case {
    const char* name;
    uint16_t key;
    std::u16string characters;
    bool cancelled;
  } cases[] = {
      {"return", kVK_Return, u"\r", false},
      {"escape", kVK_Escape, u"\x1b", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    done.clear();
    cell->beginEditingTitle(u"Name", base::BindOnce(record, &done));
    ASSERT_TRUE(cell->editing());
    // A second start while editing does nothing.
    cell->beginEditingTitle(u"Other", base::BindOnce(record, &done));
    NSTextField* field = cell->textField();
    EXPECT_TRUE(field->isEditable());
    EXPECT_TRUE(field->drawsBackground());
    EXPECT_EQ(1, field->layer()->borderWidth);
    EXPECT_EQ(4, field->layer()->cornerRadius);
    // The buttons are hidden for the length of the edit, leaving the row to the text field.
    EXPECT_TRUE(cell->closeButton()->isHidden());
    EXPECT_TRUE(cell->starButton()->isHidden());
    auto* editor = dynamic_cast<NSTextView*>(window_->firstResponder());
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(field, editor->editedField());
    // The whole title is selected. The length of 4 also shows that the second start did not
    // replace \"Name\" with \"Other\", which would give 5.
    EXPECT_EQ(NSMakeRange(0, 4), editor->selectedRange());
    // Typing replaces the selected title, so the field holds \"New\" and not \"NameNew\".
    generator_.Type(u"New");
    generator_.PressKey(c.key, c.characters);
    EXPECT_FALSE(cell->editing());
    EXPECT_FALSE(field->isEditable());
    EXPECT_EQ(0, field->layer()->borderWidth);
    EXPECT_EQ(list.get(), window_->firstResponder());
    // One report although the edit was started twice: the callback of the ignored start is never
    // run.
    ASSERT_EQ(1u, done.size());
    // Escape passes on the typed text too. Whoever receives the report must look at the cancelled
    // flag before using the text.
    EXPECT_EQ(u"New", done[0].first);
    EXPECT_EQ(c.cancelled, done[0].second);
    // The buttons stay hidden: the content refreshes the row.
    EXPECT_TRUE(cell->closeButton()->isHidden());
  }

  // A click elsewhere ends an edit too, once.
  done.clear();
  cell->beginEditingTitle(u"Name", base::BindOnce(record, &done));
  // Taking focus away ends the edit as a commit, not a cancel. The second change of focus must not
  // report it again.
  window_->makeFirstResponder(nullptr);
  window_->makeFirstResponder(list.get());
  ASSERT_EQ(1u, done.size());
  EXPECT_FALSE(done[0].second);
}

// The initial is the first character as a reader sees it, not the first UTF-16 unit. An e with a
// combining accent keeps the accent, and the house emoji keeps both halves of its surrogate pair.
// An empty name gives an empty initial.
TEST_F(SidebarCellsTest, HeaderInitialFillAndLayout) {
  mac::Strong<HalvexSidebarHeader> header =
      mac::Make<HalvexSidebarHeader>(NSMakeRect(0, 0, 274, 37));
  Add(header.get());
  struct Case {
    std::u16string name;
    std::u16string initial;
  } cases[] = {
      {u"Work", u"W"},
      {u"", u""},
      {u"e\u0301cole", u"e\u0301"},
      {u"\U0001F3E0 Home", u"\U0001F3E0"},
      {u"工作", u"工"},
  };
  for (const Case& c : cases) {
    header->setSpaceName(c.name);
    EXPECT_EQ(c.initial, header->initial()->stringValue());
    EXPECT_EQ(c.name, header->textField()->stringValue());
  }
  const NSAppearance light = NSAppearance::Aqua();
  // Until a space colour is set, the icon is filled with the accent colour.
  EXPECT_EQ(NSColor::controlAccentColor(),
            header->spaceIcon()->layer()->backgroundColor);
  header->setSpaceColor("cyan");
  EXPECT_EQ(SpaceTintColor("cyan", true, light),
            header->spaceIcon()->layer()->backgroundColor);
  // Private mode overrides the space colour and swaps the initial for an icon. The colour is kept
  // underneath, as the cyan check after leaving private mode shows.
  header->setPrivate(true);
  EXPECT_EQ(NSColor::systemIndigoColor(),
            header->spaceIcon()->layer()->backgroundColor);
  EXPECT_FALSE(header->privateIcon()->isHidden());
  EXPECT_TRUE(header->initial()->isHidden());
  header->setPrivate(false);
  EXPECT_TRUE(header->privateIcon()->isHidden());
  // The tint depends on the appearance, so a change of appearance has to set the layer's
  // background again.
  header->setAppearance(NSAppearance::DarkAqua());
  EXPECT_EQ(SpaceTintColor("cyan", true, NSAppearance::DarkAqua()),
            header->spaceIcon()->layer()->backgroundColor);

  header->setSpaceName(u"Work");
  header->count()->setStringValue(u"12");
  header->layout();
  // Laid out from both ends: the icon spans 0 to 18 and the title starts 8 later, at 26. On the
  // right the chevron starts at 247, the count ends 6 before it at 241, and the title ends 6
  // before the count. The count's width depends on its text, so the title is checked against the
  // count's actual left edge.
  EXPECT_EQ(NSMakeRect(0, 9.5, 18, 18), header->spaceIcon()->frame());
  EXPECT_EQ(NSMakeRect(247, 12.5, 12, 12), header->chevron()->frame());
  const NSRect count = header->count()->frame();
  EXPECT_EQ(247 - 6, NSMaxX(count));
  EXPECT_EQ(NSMinX(count) - 6, NSMaxX(header->textField()->frame()));
  EXPECT_EQ(26, NSMinX(header->textField()->frame()));
  EXPECT_TRUE(header->count()->font().monospacedDigits);
  EXPECT_EQ(NSColor::tertiaryLabelColor(), header->count()->textColor());
}

// The content is centred 18.5 above the bottom, half of a plain row. At 37 that is the middle; at
// 53 it is 34.5, leaving the extra 16 above it. At 10 it is -8.5: the position is not clamped to
// the cell.
TEST_F(SidebarCellsTest, NewTabCellSitsAboveTheBottom) {
  for (double height : {37.0, 53.0, 10.0}) {
    mac::Strong<HalvexNewTabCell> cell =
        mac::Make<HalvexNewTabCell>(NSMakeRect(0, 0, 274, height));
    cell->layout();
    const double a = height - 18.5;
    EXPECT_EQ(NSMakeRect(2, a - 6, 12, 12), cell->plus()->frame()) << height;
    EXPECT_EQ(a, NSMidY(cell->textField()->frame())) << height;
    EXPECT_EQ(u"New Tab", cell->accessibilityLabel());
    EXPECT_EQ(NSAccessibilityButtonRole, cell->accessibilityRole());
    EXPECT_FALSE(cell->accessibilityIsIgnored());
  }
  // The language is switched before the new cell is made, so its title comes from the new locale.
  locale_.Use("zh-CN");
  mac::Strong<HalvexNewTabCell> cell = mac::Make<HalvexNewTabCell>();
  EXPECT_EQ(u"新标签页", cell->textField()->stringValue());
}

// The hint is an overlay that draws in the coordinates of an outline view and draws nothing
// without one. Each case goes through no outline, a live outline and a freed one.
TEST_F(SidebarCellsTest, DropHintLooks) {
  mac::Strong<HalvexDropHint> hint =
      mac::Make<HalvexDropHint>(NSMakeRect(0, 0, 300, 400));
  Add(hint.get());
  // The hint must not catch the mouse, or it would block the list it covers.
  EXPECT_EQ(nullptr, hint->hitTest({10, 10}));
  struct Case {
    const char* name;
    DropHintLook look;
    std::u16string label;
    bool dark;
    // Kinds and rects of what is drawn, in order.
    std::vector<std::pair<NSDisplayItem::Kind, NSRect>> drawn;
  };
  DropHintLook tint;
  tint.tint = true;
  tint.tint_rect = NSMakeRect(10, 20, 100, 37);
  DropHintLook outline;
  outline.outline = true;
  outline.outline_rect = NSMakeRect(10, 20, 100, 37);
  // The line is a 6 by 6 ring followed by a bar 2 high, both centred on line_y: 47 to 53 and 49 to
  // 51. The ring starts 1 after line_start, at 21, and the bar at 27. As line_end is 10 here, the
  // bar's length is held at 0.
  DropHintLook line;
  line.line = true;
  line.line_y = 50;
  line.line_start = 20;
  line.line_end = 10;
  // The pill ends at label_right and is 20 high around label_y, so it spans 90 to 110. Without
  // label text there is no pill at all.
  DropHintLook label;
  label.label_right = 20;
  label.label_y = 100;
  const Case cases[] = {
      {"nothing", DropHintLook(), u"", false, {}},
      {"tint",
       tint,
       u"",
       false,
       {{NSDisplayItem::Kind::kFill, NSMakeRect(10, 20, 100, 37)}}},
      {"outline",
       outline,
       u"",
       false,
       {{NSDisplayItem::Kind::kStroke, NSMakeRect(11, 21, 98, 35)}}},
      // An insertion line whose end lies before its start has no length.
      {"line",
       line,
       u"",
       false,
       {{NSDisplayItem::Kind::kStroke, NSMakeRect(21, 47, 6, 6)},
        {NSDisplayItem::Kind::kFill, NSMakeRect(27, 49, 0, 2)}}},
      {"empty label", label, u"", false, {}},
      // A pill that would start left of the list starts at 0.
      {"label near the edge",
       label,
       u"Move",
       false,
       {{NSDisplayItem::Kind::kFill, NSMakeRect(0, 90, 0, 20)},
        {NSDisplayItem::Kind::kText, NSRect{}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Detaches the outline before the look is set, to show that a look alone draws nothing.
    hint->setOutline(nullptr);
    hint->showLook(c.look, c.label);
    window_->display();
    // No outline: nothing drawn whatever the look.
    EXPECT_TRUE(
        window_->displayList().GroupsOf(hint->className())[0]->items.empty());
    // An outline in a list as tall as the hint.
    mac::Strong<NSScrollView> scroll =
        mac::Make<NSScrollView>(NSMakeRect(0, 0, 300, 400));
    mac::Strong<NSOutlineView> coords = mac::Make<NSOutlineView>();
    scroll->setDocumentView(coords.get());
    // The list goes below the hint in the same place and at the same size, so its coordinates
    // match the hint's and the expected rects need no conversion.
    window_->contentView()->addSubview(
        scroll.get(), NSWindowOrderingMode::kBelow, hint.get());
    hint->setOutline(coords.get());
    window_->display();
    const std::vector<NSDisplayItem>& items =
        window_->displayList().GroupsOf(hint->className())[0]->items;
    ASSERT_EQ(c.drawn.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(c.drawn[i].first, items[i].kind) << i;
      // Text items, and items with an expected width of 0, are compared by kind only. The width of
      // a pill depends on its text, so its left edge is checked separately below.
      if (c.drawn[i].first != NSDisplayItem::Kind::kText &&
          c.drawn[i].second.size.width > 0) {
        EXPECT_EQ(c.drawn[i].second, items[i].rect) << i;
      }
    }
    // Compared as a std::string because name is a char pointer, and == on pointers would compare
    // addresses.
    if (std::string(c.name) == "label near the edge") {
      EXPECT_EQ(0, items[0].rect.origin.x);
      // The shadow belongs to the pill alone; the text on it is drawn without one.
      EXPECT_TRUE(items[0].shadow);
      EXPECT_FALSE(items[1].shadow);
      EXPECT_EQ(NSColor::whiteColor(), items[1].color);
    }
    if (std::string(c.name) == "tint") {
      EXPECT_EQ(Accent(0.075), items[0].color);
      // The tint is stronger in dark mode, 0.16 against 0.075. The item is fetched again after the
      // display call, as items was read from the earlier drawing.
      hint->setAppearance(NSAppearance::DarkAqua());
      window_->display();
      EXPECT_EQ(Accent(0.16), window_->displayList()
                                  .GroupsOf(hint->className())[0]
                                  ->items[0]
                                  .color);
      // Drops the override, so the remaining cases are drawn in the inherited appearance again.
      hint->setAppearance(std::nullopt);
    }
    // The view tree and both strong references have to let go before the outline is really freed.
    // The hint is not told with setOutline(nullptr), so it has to notice by itself that the
    // outline is gone.
    scroll->removeFromSuperview();
    scroll.reset();
    coords.reset();
    // The outline gone, the hint draws nothing.
    window_->display();
    EXPECT_TRUE(
        window_->displayList().GroupsOf(hint->className())[0]->items.empty());
  }
}

}  // namespace
}  // namespace halvex
