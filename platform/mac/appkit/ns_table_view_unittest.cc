/*
 * Drives an outline view in a 300 by 200 window and checks what it shows, asks for, selects and
 * reports. The fixture puts the outline in a scroll view and makes one Source its data source,
 * delegate and click target. Tests add Node objects to the Source's tree, reload, then act on the
 * outline directly or through generated mouse clicks. The Source logs what the outline asks and
 * tells it, so a test clears the log it needs just before the step it checks. A last test without
 * the fixture covers the bounds notifications of a clip view.
 */
#include "mac/appkit/ns_table_view.h"

#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_scroll_view.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace {

// An outline item: a name and its children.
class Node : public NSObject {
 public:
  explicit Node(std::string name) : name(std::move(name)) {}
  // The pointer returned is borrowed: `children` owns the node. It stays valid while more children
  // are added, because the vector moves the strong references and not the nodes.
  Node* Add(std::string child) {
    children.push_back(mac::Make<Node>(std::move(child)));
    return children.back().get();
  }
  std::string name;
  std::vector<mac::Strong<Node>> children;
};

// Answers from a tree of nodes; cells are reused by the "cell" identifier
// and counted; it may change proposed selections and refuse expansions.
class Source : public NSObject,
               public NSOutlineViewDataSource,
               public NSOutlineViewDelegate {
 public:
  Node root{"root"};
  int cells_made = 0;
  int cells_asked = 0;
  std::vector<std::string> asked_names;
  std::vector<std::string> events;
  std::vector<NSIndexSet> proposals;
  // Replaces every proposal when set.
  std::optional<NSIndexSet> answer;
  bool allow_expand = true;
  double height_of_tall = 40;

  // A null item stands for the root, which has no row of its own, so the same methods answer for
  // top-level and nested rows. The cast relies on Node being the only kind of item this source
  // hands out.
  Node* NodeOf(NSObject* item) {
    return item ? static_cast<Node*>(item) : &root;
  }

  NSInteger outlineViewNumberOfChildrenOfItem(NSOutlineView*,
                                              NSObject* item) override {
    return static_cast<NSInteger>(NodeOf(item)->children.size());
  }
  NSObject* outlineViewChildOfItem(NSOutlineView*,
                                   NSInteger index,
                                   NSObject* item) override {
    // The index is used unchecked, so the outline has to stay below the count given by the method
    // above.
    return NodeOf(item)->children[index].get();
  }
  bool outlineViewIsItemExpandable(NSOutlineView*, NSObject* item) override {
    return !NodeOf(item)->children.empty();
  }
  mac::Strong<NSView> outlineViewViewForTableColumnItem(
      NSOutlineView* outline,
      NSTableColumn*,
      NSObject* item) override {
    // Counts each request, while cells_made counts only those the reuse pool could not serve. The
    // difference is the number of cells reused.
    ++cells_asked;
    asked_names.push_back(NodeOf(item)->name);
    mac::Strong<NSView> cell = outline->makeViewWithIdentifier("cell", this);
    if (!cell) {
      ++cells_made;
      cell = mac::Make<NSTableCellView>();
      cell->setIdentifier("cell");
    }
    return cell;
  }
  double outlineViewHeightOfRowByItem(NSOutlineView*, NSObject* item) override {
    // -1 leaves the row at the outline's own row height, which SetUp makes 20.
    return NodeOf(item)->name.starts_with("tall") ? height_of_tall : -1;
  }
  bool outlineViewShouldExpandItem(NSOutlineView*, NSObject*) override {
    return allow_expand;
  }
  NSIndexSet outlineViewSelectionIndexesForProposedSelection(
      NSOutlineView*,
      const NSIndexSet& proposed) override {
    // Logged before the answer is applied, so a test sees what the outline proposed even when the
    // delegate overrides it.
    proposals.push_back(proposed);
    // An empty set in `answer` still counts as an answer and selects nothing; only an unset one
    // lets the proposal through.
    return answer ? *answer : proposed;
  }
  void outlineViewSelectionDidChange(const NSNotification&) override {
    events.push_back("selection");
  }
  void outlineViewItemDidExpand(const NSNotification& note) override {
    events.push_back("expand " + NameIn(note));
  }
  void outlineViewItemDidCollapse(const NSNotification& note) override {
    events.push_back("collapse " + NameIn(note));
  }
  bool performAction(SEL action, NSObject* sender) override {
    events.push_back(std::string("action ") + action.name());
    return true;
  }

 private:
  static std::string NameIn(const NSNotification& note) {
    auto it = note.userInfo.find(NSOutlineViewItemKey);
    // A notification without the item shows up as "?" in the log and fails the comparison there.
    return it == note.userInfo.end()
               ? "?"
               : static_cast<Node*>(it->second.get())->name;
  }
};

class OutlineViewTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 300, 200));
    window_->makeKeyAndOrderFront(nullptr);
    scroll_ = mac::Make<NSScrollView>(NSMakeRect(0, 0, 300, 200));
    window_->contentView()->addSubview(scroll_.get());
    outline_ = mac::Make<NSOutlineView>();
    column_ = mac::Make<NSTableColumn>("row");
    column_->setWidth(300);
    outline_->addTableColumn(column_.get());
    outline_->setOutlineTableColumn(column_.get());
    // The indentation of 8 and row height of 20 are behind the expected numbers in the tests: row
    // n starts at 20 * n when no row is tall, and a cell at level n starts at 8 * (n + 1).
    outline_->setIndentationPerLevel(8);
    outline_->setRowHeight(20);
    outline_->setAllowsMultipleSelection(true);
    outline_->setDataSource(source_.get());
    outline_->setDelegate(source_.get());
    outline_->setTarget(source_.get());
    outline_->setAction(SEL("rowClicked:"));
    scroll_->setDocumentView(outline_.get());
  }
  void TearDown() override {
    // The views go before AppKit is reset. The source is a member that lives until the fixture is
    // destroyed, so it outlasts the outline unless a test drops it.
    outline_.reset();
    scroll_.reset();
    window_.reset();
    mac::test::ResetAppKitForTesting();
  }

  void Rows(int count) {
    for (int i = 0; i < count; ++i) {
      source_->root.Add("row " + std::to_string(i));
    }
    // The outline learns of the added nodes only through this reload; the tree itself does not
    // announce changes.
    outline_->reloadData();
  }
  int RowViews() const {
    int count = 0;
    // Counts the rows that have a view at this moment, which is far fewer than numberOfRows for a
    // long list.
    outline_->enumerateAvailableRowViewsUsingBlock(
        [&count](NSTableRowView*, NSInteger) { ++count; });
    return count;
  }
  void Click(NSInteger row, uint64_t modifiers) {
    // Aims at the middle of the row, going from outline to window to screen coordinates. For a row
    // that does not exist the rect is empty, so the click lands on the outline's origin.
    const NSRect rect = outline_->rectOfRow(row);
    const NSPoint in_window =
        outline_->convertPointToView({NSMidX(rect), NSMidY(rect)}, nullptr);
    generator_.MoveTo(window_->convertPointToScreen(in_window));
    // The modifiers go with the press only; the release carries none.
    generator_.PressLeft(modifiers);
    generator_.ReleaseLeft();
    generator_.Run();
  }
  std::vector<NSInteger> Selected() const {
    const NSIndexSet& set = outline_->selectedRowIndexes();
    return std::vector<NSInteger>(set.begin(), set.end());
  }

  // Declared before the generator, which takes its address and so must be built after it and
  // destroyed before it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  mac::Strong<NSWindow> window_;
  mac::Strong<NSScrollView> scroll_;
  mac::Strong<NSOutlineView> outline_;
  mac::Strong<NSTableColumn> column_;
  // This reference keeps the source alive, as the outline holds its data source and delegate
  // weakly.
  mac::Strong<Source> source_ = mac::Make<Source>();
};

