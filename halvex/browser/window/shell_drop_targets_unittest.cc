/*
 * Checks how a pointer position over the sidebar list turns into a drop target with its hint and
 * line position, and also covers row spans and scrolling near the edges. DropListBuilder stacks
 * rows from the top down, so a test can work out every coordinate by hand, and At turns a row
 * index and a fraction of its height into a pointer y. The drag is described twice, by the dragged
 * flags on the rows and by a ShellDragSummary; these are separate inputs that the builder does not
 * keep in step. Hints are compared as whole strings, so the fixture sets the UI language first.
 */
#include "halvex/browser/window/shell_drop_targets.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"

namespace halvex {
namespace {

constexpr float kRow = 30;

// Favorites from y = 40, rows 30 high; the tabs header below them.
class DropListBuilder {
 public:
  // Rows are placed in call order, each where the previous one ended, so favorites have to be
  // added before tabs to keep the order that ShellDropList expects.
  DropListBuilder& Entry(int level,
                         std::u16string label,
                         bool dragged = false) {
    return Add(false, level, false, std::move(label), dragged);
  }
  DropListBuilder& Folder(int level,
                          std::u16string label,
                          bool dragged = false) {
    return Add(false, level, true, std::move(label), dragged);
  }
  // The first tab also makes room for the section header: after one favorite y_ is 70, so tabs_top
  // becomes 78 and the first tab row starts at 100. Later tabs follow directly, 30 apart.
  DropListBuilder& Tab(std::u16string label,
                       bool dragged = false,
                       bool split = false) {
    if (!tabs_started_) {
      tabs_started_ = true;
      list_.tabs_top = y_ + 8;
      y_ += 30;  // the open-tabs header
      list_.tab_rows_top = y_;
    }
    Add(true, 0, false, std::move(label), dragged);
    // Add takes no split flag, so it is set on the row just appended.
    list_.rows.back().split = split;
    return *this;
  }
  // Without tabs the header positions are still filled in, 48 and 70 for an empty list, so that
  // drops into an empty tabs section can be tested. The list is returned as a copy that outlives
  // the temporary builder.
  ShellDropList Build() {
    if (!tabs_started_) {
      list_.tabs_top = y_ + 8;
      list_.tab_rows_top = y_ + 30;
    }
    return list_;
  }
  // The top of row `i`.
  static float Top(const ShellDropList& list, int i) {
    return list.rows[i].top;
  }

 private:
  // y_ moves on by one row height each time, so rows of a section touch: three favorites sit at
  // 40, 70 and 100.
  DropListBuilder& Add(bool in_tabs,
                       int level,
                       bool folder,
                       std::u16string label,
                       bool dragged) {
    ShellDropRow row;
    row.in_tabs = in_tabs;
    row.level = level;
    row.folder = folder;
    row.dragged = dragged;
    row.top = y_;
    row.height = kRow;
    row.label = std::move(label);
    list_.rows.push_back(row);
    y_ += kRow;
    return *this;
  }

