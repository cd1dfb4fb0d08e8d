/*
 * Tests the sidebar's drag and drop at two levels: plain decision functions fed with hand-built
 * structs, then whole drags through a window. In the window tests DragRows starts a session and
 * fills the shared drag mode and dragged rows, a DragDriver built on that session moves and drops,
 * and delegate_ records what the sidebar asks for as strings. Drags from elsewhere skip the
 * session and bring their own pasteboard. Edge stepping, springing icons and the return to the
 * first space depend on elapsed time, so Rest and Advance calls sit between the moves and the
 * checks.
 */
#include "halvex/browser/ui/mac/shell_sidebar_drag_mac.h"

#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/test/sidebar_space_fixture.h"
#include "mac/test/drag_driver.h"
#include "mac/test/sheet_answerer.h"
#include "mac/user_defaults.h"

namespace halvex {
namespace {

// Fills the rows alone; the other fields of the list keep their defaults.
ShellDropList ListOf(std::vector<ShellDropRow> rows) {
  ShellDropList list;
  list.rows = std::move(rows);
  return list;
}

// The height is fixed at 30, so tops that differ by 30 give rows that touch: 40, 70 and 100 cover
// 40 to 130 without a gap.
ShellDropRow RowAt(float top, int32_t level = 0, bool folder = false) {
  ShellDropRow row;
  row.top = top;
  row.height = 30;
  row.level = level;
  row.folder = folder;
  return row;
}

// Expected numbers follow from the width of 240 and the row tops. Tint and outline are inset by 8
// on both sides, so they start at 8 and are 240 - 16 = 224 wide. The insertion line ends at 230
// and its label at 232, while the label of an outline ends at 226, inside the outlined row.
TEST(SidebarDropHintLookTest, LooksByTarget) {
  // A folder with one nested row, then a row.
  const ShellDropList list =
      ListOf({RowAt(40, 0, true), RowAt(70, 1), RowAt(100)});
  const double w = 240;

  // A gap at y = 70 inside the folder: container is an index into the list's rows, and level 1
  // makes the line start further in, at 26.
  ShellDropTarget gap;
  gap.kind = 2;
  gap.line_y = 70;
  gap.level = 1;
  gap.container = 0;
  DropHintLook look = SidebarDropHintLook(list, gap, w);
  EXPECT_TRUE(look.line);
  EXPECT_FALSE(look.outline);
  EXPECT_EQ(look.line_y, 70);
  EXPECT_EQ(look.line_start, 26);
  EXPECT_EQ(look.line_end, 230);
  EXPECT_EQ(look.label_right, 232);
  // The tint covers the container and what is nested in it: the folder at 40 and the level 1 row
  // at 70 give 30 + 30 = 60. The row at 100 is back at level 0 and stays out.
  EXPECT_TRUE(look.tint);
  EXPECT_EQ(look.tint_rect.origin.x, 8);
  EXPECT_EQ(look.tint_rect.origin.y, 40);
  EXPECT_EQ(look.tint_rect.size.width, 224);
  EXPECT_EQ(look.tint_rect.size.height, 60);

  // Into the folder: the outline around it, no line.
  ShellDropTarget into;
  // Dropping into the folder outlines just its own row, so the height is 30 and not 60, and the
  // label sits at the row's middle, 40 + 15 = 55.
  into.kind = 1;
  into.row = 0;
  into.container = 0;
  look = SidebarDropHintLook(list, into, w);
  EXPECT_TRUE(look.outline);
  EXPECT_FALSE(look.line);
  EXPECT_EQ(look.outline_rect.origin.x, 8);
  EXPECT_EQ(look.outline_rect.origin.y, 40);
  EXPECT_EQ(look.outline_rect.size.width, 224);
  EXPECT_EQ(look.outline_rect.size.height, 30);
  EXPECT_EQ(look.label_right, 226);
  EXPECT_EQ(look.label_y, 55);

  // A split with the last row.
  ShellDropTarget split;
  split.kind = 3;
  split.row = 2;
  look = SidebarDropHintLook(list, split, w);
  EXPECT_TRUE(look.outline);
  EXPECT_FALSE(look.tint);
  EXPECT_EQ(look.outline_rect.origin.y, 100);

  // Indices past the rows: no tint, a line instead of an outline.
  ShellDropTarget past;
  // The list has rows 0 to 2, so 3 is the first index out of range. Row and container are both
  // wrong here, and the hint has to fall back to line_y without reading either.
  past.kind = 3;
  past.row = 3;
  past.container = 3;
  past.line_y = 130;
  look = SidebarDropHintLook(list, past, w);
  EXPECT_FALSE(look.tint);
  EXPECT_FALSE(look.outline);
  EXPECT_TRUE(look.line);
  look = SidebarDropHintLook(ShellDropList(), past, w);
  EXPECT_FALSE(look.tint);

  // A deep row in a narrow list: the tint never gets a negative width.
  const ShellDropList deep = ListOf({RowAt(0, 40)});
  // Container 0 is the level 40 row itself. Its indent uses up more than the 100 available, so the
  // expected width is exactly 0.
  ShellDropTarget deep_gap;
  deep_gap.kind = 2;
  deep_gap.container = 0;
  look = SidebarDropHintLook(deep, deep_gap, 100);
  EXPECT_EQ(look.tint_rect.size.width, 0);
}

TEST(SidebarDropCaseTest, CasesOfTheDrop) {
  // The arguments come in the order of the struct's fields. Five of them are bools, so a swapped
  // pair still compiles and silently tests another case.
  auto facts = [](bool split, size_t rows, bool outline, size_t urls,
                  bool favorites, bool priv, bool noop, bool tabs) {
    SidebarDropFacts f;
    f.split = split;
    f.rows = rows;
    f.from_outline = outline;
    f.urls = urls;
    f.into_favorites = favorites;
    f.private_mode = priv;
    f.no_change = noop;
    f.all_tabs = tabs;
    return f;
  };
  // Several entries set more than one fact to pin down which one wins. Private favorites also has
  // no_change set and is still refused, so the private check comes before the no change check,
  // which in turn beats the move into favorites. A link split needs a drag from outside: one link
  // with from_outline set and no rows is refused.
  const struct {
    const char* name;
    SidebarDropFacts facts;
    SidebarDropCase drop_case;
    bool taken;
  } kCases[] = {
      {"split one row", facts(true, 1, true, 0, false, false, false, true),
       SidebarDropCase::kSplitRow, true},
      {"split one link", facts(true, 0, false, 1, false, false, false, false),
       SidebarDropCase::kSplitUrl, true},
      {"split two links", facts(true, 0, false, 2, false, false, false, false),
       SidebarDropCase::kSplitOther, false},
      {"split two rows", facts(true, 2, true, 2, false, false, false, true),
       SidebarDropCase::kSplitOther, false},
      {"split, link of own outline",
       facts(true, 0, true, 1, false, false, false, false),
       SidebarDropCase::kSplitOther, false},
      {"private favorites", facts(false, 1, true, 0, true, true, true, false),
       SidebarDropCase::kPrivateFavorites, false},
      {"private tabs", facts(false, 1, true, 0, false, true, false, true),
       SidebarDropCase::kTabsIntoTabs, true},
      {"no change", facts(false, 1, true, 0, true, false, true, false),
       SidebarDropCase::kNoChange, true},
      {"into favorites", facts(false, 2, true, 0, true, false, false, true),
       SidebarDropCase::kRowsIntoFavorites, true},
      {"tabs into tabs", facts(false, 2, true, 0, false, false, false, true),
       SidebarDropCase::kTabsIntoTabs, true},
      {"mixed into tabs", facts(false, 2, true, 0, false, false, false, false),
       SidebarDropCase::kRowsIntoTabs, true},
      {"links", facts(false, 0, false, 2, true, false, false, false),
       SidebarDropCase::kUrls, true},
      {"no links", facts(false, 0, false, 0, false, false, false, false),
       SidebarDropCase::kUrls, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(SidebarDropCaseFor(c.facts), c.drop_case) << c.name;
    // The link count matters for kUrls: the same case is taken with 2 links and refused with 0.
    EXPECT_EQ(SidebarDropCaseTaken(SidebarDropCaseFor(c.facts), c.facts.urls),
              c.taken)
        << c.name;
  }
}

// A tab_id of 0 stands for a row without an open tab. The drag tests also call a RowOf with a
// single key such as "n:f"; that one yields a row number for the outline, not a ShellRow.
ShellRow RowOf(int32_t kind, int tab_id, std::u16string title) {
  ShellRow row;
  row.kind = kind;
  row.tab_id = tab_id;
  row.title = std::move(title);
  return row;
}

// The four rows cover the kinds that matter: a tab, an entry with an open tab, an entry without
// one, and a folder.
TEST(SidebarReopenTest, TitlesAndWhenToAsk) {
  const std::vector<ShellRow> rows = {
      RowOf(kShellRowTab, 1, u"Docs"),
      RowOf(kShellRowEntry, 2, u"Mail"),
      RowOf(kShellRowEntry, 0, u"Saved"),
      RowOf(kShellRowFolder, 0, u"Folder"),
  };
  EXPECT_EQ(SidebarReopenTitles(rows, false),
            std::vector<std::u16string>{u"Docs"});
  // Mail is an entry showing open tab 2, so it joins only when the rows go into the tabs. Saved
  // has tab_id 0 and the folder has no tab, so neither is listed. The order of the rows is kept.
  EXPECT_EQ(SidebarReopenTitles(rows, true),
            (std::vector<std::u16string>{u"Docs", u"Mail"}));
  EXPECT_TRUE(SidebarReopenTitles({}, true).empty());

  // Spaces 0 and 1 share a profile and space 2 has another, so 0 to 1 is a move without reopening
  // and 0 to 2 is one with it.
  std::vector<ShellSpaceRow> spaces(3);
  spaces[0].profile = "Default";
  spaces[1].profile = "Default";
  spaces[2].profile = "Work";
  // Each false entry has one reason: the same profile (0 to 1), no titles (0 to 2 with 0), the
  // same space (2 to 2), or an index out of range. With three spaces, 3 is the first invalid
  // target; -1 and 5 test the origin on both sides.
  const struct {
    int64_t origin, target;
    size_t titles;
    bool asks;
  } kCases[] = {
      {0, 2, 1, true},   {2, 0, 3, true},  {0, 1, 1, false}, {0, 2, 0, false},
      {-1, 2, 1, false}, {0, 3, 1, false}, {2, 2, 1, false}, {5, 0, 1, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(SidebarMoveReopens(spaces, c.origin, c.target, c.titles), c.asks)
        << c.origin << "→" << c.target;
  }
  // With no spaces even index 0 is out of range, so it must be checked before a profile is
  // compared.
  EXPECT_FALSE(SidebarMoveReopens({}, 0, 0, 1));
}

// The message names the page when there is one title and gives the count when there are more. The
// space's name appears in both texts, and profile_name only in the informative one.
TEST(SidebarReopenTest, QuestionInBothLanguages) {
  ShellSpaceRow work;
  work.name = u"Work";
  work.profile_name = u"Jo at Work";
  const std::vector<std::u16string> one = {u"Docs"};
  const std::vector<std::u16string> three = {u"Docs", u"Mail", u"Chat"};

  SidebarReopenQuestion q = SidebarReopenQuestionFor(one, work, false);
  EXPECT_EQ(q.message, u"“Docs” Will Reopen in “Work”");
  EXPECT_EQ(q.informative,
            u"“Work” uses another profile (Jo at Work); sign-ins and cookies "
            u"differ, so the page may ask you to sign in again. The original "
            u"tab closes.");
  EXPECT_EQ(q.move, u"Move");
  EXPECT_EQ(q.cancel, u"Cancel");
  EXPECT_EQ(SidebarReopenQuestionFor(three, work, false).message,
            u"3 Tabs Will Reopen in “Work”");

  q = SidebarReopenQuestionFor(one, work, true);
  EXPECT_EQ(q.message, u"“Docs”会在「Work」里重新打开");
  EXPECT_EQ(q.informative,
            u"「Work」用的是另一个 Profile（Jo at Work），登录状态和 Cookie "
            u"不同，网页可能需要重新登录。原来的标签页会关掉。");
  EXPECT_EQ(q.move, u"移过去");
  EXPECT_EQ(q.cancel, u"取消");
  EXPECT_EQ(SidebarReopenQuestionFor(three, work, true).message,
            u"3 个标签页会在「Work」里重新打开");

  // Titles are text, never a format: "%@", empty and long ones pass as
  // they are.
  EXPECT_EQ(SidebarReopenQuestionFor({u"%@"}, work, false).message,
            u"“%@” Will Reopen in “Work”");
  EXPECT_EQ(SidebarReopenQuestionFor({u""}, work, false).message,
            u"“” Will Reopen in “Work”");
  // The sizes must add up exactly, which rules out shortening: the fixed text is 24 UTF-16 units,
  // so the message has 100024.
  const std::u16string long_title(100000, u'x');
  EXPECT_EQ(
      SidebarReopenQuestionFor({long_title}, work, false).message.size(),
      long_title.size() + std::u16string(u"“” Will Reopen in “Work”").size());
}

// The zones are 16 wide and leave out their inner border: 15.9 is left but 16 is not, and 224 =
// 240 - 16 is still the middle while 224.1 is right. Positions outside the view count as the
// nearer edge. With width 0, x = 10 is below 16 and also above 0 - 16, so the left test has to
// come first.
TEST(SidebarDragEdgeTest, EdgeZones) {
  const struct {
    double x, width;
    int direction;
  } kCases[] = {
      {-50, 240, -1},
      {0, 240, -1},
      {15.9, 240, -1},
      {16, 240, 0},
      {120, 240, 0},
      {224, 240, 0},
      {224.1, 240, 1},
      {1e6, 240, 1},
      // A view too narrow for a middle: the left zone wins.
      {10, 0, -1},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(SidebarDragEdgeDirection(c.x, c.width), c.direction) << c.x;
  }
}

using mac::test::DragDriver;

class SidebarDragTest : public SidebarSpaceTest {
 protected:
  // Built from the bundle identifier at run time, so it has to match the type the sidebar writes;
  // the writer test below compares the two.
  static std::string RowsType() {
    return mac::MainBundleIdentifier() + ".sidebar.rows";
  }
  // A drag from outside the sidebar with one item per entry of `items`.
  std::unique_ptr<DragDriver> Outside(
      const std::vector<std::vector<std::pair<std::string, std::u16string>>>&
          items) {
    // A pasteboard made for this drag alone. No entries in `items` means a drag with no items,
    // which one of the bad pasteboard cases relies on.
    mac::Strong<NSPasteboard> pasteboard = mac::Make<NSPasteboard>();
    std::vector<mac::Strong<NSPasteboardItem>> written;
    for (const auto& strings : items) {
      mac::Strong<NSPasteboardItem> item = mac::Make<NSPasteboardItem>();
      for (const auto& [type, value] : strings) {
        // The pairs hold the type first, but setString takes the value first.
        item->setString(value, type);
      }
      written.push_back(item);
    }
    pasteboard->writeObjects(std::move(written));
    // The copy operation given here does not settle the answer: a listed tab carried on the rows
    // type still gets a move in the tests below.
    return std::make_unique<DragDriver>(window_.get(), std::move(pasteboard),
                                        NSDragOperationCopy);
  }
};

TEST_F(SidebarDragTest, WriterOffersRowsAndAddressesOnly) {
  auto* folder =
      static_cast<HalvexSidebarItem*>(outline()->itemAtRow(RowOf("n:f")));
  mac::Strong<NSPasteboardItem> written =
      content_->outlineViewPasteboardWriterForItem(outline(), folder);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->types(), std::vector<std::string>{RowsType()});
  // The string is just a marker. Which rows are dragged travels beside the pasteboard, in
  // ShellDraggedRows, so reading this value cannot tell one row from another.
  EXPECT_EQ(written->stringForType(RowsType()), u"row");

  auto* tab =
      static_cast<HalvexSidebarItem*>(outline()->itemAtRow(RowOf("t:2")));
  written = content_->outlineViewPasteboardWriterForItem(outline(), tab);
  EXPECT_EQ(written->types(),
            (std::vector<std::string>{RowsType(), "public.url",
                                      "public.utf8-plain-text"}));
  EXPECT_EQ(written->stringForType("public.url"), u"https://t2.example/");
  // Without a writer the outline starts no drag, which keeps the section headers in place.
  EXPECT_FALSE(content_->outlineViewPasteboardWriterForItem(
      outline(), content_->tabsSection()));
}

TEST_F(SidebarDragTest, DropsOfOwnRowsPickTheirMove) {
  struct Case {
    const char* name;
    std::vector<std::string> dragged;
    std::string over;
    double dy;
    std::string call;
  };
  // The expected calls stop after the first comma: the dragged rows must match exactly, while the
  // destination arguments that follow are left open.
  const Case kCases[] = {
      {"a tab among tabs", {"t:3"}, "t:1", 2, "MoveTabs([3], "},
      {"a favorite among tabs",
       {"n:e1"},
       "t:2",
       2,
       "MoveRowsIntoTabs([n:e1], "},
      {"tabs into favorites",
       {"t:1", "t:2"},
       "n:e3",
       2,
       "MoveEntries([t:1 t:2], "},
  };
  // The cases share one window and delegate, so the calls are cleared first, and each drop must
  // leave the drag state reset for the next case.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    delegate_.ClearCalls();
    mac::Strong<NSDraggingSession> session = DragRows(c.dragged);
    ASSERT_TRUE(session);
    // The shared mode, the rows and the origin are already set when the session starts, before the
    // pointer moves. The origin is the index of the current space.
    EXPECT_EQ(ShellDragMode(), 1u);
    EXPECT_EQ(ShellDraggedRows().size(), c.dragged.size());
    EXPECT_EQ(content_->dragOrigin(), 1);
    DragDriver drag(window_.get(), session.get());
    EXPECT_EQ(drag.MoveTo(AtRow(c.over, c.dy)), NSDragOperationMove);
    EXPECT_TRUE(content_->overList());
    EXPECT_FALSE(content_->dropList().rows.empty());
    EXPECT_TRUE(content_->dropList().library_takes_drops);
    EXPECT_TRUE(drag.Drop());
    ASSERT_EQ(delegate_.calls().size(), 1u)
        << testing::PrintToString(delegate_.calls());
    // rfind with position 0 matches only at the start of the string, so this is a prefix test.
    EXPECT_EQ(delegate_.calls()[0].rfind(c.call, 0), 0u)
        << delegate_.calls()[0];
    // The end of the drag resets the drag mode and the tracking.
    EXPECT_EQ(ShellDragMode(), 0u);
    EXPECT_EQ(content_->dragOrigin(), -1);
    EXPECT_FALSE(content_->dragWatched());
    EXPECT_TRUE(content_->dropHint()->label().empty());
  }
}

TEST_F(SidebarDragTest, PrivateFavoritesTakeNoDrop) {
  Private(true);
  content_->setEntryRows({Entry("e1")}, {Tab(1), Tab(2)});
  window_->display();
  mac::Strong<NSDraggingSession> session = DragRows({"t:2"});
  DragDriver drag(window_.get(), session.get());
  drag.MoveTo(AtRow("t:1", 2));
  // The drop list is read after a move over the outline, so MoveTo is needed although its result
  // is not used.
  EXPECT_FALSE(content_->dropList().library_takes_drops);
  // Straight onto the favorites' accept: refused, nothing moves.
  EXPECT_FALSE(content_->outlineViewAcceptDrop(outline(), drag.info(),
                                               content_->librarySection(), 0));
  EXPECT_TRUE(delegate_.calls().empty());
}

// The second link has no name on purpose. Names belong to their own item, so it must arrive with
// an empty one and not take "Three" from the link after it.
TEST_F(SidebarDragTest, OutsideLinksBecomeFavoritesWithTheirOwnNames) {
  std::unique_ptr<DragDriver> drag = Outside(
      {{{"public.url", u"https://one.example/"}, {"public.url-name", u"One"}},
       {{"public.url", u"https://two.example/"}},
       {{"public.url", u"https://three.example/"},
        {"public.url-name", u"Three"}}});
  EXPECT_EQ(drag->MoveTo(AtRow("n:e3", 2)), NSDragOperationCopy);
  EXPECT_TRUE(drag->Drop());
  ASSERT_EQ(delegate_.Count("AddDroppedUrl("), 3u);
  EXPECT_EQ(delegate_.calls()[0].rfind(
                "AddDroppedUrl(https://one.example/, One, true", 0),
            0u)
      << delegate_.calls()[0];
  EXPECT_EQ(delegate_.calls()[1].rfind(
                "AddDroppedUrl(https://two.example/, , true", 0),
            0u)
      << delegate_.calls()[1];
  EXPECT_EQ(delegate_.calls()[2].rfind(
                "AddDroppedUrl(https://three.example/, Three, true", 0),
            0u)
      << delegate_.calls()[2];
}

TEST_F(SidebarDragTest, BadOutsidePasteboardsGetNoDrop) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::pair<std::string, std::u16string>>> items;
    std::vector<ShellRow> dragged_rows;
    NSDragOperation operation;
  };
  // The rows type alone earns no drop. From outside there must be exactly one dragged row, it must
  // be a tab, and this sidebar must list it: two tabs fail by count, Tab(9) by the list, and the
  // favorite by its kind.
  const Case kCases[] = {
      {"no items", {}, {}, NSDragOperationNone},
      {"text that is no address",
       {{{"public.utf8-plain-text", u"just words"}}},
       {},
       NSDragOperationNone},
      {"rows type without rows",
       {{{RowsType(), u"row"}}},
       {},
       NSDragOperationNone},
      {"rows type with two tabs",
       {{{RowsType(), u"row"}}},
       {Tab(1), Tab(2)},
       NSDragOperationNone},
      {"rows type with a tab not listed",
       {{{RowsType(), u"row"}}},
       {Tab(9)},
       NSDragOperationNone},
      {"rows type with a favorite",
       {{{RowsType(), u"row"}}},
       {Entry("e1")},
       NSDragOperationNone},
      // A tab from the pane bar that this sidebar lists: moved as its row.
      {"rows type with a listed tab",
       {{{RowsType(), u"row"}}},
       {Tab(2)},
       NSDragOperationMove},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // These drags have no session that would set the shared state, so each case sets mode and rows
    // by hand before the driver moves.
    SetShellDragMode(c.dragged_rows.empty() ? 0 : 1);
    SetShellDraggedRows(std::vector<ShellRow>(c.dragged_rows));
    std::unique_ptr<DragDriver> drag = Outside(c.items);
    EXPECT_EQ(drag->MoveTo(AtRow("t:1", 2)), c.operation);
    drag->Cancel();
    // No session ends here either, so the content is told directly that the drag is over before
    // the next case starts.
    content_->dragEndedForced(true);
  }
  EXPECT_TRUE(delegate_.calls().empty());
}