TEST_F(OutlineViewTest, ViewsOnlyForVisibleRowsAndCellsReused) {
  Rows(1000);
  EXPECT_EQ(1000, outline_->numberOfRows());
  EXPECT_EQ(20000, outline_->frame().size.height);
  // 200 points show rows 0 to 9.
  EXPECT_EQ(10, RowViews());
  EXPECT_EQ(10, source_->cells_made);
  EXPECT_NE(nullptr, outline_->rowViewAtRow(9, false));
  EXPECT_EQ(nullptr, outline_->rowViewAtRow(10, false));
  for (int page = 1; page <= 20; ++page) {
    // Each step is a full page of 200 points, so no row stays in view and ten cells are needed
    // anew each time.
    scroll_->contentView()->scrollToPoint({0, page * 200.0});
    window_->display();
    EXPECT_EQ(10, RowViews()) << page;
  }
  // Scrolled cells came back from the reuse pool.
  EXPECT_EQ(10, source_->cells_made);
  // 10 for the first screen and 10 for each of the 20 pages.
  EXPECT_EQ(210, source_->cells_asked);
  // The last scroll went to 4000, which shows rows 200 to 209, so row 205 has a view without
  // asking for one to be made.
  NSView* cell = outline_->viewAtColumn(0, 205, false);
  ASSERT_NE(nullptr, cell);
  EXPECT_EQ(205, outline_->rowForView(cell));
  EXPECT_EQ(-1, outline_->rowForView(scroll_.get()));
  // Asked for with make, a far row gets its views.
  EXPECT_EQ(nullptr, outline_->viewAtColumn(0, 900, false));
  NSView* far = outline_->viewAtColumn(0, 900, true);
  ASSERT_NE(nullptr, far);
  EXPECT_EQ(900, outline_->rowForView(far));
  // Asking to make a view does not help past the end: rows are 0 to 999 and the only column is 0.
  EXPECT_EQ(nullptr, outline_->viewAtColumn(0, 1000, true));
  EXPECT_EQ(nullptr, outline_->viewAtColumn(1, 0, true));
  EXPECT_EQ(nullptr, outline_->rowViewAtRow(-1, true));
}

TEST_F(OutlineViewTest, VariableHeightsAndRowLookups) {
  source_->root.Add("a");
  source_->root.Add("tall b");
  source_->root.Add("c");
  outline_->reloadData();
  // The rows span 0 to 20, 20 to 60 and 60 to 80. A row owns its top edge but not its bottom one,
  // so 20 is row 1 and 80 is already past the last row.
  struct Case {
    double y;
    NSInteger row;
  } cases[] = {
      {-1, -1}, {0, 0},    {19.9, 0}, {20, 1},   {59.9, 1},
      {60, 2},  {79.9, 2}, {80, -1},  {1e9, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.row, outline_->rowAtPoint({10, c.y})) << c.y;
  }
  EXPECT_EQ(NSMakeRect(0, 20, 300, 40), outline_->rectOfRow(1));
  EXPECT_EQ(NSRect{}, outline_->rectOfRow(3));
  source_->height_of_tall = 10;
  // Changing the height in the source is not enough; the outline is told which row to measure
  // again. Row 2 then starts at 20 + 10 = 30.
  outline_->noteHeightOfRowsWithIndexesChanged(
      NSIndexSet::indexSetWithIndex(1));
  EXPECT_EQ(NSMakeRect(0, 30, 300, 20), outline_->rectOfRow(2));
  // A cell starts one indentation in, more for each level.
  EXPECT_EQ(8, outline_->frameOfCellAtColumn(0, 0).origin.x);
}