  // library_top equals the starting y_, so the first favorite begins right at the top of its
  // section. The two zeros stand until Tab or Build replaces them.
  ShellDropList list_{{}, 40, 0, 0, true};
  float y_ = 40;
  bool tabs_started_ = false;
};

// Within row `i` at `fraction` of its height.
float At(const ShellDropList& list, int i, float fraction) {
  return list.rows[i].top + list.rows[i].height * fraction;
}

// The values are own_rows, tabs, entries, folders and splits, in that order. kLink sets none of
// them and so stands for a drag that brings no sidebar rows.
const ShellDragSummary kOneEntry{true, false, true, false, false};
const ShellDragSummary kOneTab{true, true, false, false, false};
const ShellDragSummary kOneFolder{true, false, false, true, false};
const ShellDragSummary kLink{false, false, false, false, false};

// Hints depend on the UI language, so each test starts in English and may switch locale_ in its
// body.
class ShellDropTargetsTest : public testing::Test {
 protected:
  test::ScopedUiLocale locale_{"en-US"};
};

// Both gaps beside the dragged row B leave the order as it is, so they report a gap with no_change
// instead of no drop. With row tops at 40, 70 and 100, y = 107.5 is the upper half of C and y =
// 62.5 the lower half of A.
TEST_F(ShellDropTargetsTest, OneFavoriteNextToItselfIsNoChange) {
  const ShellDropList list = DropListBuilder()
                                 .Entry(0, u"A")
                                 .Entry(0, u"B", /*dragged=*/true)
                                 .Entry(0, u"C")
                                 .Tab(u"T")
                                 .Build();
  struct Case {
    float y;
    int kind;
    bool no_change;
    std::u16string hint;
  } cases[] = {
      {At(list, 2, 0.25f), 2, true, u"No Change"},  // upper half below
      {At(list, 0, 0.75f), 2, true, u"No Change"},  // lower half above
      {At(list, 1, 0.5f), 0, false, u""},           // onto itself
      {At(list, 0, 0.25f), 2, false, u"Before \u201CA\u201D"},
      {At(list, 2, 0.75f), 2, false, u"After \u201CC\u201D"},
  };
  for (const Case& c : cases) {
    const ShellDropTarget target =
        DescribeSidebarDrop(list, kOneEntry, 100, c.y);
    EXPECT_EQ(target.kind, c.kind) << c.y;
    EXPECT_EQ(target.no_change, c.no_change) << c.y;
    EXPECT_EQ(target.hint, c.hint) << c.y;
  }
  const ShellDropTarget onto =
      DescribeSidebarDrop(list, kOneEntry, 100, At(list, 1, 0.5f));
  // Comparing with a default target checks all fields at once, including that refused stays false.
  EXPECT_EQ(onto, ShellDropTarget());
  const ShellDropTarget first =
      DescribeSidebarDrop(list, kOneEntry, 100, At(list, 0, 0.25f));
  // The gap above A is position 0 with the line on A's top edge; row stays -1 because the target
  // is a gap and not a row.
  EXPECT_EQ(first.index, 0);
  EXPECT_EQ(first.row, -1);
  EXPECT_EQ(first.line_y, list.rows[0].top);
}

TEST_F(ShellDropTargetsTest, TabsGapsAndNoChange) {
  const ShellDropList list = DropListBuilder()
                                 .Entry(0, u"E")
                                 .Tab(u"One", /*dragged=*/true)
                                 .Tab(u"Two")
                                 .Tab(u"Three")
                                 .Build();
  const ShellDropTarget same =
      DescribeSidebarDrop(list, kOneTab, 100, At(list, 2, 0.25f));
  EXPECT_EQ(same.kind, 2);
  EXPECT_TRUE(same.no_change);
  EXPECT_EQ(same.hint, u"No Change");
  // index counts tabs and not list rows: Two is list row 2 but tab 1, so the gap before it is 1.
  // The line lies at 130, the bottom of One.
  EXPECT_EQ(same.index, 1);
  EXPECT_EQ(same.line_y, list.rows[1].top + kRow);

  // Two dragged tabs: a real move before the tab.
  ShellDropList two = list;
  // One and Three are now dragged together. Landing before Two brings Three above it, so the gap
  // that changed nothing for One alone is now a real move.
  two.rows[3].dragged = true;
  const ShellDragSummary two_tabs{true, true, false, false, false};
  const ShellDropTarget before =
      DescribeSidebarDrop(two, two_tabs, 100, At(two, 2, 0.25f));
  EXPECT_FALSE(before.no_change);
  EXPECT_EQ(before.hint, u"Before \u201CTwo\u201D");

  // Below every tab: after the last one.
  const ShellDropTarget end = DescribeSidebarDrop(list, kOneTab, 100, 5000);
  EXPECT_EQ(end.index, 3);
  EXPECT_EQ(end.hint, u"After \u201CThree\u201D");
  // A favorite dropped among the tabs becomes a tab.
  const ShellDropTarget as_tab =
      DescribeSidebarDrop(list, kOneEntry, 100, At(list, 3, 0.75f));
  EXPECT_EQ(as_tab.hint, u"As Tab: After \u201CThree\u201D");
  EXPECT_FALSE(as_tab.into_library);
}

// Page spans 40 to 70, so its middle third is 50 to 60: the pointer at 55 asks for a split, and at
// 46 for the gap above.
TEST_F(ShellDropTargetsTest, SplitZoneOnTheMiddleThird) {
  const ShellDropList list = DropListBuilder()
                                 .Entry(0, u"Page")
                                 .Folder(0, u"Folder")
                                 .Tab(u"Tab")
                                 .Tab(u"Split", false, /*split=*/true)
                                 .Build();
  const ShellDropTarget split =
      DescribeSidebarDrop(list, kLink, 100, At(list, 0, 0.5f));
  EXPECT_EQ(split.kind, 3);
  EXPECT_TRUE(split.into_library);
  EXPECT_EQ(split.row, 0);
  EXPECT_EQ(split.hint, u"Split View with \u201CPage\u201D");
  // The top third is the gap above the row.
  const ShellDropTarget gap =
      DescribeSidebarDrop(list, kLink, 100, At(list, 0, 0.2f));
  EXPECT_EQ(gap.kind, 2);
  EXPECT_EQ(gap.index, 0);
  // Never onto a folder or a row that is already split.
  EXPECT_NE(DescribeSidebarDrop(list, kLink, 100, At(list, 1, 0.5f)).kind, 3);
  EXPECT_NE(DescribeSidebarDrop(list, kLink, 100, At(list, 3, 0.5f)).kind, 3);
  // The plain tab does take the split, which shows that the two rows before it are ruled out by
  // their folder and split flags.
  EXPECT_EQ(DescribeSidebarDrop(list, kLink, 100, At(list, 2, 0.5f)).kind, 3);
  // Two dragged rows never split.
  ShellDropList two = list;
  two.rows[1].dragged = true;
  two.rows[2].dragged = true;
  const ShellDragSummary rows{true, true, false, true, false};
  EXPECT_NE(DescribeSidebarDrop(two, rows, 100, At(two, 0, 0.5f)).kind, 3);
  // A dragged folder over a tab: no split, and the tabs refuse it.
  ShellDropList folder = list;
  folder.rows[1].dragged = true;
  const ShellDropTarget refused =
      DescribeSidebarDrop(folder, kOneFolder, 100, At(folder, 2, 0.5f));
  // refused tells this apart from a row dropped on itself, which is also kind 0 but leaves refused
  // false.
  EXPECT_EQ(refused.kind, 0);
  EXPECT_TRUE(refused.refused);
}

TEST_F(ShellDropTargetsTest, SplitHintInChinese) {
  locale_.Use("zh-CN");
  // Stops the test if the switch did not take, since a wrong hint would then say nothing about the
  // Chinese wording.
  ASSERT_TRUE(IsUiLanguageChinese());
  const ShellDropList list = DropListBuilder().Entry(0, u"页面").Build();
  EXPECT_EQ(DescribeSidebarDrop(list, kLink, 100, At(list, 0, 0.5f)).hint,
            u"与「页面」分屏");
}

// Below Deep several levels end at once, so one y can mean after Deep in Inner, after Inner in
// Outer, or after Outer at the top level. With y fixed at 127, the pointer's x decides: 200 gives
// level 2, 70 gives 1 and 15 gives 0.
TEST_F(ShellDropTargetsTest, LevelFollowsThePointerAfterADeepLastChild) {
  const ShellDropList list = DropListBuilder()
                                 .Folder(0, u"Outer")
                                 .Folder(1, u"Inner")
                                 .Entry(2, u"Deep")
                                 .Entry(0, u"Next")
                                 .Build();
  struct Case {
    float x;
    int level;
    std::u16string hint;
  } cases[] = {
      {70, 1, u"⇆ At the End of \u201COuter\u201D"},
      {15, 0, u"⇆ After \u201COuter\u201D"},
      {200, 2, u"⇆ At the End of \u201CInner\u201D"},
  };
  for (const Case& c : cases) {
    const ShellDropTarget target =
        DescribeSidebarDrop(list, kLink, c.x, At(list, 2, 0.9f));
    EXPECT_EQ(target.kind, 2);
    EXPECT_TRUE(target.level_by_pointer);
    EXPECT_EQ(target.level, c.level) << c.x;
    EXPECT_EQ(target.hint, c.hint) << c.x;
  }
  const ShellDropTarget level1 =
      DescribeSidebarDrop(list, kLink, 70, At(list, 2, 0.9f));
  // container is a list row, here Outer at row 0, while index counts that folder's direct
  // children, so Deep inside Inner is not counted.
  EXPECT_EQ(level1.container, 0);
  EXPECT_EQ(level1.index, 1);  // after Inner inside Outer
}

// Docs spans 40 to 70 with Child nested below it. At 67, in its last quarter, the drop goes to the
// gap before Child, hence level 1 and index 0; at 55 it goes into the folder as a whole, with
// index -1. The hint has a prefix because a tab would become a favorite.
TEST_F(ShellDropTargetsTest, FoldersByQuarterAndTheKindPrefix) {
  const ShellDropList list = DropListBuilder()
                                 .Folder(0, u"Docs")
                                 .Entry(1, u"Child")
                                 .Tab(u"T", /*dragged=*/true)
                                 .Build();
  const ShellDropTarget top =
      DescribeSidebarDrop(list, kOneTab, 100, At(list, 0, 0.9f));
  EXPECT_EQ(top.hint, u"As Favorite: At the Top of \u201CDocs\u201D");
  EXPECT_EQ(top.container, 0);
  EXPECT_EQ(top.index, 0);
  EXPECT_EQ(top.level, 1);
  const ShellDropTarget into =
      DescribeSidebarDrop(list, kOneTab, 100, At(list, 0, 0.5f));
  EXPECT_EQ(into.kind, 1);
  EXPECT_EQ(into.index, -1);
  EXPECT_EQ(into.hint, u"As Favorite: Into \u201CDocs\u201D");

  // A folder's last child dragged into its own folder: no change.
  ShellDropList own = list;
  own.rows[1].dragged = true;
  // The mark on T is cleared so that the rows agree with kOneEntry, which describes a single
  // dragged entry.
  own.rows[2].dragged = false;
  const ShellDropTarget same =
      DescribeSidebarDrop(own, kOneEntry, 100, At(own, 0, 0.5f));
  EXPECT_EQ(same.kind, 1);
  EXPECT_TRUE(same.no_change);
  // A dragged folder cannot go into itself or its children.
  ShellDropList dragged_folder = list;
  dragged_folder.rows[0].dragged = true;
  dragged_folder.rows[2].dragged = false;
  // The pointer is at 77.5, on Child, inside the dragged folder. The expected default target also
  // means that this is not reported as refused.
  EXPECT_EQ(DescribeSidebarDrop(dragged_folder, kOneFolder, 100,
                                At(dragged_folder, 1, 0.25f)),
            ShellDropTarget());
}

// An empty section still takes drops, and the section tops decide which one is meant. Here
// tabs_top is 48 and tab_rows_top 70, so y = 68 belongs to the tabs although it lies above where
// their rows begin, and y = 41 belongs to the favorites.
TEST_F(ShellDropTargetsTest, EmptySectionsAndThePrivateSpace) {
  const ShellDropList empty = DropListBuilder().Build();
  const ShellDropTarget tabs =
      DescribeSidebarDrop(empty, kOneEntry, 100, empty.tabs_top + 20);
  EXPECT_EQ(tabs.line_y, empty.tab_rows_top);
  EXPECT_EQ(tabs.hint, u"As Tab: Into Open Tabs");
  const ShellDropTarget favorites = DescribeSidebarDrop(empty, kLink, 100, 41);
  EXPECT_EQ(favorites.line_y, empty.library_top);
  EXPECT_EQ(favorites.hint, u"Into Favorites");

  ShellDropList private_space =
      DropListBuilder().Entry(0, u"A").Tab(u"T").Build();
  private_space.library_takes_drops = false;
  // These fractions hit the gaps above and below A. Either drop would add to the favorites, so
  // both are refused.
  for (float f : {0.1f, 0.9f}) {
    const ShellDropTarget refused =
        DescribeSidebarDrop(private_space, kLink, 100, At(private_space, 0, f));
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(refused.kind, 0);
  }
  // A split view with a favorite is still offered, even though library_takes_drops is false.
  EXPECT_EQ(
      DescribeSidebarDrop(private_space, kLink, 100, At(private_space, 0, 0.5f))
          .kind,
      3);
}

// Asks just for a kind within range, not for a certain target. y = 40 is exactly the top of the
// row without height, and the far values lie well outside the list.
TEST_F(ShellDropTargetsTest, ZeroHeightRowsAndOddPointers) {
  ShellDropList list = DropListBuilder().Entry(0, u"A").Entry(0, u"B").Build();
  list.rows[0].height = 0;
  for (float y : {-1e9f, 0.0f, 40.0f, 1e9f}) {
    const ShellDropTarget target = DescribeSidebarDrop(list, kLink, -1e9f, y);
    EXPECT_GE(target.kind, 0);
    EXPECT_LE(target.kind, 3);
  }
}

// A span takes in the following favorites with a deeper level and ends before the first row that
// is not deeper. F covers a, G and b, so 40 to 160; G covers b and also ends at 160; c has nothing
// nested, so its span is its own height.
TEST_F(ShellDropTargetsTest, RowSpanCoversNestedFavorites) {
  const ShellDropList list = DropListBuilder()
                                 .Folder(0, u"F")
                                 .Entry(1, u"a")
                                 .Folder(1, u"G")
                                 .Entry(2, u"b")
                                 .Entry(0, u"c")
                                 .Tab(u"t")
                                 .Build();
  // These start values match no expected result, so outputs left unwritten would fail the checks.
  float top = -1;
  float bottom = -1;
  DropRowSpan(list, 0, &top, &bottom);
  EXPECT_EQ(top, 40);
  EXPECT_EQ(bottom, 40 + 4 * kRow);
  DropRowSpan(list, 2, &top, &bottom);
  EXPECT_EQ(bottom, list.rows[3].top + kRow);
  DropRowSpan(list, 4, &top, &bottom);
  EXPECT_EQ(bottom, list.rows[4].top + kRow);
  // The six rows have indexes 0 to 5, so 6 is just past the end. The outputs still hold the span
  // of c, which the call has to overwrite with zeros.
  for (int bad : {-1, 6, 1000}) {
    DropRowSpan(list, bad, &top, &bottom);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 0);
  }
}

// In a list 600 high the scrolling bands are the outer 36 points, and their inner edges, 36 and
// 564, do not scroll. Just inside, 35.9 already gives a full point, and the list's own edge gives
// 10. Outside the list the speed grows further, but 680 and -500 both give 22, so it has a
// ceiling.
TEST_F(ShellDropTargetsTest, ScrollStepNearTheEdges) {
  struct Case {
    float y;
    float step;
  } cases[] = {{0, -10}, {35.9f, -1}, {300, 0},  {36, 0},
               {564, 0}, {600, 10},   {680, 22}, {-500, -22}};
  for (const Case& c : cases) {
    EXPECT_EQ(SidebarDragScrollStep(c.y, 600), c.step) << c.y;
  }
}

}  // namespace
}  // namespace halvex