TEST_F(SidebarDragTest, ManyAndOddLinksAllArriveUnchanged) {
  std::vector<std::vector<std::pair<std::string, std::u16string>>> items;
  for (int i = 0; i < 10000; ++i) {
    items.push_back({{"public.url", u"https://l" + base::NumberToString16(i) +
                                        u".example/"}});
  }
  // A name of 100k units with NULs, a lone surrogate and bidi controls,
  // and a 2 MB address.
  std::u16string odd(100000, u'a');
  // Written by index after construction, so the NUL counts as one unit of the 100000 and does not
  // end the string.
  odd[10] = u'\0';
  odd[20] = static_cast<char16_t>(0xD800);
  odd[30] = u'\u202E';
  items.push_back(
      {{"public.url", u"https://odd.example/"}, {"public.url-name", odd}});
  const std::u16string huge =
      u"https://big.example/" + std::u16string(2 * 1024 * 1024, u'x');
  items.push_back({{"public.url", huge}});
  std::unique_ptr<DragDriver> drag = Outside(items);
  ASSERT_EQ(drag->MoveTo(AtRow("t:1", 2)), NSDragOperationCopy);
  EXPECT_TRUE(drag->Drop());
  // 10000 numbered links plus the odd and the huge one make 10002. Calls arrive in pasteboard
  // order, so the odd link is at index 10000.
  EXPECT_EQ(delegate_.Count("AddDroppedUrl("), 10002u);
  EXPECT_NE(delegate_.calls()[10000].find(base::UTF16ToUTF8(odd)),
            std::string::npos);
}