TEST_F(OutlineViewTest, ExpandAndCollapseNotifyWithTheItem) {
  Node* folder = source_->root.Add("folder");
  Node* inner = folder->Add("inner");
  inner->Add("leaf");
  source_->root.Add("after");
  outline_->reloadData();
  ASSERT_EQ(2, outline_->numberOfRows());
  outline_->selectRowIndexes(NSIndexSet::indexSetWithIndex(1), false);
  // Drops the "selection" event of the call above, so that only the expansion is checked.
  source_->events.clear();

  outline_->expandItem(folder);
  // The selected row's index moves from 1 to 2 here without a "selection" event, since the
  // selected item is the same.
  EXPECT_EQ((std::vector<std::string>{"expand folder"}), source_->events);
  // The rows are now folder, inner and after. The leaf stays hidden because inner is still
  // collapsed.
  EXPECT_EQ(3, outline_->numberOfRows());
  EXPECT_EQ(inner, outline_->itemAtRow(1));
  EXPECT_EQ(1, outline_->levelForRow(1));
  EXPECT_EQ(folder, outline_->parentForItem(inner));
  EXPECT_EQ(nullptr, outline_->parentForItem(folder));
  // The selection stays with "after", now one row lower.
  EXPECT_EQ((std::vector<NSInteger>{2}), Selected());
  // The cell of a nested row is indented by its level.
  EXPECT_EQ(16, outline_->frameOfCellAtColumn(0, 1).origin.x);

  // Expanding twice, or a leaf, says nothing.
  source_->events.clear();
  outline_->expandItem(folder);
  // Row 2 is "after", which has no children.
  outline_->expandItem(outline_->itemAtRow(2));
  EXPECT_TRUE(source_->events.empty());

  // Only the rows that came into view are asked for; the others keep
  // their cells.
  source_->asked_names.clear();
  // Remembered to show that the same cell moves from row 2 to row 3 when the leaf is inserted
  // above it.
  NSView* after_cell = outline_->viewAtColumn(0, 2, false);
  outline_->expandItem(inner);
  EXPECT_EQ((std::vector<std::string>{"leaf"}), source_->asked_names);
  EXPECT_EQ(after_cell, outline_->viewAtColumn(0, 3, false));
  EXPECT_EQ(4, outline_->numberOfRows());
  EXPECT_EQ(2, outline_->levelForRow(2));
  outline_->collapseItem(folder);
  // Collapsing the folder hides inner and leaf but reports the folder alone.
  EXPECT_EQ((std::vector<std::string>{"expand inner", "collapse folder"}),
            source_->events);
  EXPECT_EQ(2, outline_->numberOfRows());
  EXPECT_EQ(-1, outline_->rowForItem(inner));
  // A hidden item has no row yet keeps its expanded state.
  EXPECT_TRUE(outline_->isItemExpanded(inner));

  // The delegate can refuse.
  source_->allow_expand = false;
  source_->events.clear();
  // The folder was collapsed above, so this is a real request that the delegate turns down, not a
  // repeated one.
  outline_->expandItem(folder);
  EXPECT_FALSE(outline_->isItemExpanded(folder));
  EXPECT_TRUE(source_->events.empty());
}