TEST_F(SidebarDragTest, RowsReloadedBeforeTheDropStillMoveTheDraggedRows) {
  mac::Strong<NSDraggingSession> session = DragRows({"t:3"});
  DragDriver drag(window_.get(), session.get());
  drag.MoveTo(AtRow("t:1", 2));
  // The dragged tab closes elsewhere and the list reloads.
  content_->setEntryRows({Entry("e1")}, {Tab(1), Tab(2)});
  window_->display();
  EXPECT_TRUE(drag.Drop());
  ASSERT_EQ(delegate_.calls().size(), 1u);
  // The drop uses the rows noted when the drag began, not the reloaded outline. The delegate
  // therefore receives the id of a tab that is no longer listed.
  EXPECT_EQ(delegate_.calls()[0].rfind("MoveTabs([3], ", 0), 0u);
}

// Switching spaces while dragging.

TEST_F(SidebarDragTest, HeldAtTheRightEdgeStepsThroughTheSpaces) {
  // Starts in the first space so that there are two steps to the right. The first comes after a
  // rest of more than 450 ms and at most 550 ms.
  SetSpaces(0);
  mac::Strong<NSDraggingSession> session = DragRows({"t:2"});
  DragDriver drag(window_.get(), session.get());
  drag.MoveTo(InContent(270, 300));
  drag.Rest(&task_environment_, base::Milliseconds(450));
  EXPECT_EQ(delegate_.Count("OnSpaceChosen("), 0u);
  drag.Rest(&task_environment_, base::Milliseconds(100));
  EXPECT_EQ(delegate_.Count("OnSpaceChosen(1)"), 1u);
  EXPECT_EQ(content_->currentSpaceIndex(), 1);
  // The next step comes 0.8 s later, then the last space stops it.
  drag.Rest(&task_environment_, base::Milliseconds(700));
  EXPECT_EQ(delegate_.Count("OnSpaceChosen(2)"), 0u);
  drag.Rest(&task_environment_, base::Milliseconds(150));
  EXPECT_EQ(delegate_.Count("OnSpaceChosen(2)"), 1u);
  // Two seconds would be enough for further steps of 0.8 s, so a count still at 2 shows that
  // stepping ends at the last space and does not wrap to the first.
  drag.Rest(&task_environment_, base::Seconds(2));
  EXPECT_EQ(delegate_.Count("OnSpaceChosen("), 2u);
  // Into the middle: the timer stops.
  drag.MoveTo(AtRow("t:1", 2));
  EXPECT_FALSE(content_->edgeArmed());
  EXPECT_TRUE(drag.Drop());
  // A drop was taken: the sidebar stays where it is.
  Advance(base::Seconds(2));
  EXPECT_EQ(content_->currentSpaceIndex(), 2);
}