TEST_F(OutlineViewTest, ClicksProposeSelectionsTheDelegateDecides) {
  Rows(6);
  // The cases run in order and each starts from the selection the one before left, so they cannot
  // be reordered. The shift case extends from row 1, the row last clicked with command, although
  // that click deselected it.
  struct Case {
    const char* name;
    NSInteger row;
    uint64_t modifiers;
    std::vector<NSInteger> proposed;
  } cases[] = {
      {"plain", 1, 0, {1}},
      {"command adds", 3, NSEventModifierFlagCommand, {1, 3}},
      {"command removes", 1, NSEventModifierFlagCommand, {3}},
      {"shift from the anchor", 5, NSEventModifierFlagShift, {1, 2, 3, 4, 5}},
      {"plain again", 2, 0, {2}},
      {"command shift adds the range",
       4,
       NSEventModifierFlagCommand | NSEventModifierFlagShift,
       {2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    source_->proposals.clear();
    Click(c.row, c.modifiers);
    // One click makes exactly one proposal, whatever the modifiers.
    ASSERT_EQ(1u, source_->proposals.size());
    const NSIndexSet& proposed = source_->proposals[0];
    EXPECT_EQ(c.proposed,
              std::vector<NSInteger>(proposed.begin(), proposed.end()));
    EXPECT_EQ(c.proposed, Selected());
    EXPECT_EQ(c.row, outline_->clickedRow());
  }
  EXPECT_EQ(outline_.get(), window_->firstResponder());

  // What the delegate answers is what is selected; clicks still act.
  source_->answer = NSIndexSet();
  source_->events.clear();
  // The proposal would be row 0, but the empty answer clears rows 2 to 4. The selection is
  // reported before the action.
  Click(0, 0);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ((std::vector<std::string>{"selection", "action rowClicked:"}),
            source_->events);
  // An unchanged selection says nothing; the action comes on release.
  source_->events.clear();
  Click(0, 0);
  EXPECT_EQ((std::vector<std::string>{"action rowClicked:"}), source_->events);

  // selectRowIndexes sets the rows as given, past the end dropped.
  source_->proposals.clear();
  NSMutableIndexSet rows;
  rows.addIndex(4);
  rows.addIndex(99);
  outline_->selectRowIndexes(rows, false);
  // Selecting from code does not consult the delegate. The empty answer is still set, so asking it
  // would have left nothing selected.
  EXPECT_TRUE(source_->proposals.empty());
  EXPECT_EQ((std::vector<NSInteger>{4}), Selected());
  EXPECT_TRUE(outline_->rowViewAtRow(4, false)->isSelected());
  // With true the row joins the selection instead of replacing it. Row 0 was added last, yet
  // selectedRow gives 4, the highest.
  outline_->selectRowIndexes(NSIndexSet::indexSetWithIndex(0), true);
  EXPECT_EQ((std::vector<NSInteger>{0, 4}), Selected());
  EXPECT_EQ(4, outline_->selectedRow());
}

TEST_F(OutlineViewTest, ReloadsAskAgainOnlyForWhatTheyReload) {
  Rows(5);
  source_->asked_names.clear();
  NSMutableIndexSet rows;
  rows.addIndex(1);
  rows.addIndex(3);
  // There are only five rows; this index is past the end and is passed over.
  rows.addIndex(40);
  NSTableRowView* kept = outline_->rowViewAtRow(1, false);
  outline_->reloadDataForRowIndexes(rows, NSIndexSet::indexSetWithIndex(0));
  EXPECT_EQ((std::vector<std::string>{"row 1", "row 3"}), source_->asked_names);
  // The cell is asked for again but the row view around it stays the same object.
  EXPECT_EQ(kept, outline_->rowViewAtRow(1, false));

  source_->asked_names.clear();
  outline_->reloadItem(outline_->itemAtRow(2));
  EXPECT_EQ((std::vector<std::string>{"row 2"}), source_->asked_names);

  source_->asked_names.clear();
  outline_->reloadData();
  // Five rows of 20 points fit in the 200 visible, so a full reload asks for each of them.
  EXPECT_EQ(5u, source_->asked_names.size());
}

TEST_F(OutlineViewTest, ScrollRowToVisible) {
  Rows(100);
  outline_->scrollRowToVisible(50);
  // Scrolls no further than needed: row 50 ends at 1020, and 1020 - 200 = 820 puts it at the
  // bottom edge.
  EXPECT_EQ(NSMakeRect(0, 820, 300, 200), scroll_->contentView()->bounds());
  outline_->scrollRowToVisible(3);
  // Row 3 lies above the visible part, so its top, 3 * 20 = 60, becomes the new origin.
  EXPECT_EQ(60, scroll_->contentView()->bounds().origin.y);
  // Rows outside 0 to 99 leave the position alone.
  outline_->scrollRowToVisible(-1);
  outline_->scrollRowToVisible(100);
  EXPECT_EQ(60, scroll_->contentView()->bounds().origin.y);
}

TEST_F(OutlineViewTest, DataSourceAndDelegateAreHeldWeakly) {
  Rows(3);
  // Drops the fixture's reference while the outline is still in use.
  source_.reset();
  EXPECT_EQ(nullptr, outline_->dataSource());
  outline_->reloadData();
  EXPECT_EQ(0, outline_->numberOfRows());
  // With no rows left the click falls on the outline's origin and hits none.
  Click(0, 0);
  EXPECT_EQ(-1, outline_->clickedRow());
}

TEST(ClipViewTest, PostsBoundsChangesWhenAsked) {
  mac::Strong<NSScrollView> scroll =
      mac::Make<NSScrollView>(NSMakeRect(0, 0, 100, 100));
  mac::Strong<NSView> document = mac::Make<NSView>(NSMakeRect(0, 0, 100, 500));
  scroll->setDocumentView(document.get());
  int posted = 0;
  mac::Strong<NSObject> token =
      NSNotificationCenter::defaultCenter()->addObserverForName(
          NSViewBoundsDidChangeNotification, scroll->contentView(),
          base::BindRepeating(
              [](int* posted, const NSNotification&) { ++*posted; }, &posted));
  scroll->contentView()->scrollToPoint({0, 50});
  // Scrolling posts nothing until the clip view is told to.
  EXPECT_EQ(0, posted);
  scroll->contentView()->setPostsBoundsChangedNotifications(true);
  scroll->contentView()->scrollToPoint({0, 80});
  scroll->contentView()->scrollToPoint({0, 80});
  // The second scroll goes to the same point, so the bounds do not change and it is not counted.
  EXPECT_EQ(1, posted);
  // The observer holds the address of the local counter, so it is removed before the counter goes
  // out of scope.
  NSNotificationCenter::defaultCenter()->removeObserver(token.get());
}

}  // namespace