TEST_F(SidebarDragTest, NoEdgeSteppingInPrivateModeOrUnderTheDevicesLayer) {
  Private(true);
  mac::Strong<NSDraggingSession> session = DragRows({"t:2"});
  DragDriver drag(window_.get(), session.get());
  drag.MoveTo(InContent(270, 300));
  // The edge timer must not be armed after it was stopped.
  EXPECT_FALSE(content_->edgeArmed());
  // Repeats the position directly, because a later drag update at the same edge must not arm the
  // timer again.
  content_->trackDragEdgeAt({270, 300});
  EXPECT_FALSE(content_->edgeArmed());
  EXPECT_EQ(content_->edgeDirection(), 0);
  drag.Rest(&task_environment_, base::Seconds(2));
  EXPECT_EQ(delegate_.Count("OnSpaceChosen("), 0u);
  // Private mode is turned off first, leaving the open device layer as the only thing that holds
  // the edge back.
  Private(false);
  ShellDeviceLayer layer;
  layer.open = true;
  content_->setDeviceLayer(layer);
  content_->trackDragEdgeAt({270, 300});
  EXPECT_FALSE(content_->edgeArmed());
  drag.Cancel();
}

TEST_F(SidebarDragTest, PastTheLeftEdgeStepsBackAndTheEndReturns) {
  SetSpaces(2);
  mac::Strong<NSDraggingSession> session = DragRows({"t:2"});
  DragDriver drag(window_.get(), session.get());
  // Left of the window, level with the sidebar: no destination hears it;
  // the drag watch does.
  drag.MoveTo(InContent(-30, 300));
  // Still no step after 550 ms, which is enough at the right edge inside the view. Out here the
  // pointer is noticed only by the periodic watch, so the step may come later, by 700 ms in all.
  drag.Rest(&task_environment_, base::Milliseconds(550));
  EXPECT_EQ(delegate_.Count("OnSpaceChosen(1)"), 0u);
  drag.Rest(&task_environment_, base::Milliseconds(150));
  EXPECT_EQ(delegate_.Count("OnSpaceChosen(1)"), 1u);
  // Released out there: noticed within 0.1 s, and nothing was taken, so
  // the sidebar goes back to the space the drag began in.
  drag.ReleaseOutside();
  Advance(base::Milliseconds(100));
  EXPECT_EQ(ShellDragMode(), 0u);
  EXPECT_EQ(content_->dragOrigin(), -1);
  Advance(base::Seconds(2));
  EXPECT_EQ(content_->currentSpaceIndex(), 2);
  // The return goes through the same delegate call as a step, so it is recorded once for space 2.
  EXPECT_EQ(delegate_.Count("OnSpaceChosen(2)"), 1u);
}

TEST_F(SidebarDragTest, HoveredSpaceIconSpringsOpenAndTakesADrop) {
  mac::Strong<NSDraggingSession> session = DragRows({"n:e1"});
  DragDriver drag(window_.get(), session.get());
  // The icon offers a move at once, before it springs open; the 0.8 s wait concerns only switching
  // to that space.
  EXPECT_EQ(drag.MoveTo(AtSpace(0)), NSDragOperationMove);
  EXPECT_EQ(content_->spaceDropTarget(), 0);
  EXPECT_EQ(content_->spaceBar()->dropTarget(), 0);
  drag.Rest(&task_environment_, base::Milliseconds(750));
  EXPECT_EQ(delegate_.Count("OnSpaceChosen("), 0u);
  drag.Rest(&task_environment_, base::Milliseconds(100));
  EXPECT_EQ(delegate_.Count("OnSpaceChosen(0)"), 1u);
  drag.Rest(&task_environment_, base::Milliseconds(300));
  EXPECT_EQ(content_->currentSpaceIndex(), 0);
  // Another space's icon takes the drop now (a favorite reopens nothing,
  // so the other profile asks nothing).
  EXPECT_EQ(drag.MoveTo(AtSpace(2)), NSDragOperationMove);
  EXPECT_TRUE(drag.Drop());
  // The space is passed to the delegate by its id, s2, although the sidebar itself works with
  // indices.
  EXPECT_EQ(delegate_.Count("MoveRowsToSpace([n:e1], s2)"), 1u);
  EXPECT_EQ(content_->spaceBar()->dropTarget(), -1);
}

TEST_F(SidebarDragTest, DropOnTheOriginIconIsRefusedAndTheEndReturns) {
  mac::Strong<NSDraggingSession> session = DragRows({"n:e1"});
  DragDriver drag(window_.get(), session.get());
  drag.MoveTo(AtSpace(0));
  drag.Rest(&task_environment_, base::Seconds(1.2));
  ASSERT_EQ(content_->currentSpaceIndex(), 0);
  drag.MoveTo(AtSpace(1));
  // The sidebar shows space 0 by now, yet the icon of space 1 refuses: the drop is judged against
  // the space the drag began in, not the one on screen. Otherwise the row would be moved to where
  // it already is.
  EXPECT_FALSE(content_->performDragOperation(drag.info()));
  drag.Cancel();
  Advance(base::Seconds(1));
  EXPECT_EQ(content_->currentSpaceIndex(), 1);
  EXPECT_EQ(delegate_.Count("MoveRowsToSpace("), 0u);
}

TEST_F(SidebarDragTest, AContentFreedOrDetachedMidDragEndsIt) {
  // Detaching runs first because the other pass destroys content_, after which no further drag
  // could start.
  for (bool free : {false, true}) {
    SCOPED_TRACE(free ? "freed" : "detached");
    mac::Strong<NSDraggingSession> session = DragRows({"t:2"});
    DragDriver drag(window_.get(), session.get());
    drag.MoveTo(InContent(270, 300));
    // Rests 200 ms at the edge, less than the step needs, so a step is still pending when the
    // content goes. The two seconds after it would let that step fire if it were still alive.
    drag.Rest(&task_environment_, base::Milliseconds(200));
    ASSERT_EQ(ShellDragMode(), 1u);
    if (free) {
      content_->removeFromSuperview();
      // Cleared before the content is released, so the delegate is not left pointing at a freed
      // view.
      delegate_.content = nullptr;
      content_.reset();
    } else {
      content_->detachDelegate();
      EXPECT_EQ(content_->dragOrigin(), -1);
      EXPECT_FALSE(content_->edgeArmed());
      EXPECT_FALSE(content_->dragWatched());
    }
    // The shared drag state has to be cleared by the content itself, since the session still
    // exists at this point and has not ended.
    EXPECT_EQ(ShellDragMode(), 0u);
    EXPECT_TRUE(ShellDraggedRows().empty());
    drag.Rest(&task_environment_, base::Seconds(2));
    drag.ReleaseOutside();
    Advance(base::Seconds(2));
    EXPECT_EQ(delegate_.Count("OnSpaceChosen("), 0u);
  }
}

TEST_F(SidebarDragTest, TabsIntoAnotherProfilesSpaceAskFirst) {
  for (NSModalResponse answer :
       {NSAlertSecondButtonReturn, NSAlertFirstButtonReturn}) {
    SCOPED_TRACE(answer);
    SetSpaces(1);
    Advance(base::Seconds(1));
    delegate_.ClearCalls();
    mac::Strong<NSDraggingSession> session = DragRows({"t:2"});
    DragDriver drag(window_.get(), session.get());
    drag.MoveTo(AtSpace(2));
    // Longer than the 0.8 s an icon needs to spring open, so the tab is then dropped into the list
    // of space 2 and not onto its icon.
    drag.Rest(&task_environment_, base::Milliseconds(1200));
    ASSERT_EQ(content_->currentSpaceIndex(), 2);
    drag.MoveTo(AtRow("t:1", 2));
    // The drop reports success while the question is still open. The move waits for the answer, so
    // no call starting with Move may be recorded before it.
    EXPECT_TRUE(drag.Drop());
    NSAlert* alert = mac::test::AttachedAlert(window_.get());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->messageText(), u"“Tab 2” Will Reopen in “Work”");
    ASSERT_EQ(alert->buttons().size(), 2u);
    EXPECT_EQ(alert->buttons()[0]->title(), u"Move");
    EXPECT_EQ(alert->buttons()[1]->title(), u"Cancel");
    EXPECT_EQ(delegate_.Count("Move"), 0u);
    EXPECT_TRUE(mac::test::AnswerSheet(window_.get(), answer));
    Advance(base::Seconds(2));
    if (answer == NSAlertFirstButtonReturn) {
      EXPECT_EQ(delegate_.Count("MoveTabs([2], "), 1u);
      EXPECT_EQ(content_->currentSpaceIndex(), 2);
    } else {
      // Nothing moves; the sidebar goes back to where the drag began.
      EXPECT_EQ(delegate_.Count("Move"), 0u);
      // An accepted drop normally keeps the sidebar in the space it reached; a cancelled question
      // has to undo that and return to space 1.
      EXPECT_EQ(content_->currentSpaceIndex(), 1);
    }
  }
}

TEST_F(SidebarDragTest, SameProfileOrNoTabsMoveAtOnce) {
  // A favorite onto the other profile's icon, a tab onto the same
  // profile's: neither asks.
  const std::vector<ShellRow> favorite = {Entry("e1")};
  // The numbers are the origin and the target space. Going from 1 to 2 changes the profile, but a
  // favorite has no titles to reopen; going from 1 to 0 keeps the profile.
  content_->moveRows(&favorite, 1, 2);
  const std::vector<ShellRow> tab = {Tab(2)};
  content_->moveRows(&tab, 1, 0);
  EXPECT_FALSE(mac::test::AttachedAlert(window_.get()));
  EXPECT_EQ(delegate_.Count("MoveRowsToSpace("), 2u);
  // A tab onto the other profile's icon asks; no cancel block.
  content_->moveRows(&tab, 1, 2);
  ASSERT_TRUE(mac::test::AttachedAlert(window_.get()));
  EXPECT_TRUE(mac::test::AnswerSheet(window_.get(), NSAlertSecondButtonReturn));
  EXPECT_EQ(delegate_.Count("MoveRowsToSpace("), 2u);
  // Indices past the spaces, no rows: nothing.
  content_->moveRows(&tab, 1, 3);
  content_->moveRows(&tab, 1, -1);
  const std::vector<ShellRow> none;
  content_->moveRows(&none, 1, 0);
  EXPECT_EQ(delegate_.Count("MoveRowsToSpace("), 2u);
}

TEST_F(SidebarDragTest, WindowClosedWithTheQuestionOpenMovesNothing) {
  const std::vector<ShellRow> tab = {Tab(2)};
  content_->moveRows(&tab, 1, 2);
  ASSERT_TRUE(mac::test::AttachedAlert(window_.get()));
  // The content is released before the window closes, so the sheet ends with nothing left to carry
  // out the move. The handler of the answer must cope with a content that is gone.
  content_->removeFromSuperview();
  delegate_.content = nullptr;
  content_.reset();
  window_->close();
  Advance(base::Seconds(1));
  EXPECT_EQ(delegate_.Count("MoveRowsToSpace("), 0u);
}

}  // namespace
}  // namespace halvex
