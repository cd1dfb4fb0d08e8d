/*
 * Tests the downloads popup from the outside. Small builders make a record, the presenter takes it
 * and opens the list over an anchor view, and the tests read the frames, symbols and tool tips of
 * the views that result. Input comes as generated mouse events, as accessibility presses or as
 * direct calls on a row or the list. Output is read from the fake delegate's log, which holds
 * strings such as "open 4" in call order. A record has to be set before showing, since an empty
 * one opens nothing, and showing itself logs "seen" and "shown 1", so tests clear the log before
 * exact comparisons.
 */
#include "halvex/browser/ui/mac/shell_downloads_list_mac.h"

#include <set>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/test/fake_shell_downloads_delegate.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_dragging.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_run_loop.h"
#include "mac/test/event_generator.h"
#include "mac/test/menu_chooser.h"

namespace halvex {
namespace {

// Id 7 gives the name "file-7.zip". The percent defaults to 0, a known progress, while a new row
// starts at -1 for unknown. The path and the flags keep the struct's defaults, so a test about
// dragging or retrying sets them itself.
ShellDownloadItem Item(uint64_t id, int32_t state, int32_t percent = 0) {
  ShellDownloadItem item;
  item.id = id;
  item.name = u"file-" + base::NumberToString16(id) + u".zip";
  item.detail = u"12 KB";
  item.state = state;
  item.percent = percent;
  return item;
}

// The id doubles as the shown name. The summary is a fixed text that need not agree with the
// items; tests only look at whether and where it appears.
ShellDownloadGroup Group(const std::string& id,
                         std::vector<ShellDownloadItem> items,
                         bool collapsed = false) {
  ShellDownloadGroup group;
  group.id = id;
  group.name = base::UTF8ToUTF16(id);
  group.summary = u"3 done";
  group.collapsed = collapsed;
  group.items = std::move(items);
  return group;
}

// Copies the items of all groups into the flat list first and moves the groups last, since the
// loop still reads them. An id in two groups lands in the flat list twice: groups {1, 2} and {1}
// give 1, 2, 1. Unfinished downloads and `can_clear` are not covered and are set on the result.
ShellDownloads Record(std::vector<ShellDownloadGroup> groups) {
  ShellDownloads downloads;
  for (const ShellDownloadGroup& group : groups) {
    for (const ShellDownloadItem& item : group.items) {
      downloads.items.push_back(item);
    }
  }
  downloads.groups = std::move(groups);
  return downloads;
}

// Members are destroyed in reverse order, so the declaration order matters: the generator points
// at the task environment and the presenter at the delegate, and each comes after what it borrows.
class DownloadsListTest : public testing::Test {
 protected:
  void SetUp() override {
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 400, 700));
    window_->makeKeyAndOrderFront(nullptr);
    anchor_ = mac::Make<NSView>(NSMakeRect(20, 20, 200, 30));
    // The list opens only from an anchor that is in a window, so this has to precede any show.
    window_->contentView()->addSubview(anchor_.get());
    presenter_ = mac::Make<HalvexDownloadsPresenter>();
    presenter_->setDelegate(&delegate_);
  }
  void TearDown() override {
    // Dropped here because the fixture's members are destroyed only after TearDown, and the
    // presenter would otherwise outlive the AppKit reset. A test that has already dropped it loses
    // nothing by the second null.
    presenter_ = nullptr;
    mac::test::ResetAppKitForTesting();
  }

  // Sets the record first, because showing with nothing to list does nothing and the list is made
  // only on the first show. The pointer returned is borrowed from the presenter, and later records
  // reach the same list.
  HalvexDownloadsList* Show(const ShellDownloads& downloads) {
    presenter_->setDownloads(downloads);
    presenter_->showFromView(anchor_.get());
    return presenter_->list();
  }
  NSPoint CenterOf(NSView* view) {
    return mac::test::EventGenerator::CenterOf(view);
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  test::FakeDownloadsDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<NSView> anchor_;
  mac::Strong<HalvexDownloadsPresenter> presenter_;
};

TEST_F(DownloadsListTest, ActionsAndTipsByState) {
  // States 0 and 3 have several entries because flags choose their first action: a state 3 item
  // offers Resume when it is from the last run, Retry when it can be retried, and nothing
  // otherwise. That Resume calls "retry", while the Resume of state 1 calls "resume". State 5 has
  // neither symbol button, as it uses the pills, and -1 and 6 lie outside the handled states and
  // must offer nothing.
  const struct {
    int32_t state;
    bool can_pause, can_retry, last_run;
    const char* symbol;  // null: `_first` hidden
    const char16_t* tip;
    const char* first_call;
    const char16_t* close_tip;  // null: close never shown
    bool close_always;
    const char* close_call;
  } cases[] = {
      {0, true, false, false, "pause", u"Pause", "pause", u"Cancel", true,
       "cancel"},
      {0, false, false, false, nullptr, nullptr, nullptr, u"Cancel", true,
       "cancel"},
      {1, false, false, false, "play", u"Resume", "resume", u"Cancel", true,
       "cancel"},
      {2, false, false, false, "folder", u"Show in Finder", "folder",
       u"Remove from List", false, "remove"},
      {3, false, false, true, "play", u"Resume", "retry", u"Remove from List",
       false, "remove"},
      {3, false, true, false, "arrow.clockwise", u"Retry", "retry",
       u"Remove from List", false, "remove"},
      {3, false, false, false, nullptr, nullptr, nullptr, u"Remove from List",
       false, "remove"},
      {4, false, false, false, nullptr, nullptr, nullptr, u"Remove from List",
       false, "remove"},
      {5, false, false, false, nullptr, nullptr, nullptr, nullptr, false,
       nullptr},
      {-1, false, false, false, nullptr, nullptr, nullptr, nullptr, false,
       nullptr},
      {6, false, false, false, nullptr, nullptr, nullptr, nullptr, false,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.state << c.can_pause << c.can_retry << c.last_run);
    // A new row per case, so that hover or visibility left by one state can't hide a mistake in
    // the next. The row is in no list; the presenter only leads it to the delegate.
    auto row = mac::Make<HalvexDownloadRow>(presenter_.get());
    ShellDownloadItem item = Item(7, c.state);
    item.can_pause = c.can_pause;
    item.can_retry = c.can_retry;
    item.from_last_run = c.last_run;
    row->setItem(item);
    EXPECT_EQ(row->first()->isHidden(), c.symbol == nullptr);
    if (c.symbol) {
      EXPECT_EQ(row->first()->symbol(), c.symbol);
      EXPECT_EQ(row->first()->toolTip(), c.tip);
      delegate_.calls.clear();
      row->first()->accessibilityPerformPress();
      EXPECT_EQ(delegate_.calls,
                std::vector<std::string>{std::string(c.first_call) + " 7"});
    }
    EXPECT_EQ(row->closeButton()->symbol(), "xmark");
    // Checked before hovering: states 0 and 1 show Cancel at once, while states 2 to 4 show Remove
    // from List only under the mouse.
    EXPECT_EQ(row->closeButton()->isHidden(), !c.close_always);
    row->setHovered(true);
    EXPECT_EQ(row->closeButton()->isHidden(), c.close_tip == nullptr);
    if (c.close_tip) {
      EXPECT_EQ(row->closeButton()->toolTip(), c.close_tip);
      delegate_.calls.clear();
      row->closeButton()->accessibilityPerformPress();
      EXPECT_EQ(delegate_.calls,
                std::vector<std::string>{std::string(c.close_call) + " 7"});
    }
    EXPECT_EQ(row->keep()->isHidden(), c.state != 5);
    EXPECT_EQ(row->bar()->isHidden(), c.state != 0 && c.state != 1);
  }
  // Chinese tips.
  test::ScopedUiLocale chinese("zh-CN");
  // Made after the switch of locale, since a pill's text is const and can't follow a later change
  // of language.
  auto row = mac::Make<HalvexDownloadRow>(presenter_.get());
  row->setItem(Item(1, 2));
  EXPECT_EQ(row->first()->toolTip(), u"在访达中显示");
  EXPECT_EQ(row->closeButton()->toolTip(), u"从列表移除");
  EXPECT_EQ(row->keep()->text(), u"保留");
}

TEST_F(DownloadsListTest, HeightsAndReviewRows) {
  auto row = mac::Make<HalvexDownloadRow>(presenter_.get());
  // A new row holds state 0 and an unknown percent.
  EXPECT_EQ(row->item().state, 0);
  EXPECT_EQ(row->item().percent, -1);
  const struct {
    int32_t state;
    double height;
  } cases[] = {{0, 50}, {1, 50}, {2, 44}, {3, 44}, {4, 44}, {5, 44}};
  for (const auto& c : cases) {
    row->setItem(Item(1, c.state));
    EXPECT_EQ(row->wantedHeight(), c.height) << c.state;
    // 242 is what remains between the text's start at 42 and a gap of 6 before the first button:
    // 360 - 70 - 6 - 42. The width of state 5 depends on its pills and is worked out below, so
    // here it is only compared with itself.
    EXPECT_EQ(row->textWidth(), c.state == 5 ? row->textWidth() : 242);
  }
  ShellDownloadItem review = Item(1, 5);
  review.detail = std::u16string(2000, u'w');
  // Puts a space after every seven letters, at 7, 15, 23 and so on, so that the text can wrap
  // between words.
  for (size_t i = 7; i < review.detail.size(); i += 8) {
    review.detail[i] = u' ';
  }
  row->setItem(review);
  // 344 is the row's 360 less the right margin of 16. From it go both pills with 6 between them,
  // another 6 before the pills, and the 42 on the left where the icon sits.
  const double width = 344 -
                       (row->keep()->fittingSize().width + 6 +
                        row->discard()->fittingSize().width) -
                       6 - 42;
  EXPECT_EQ(row->textWidth(), width);
  const double three = row->wantedHeight();
  EXPECT_GT(three, 44);
  // 2000 letters would fill far more than four lines of 16, so staying below this bound shows that
  // the height is capped rather than following the text.
  EXPECT_LT(three, 29 + 4 * 16);
  EXPECT_EQ(row->detail()->textColor(),
            NSColor::colorWithSRGB(199 / 255.0, 138 / 255.0, 0, 1));
  EXPECT_EQ(row->icon()->image().name(), "exclamationmark.triangle");
  row->setFrame({0, 0, 360, three});
  // Called directly, so the frames can be read at once without waiting for a layout pass.
  row->layout();
  EXPECT_EQ(NSMaxX(row->discard()->frame()), 360 - 16);
  EXPECT_EQ(NSMaxX(row->keep()->frame()), NSMinX(row->discard()->frame()) - 6);
  // The text starts at 23 and is 27 less than the row's height, which leaves 4 below it.
  EXPECT_EQ(row->detail()->frame(), (NSRect{42, 23, width, three - 27}));
  // Short review text stays at 44.
  review.detail = u"Check";
  row->setItem(review);
  // The same row was taller a moment ago, so this also shows that the height is worked out again
  // for each item, with 44 as the least.
  EXPECT_EQ(row->wantedHeight(), 44);
  // Other states: close and first at the right, centred.
  row->setItem(Item(2, 0));
  row->setFrame({0, 0, 360, 50});
  row->layout();
  // Centring a 26 point button in a 50 point row gives y = (50 - 26) / 2 = 12. Close ends at 344,
  // the right margin, and the first button ends at 316, 2 before close begins.
  EXPECT_EQ(row->closeButton()->frame(), (NSRect{360 - 42, 12, 26, 26}));
  EXPECT_EQ(row->first()->frame(), (NSRect{360 - 70, 12, 26, 26}));
  EXPECT_EQ(row->bar()->frame(), (NSRect{42, 40, 242, 3}));
}

TEST_F(DownloadsListTest, ReloadFrames) {
  // One group of ten: no title, rows from y 0.
  std::vector<ShellDownloadItem> ten;
  for (uint64_t i = 1; i <= 10; ++i) {
    ten.push_back(Item(i, 2));
  }
  HalvexDownloadsList* list = Show(Record({Group("a", ten)}));
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->TitleViews().empty());
  ASSERT_EQ(list->RowViews().size(), 10u);
  EXPECT_EQ(NSMinY(list->RowViews()[0]->frame()), 0);
  EXPECT_EQ(NSMinY(list->RowViews()[9]->frame()), 9 * 44);
  // Ten rows need 440, but the scroll view stops at 420. With the header of 34 above and 6 below,
  // that makes 460.
  EXPECT_EQ(list->preferredContentSize(), (NSSize{360, 460}));

  // Two groups, the second collapsed: two titles, the second with its
  // summary and a right chevron; only the first group's rows.
  ShellDownloads two =
      Record({Group("a", {Item(1, 0, 40)}), Group("b", {Item(2, 2)}, true)});
  presenter_->setDownloads(two);
  std::vector<HalvexDownloadGroupTitle*> titles = list->TitleViews();
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0]->frame(), (NSRect{0, 0, 360, 28}));
  // The second title follows the first title's 28 and one row of 50, the height of a row with a
  // progress bar.
  EXPECT_EQ(titles[1]->frame(), (NSRect{0, 28 + 50, 360, 28}));
  EXPECT_TRUE(titles[0]->summary()->isHidden());
  EXPECT_FALSE(titles[1]->summary()->isHidden());
  EXPECT_EQ(titles[1]->summary()->stringValue(), u"3 done");
  EXPECT_EQ(titles[1]->arrow()->image().name(), "chevron.right");
  EXPECT_EQ(titles[0]->arrow()->image().name(), "chevron.down");
  ASSERT_EQ(list->RowViews().size(), 1u);
  EXPECT_EQ(NSMinY(list->RowViews()[0]->frame()), 28);
  // The press only reports the toggle. Whether a group is collapsed comes from the record, so the
  // height checked next is still that of the collapsed group.
  titles[1]->accessibilityPerformPress();
  EXPECT_EQ(delegate_.calls.back(), "toggle b");
  // The popup followed the new size.
  EXPECT_EQ(NSHeight(presenter_->popup()->content()->bounds()),
            28 + 50 + 28 + 34 + 6);

  // 20 rows of 50: the scroll view is 420 high, the list's view 460.
  std::vector<ShellDownloadItem> twenty;
  for (uint64_t i = 1; i <= 20; ++i) {
    twenty.push_back(Item(i, 0, 10));
  }
  presenter_->setDownloads(Record({Group("a", twenty)}));
  EXPECT_EQ(NSHeight(list->scroll()->frame()), 420);
  EXPECT_EQ(NSMinY(list->scroll()->frame()), 34);
  EXPECT_EQ(NSHeight(list->view()->frame()), 460);
  // The rows view keeps its full height of 20 * 50 inside the 420 point scroll view; the
  // difference is what scrolls.
  EXPECT_EQ(NSHeight(list->rows()->frame()), 1000);

  // The previous run: the section title 20 above the first row, Resume All
  // left of Clear Finished.
  ShellDownloads previous = Record({Group("a", {Item(1, 2)})});
  previous.can_clear = true;
  // Set after Record(), so these two are in neither a group nor the flat list.
  previous.unfinished = {Item(50, 3), Item(51, 3)};
  presenter_->setDownloads(previous);
  EXPECT_FALSE(list->unfinishedTitle()->isHidden());
  // A single group has no title, so its row ends at 44. The next row starts 28 lower, at 72, and
  // the 16 point section title sits at 52, leaving 4 above that row. The width is 360 less 16 on
  // each side.
  EXPECT_EQ(list->unfinishedTitle()->frame(),
            (NSRect{16, 44 + 28 - 20, 328, 16}));
  ASSERT_EQ(list->RowViews().size(), 3u);
  EXPECT_EQ(NSMinY(list->RowViews()[1]->frame()), 44 + 28);
  EXPECT_FALSE(list->resumeAllButton()->isHidden());
  EXPECT_FALSE(list->clearButton()->isHidden());
  EXPECT_EQ(NSMaxX(list->resumeAllButton()->frame()),
            NSMinX(list->clearButton()->frame()) - 4);
  EXPECT_EQ(NSMaxX(list->clearButton()->frame()), 320 - 6);
  previous.can_clear = false;
  presenter_->setDownloads(previous);
  EXPECT_TRUE(list->clearButton()->isHidden());
  // With Clear Finished hidden, Resume All moves into its place at the right instead of leaving a
  // gap.
  EXPECT_EQ(NSMaxX(list->resumeAllButton()->frame()), 320 - 6);
  list->resumeAllClicked();
  // Called directly while its button is hidden: the call still reaches the delegate, so
  // `can_clear` governs only the button.
  list->clearClicked();
  EXPECT_EQ(delegate_.calls.back(), "clear");
  EXPECT_EQ(delegate_.calls[delegate_.calls.size() - 2], "resume all");
}

TEST_F(DownloadsListTest, RowsAreReusedAndRepeatedIdsGetRowsOfTheirOwn) {
  // The same download in two groups and among the unfinished ones.
  ShellDownloads repeated =
      Record({Group("a", {Item(1, 2), Item(2, 2)}), Group("b", {Item(1, 2)})});
  // Id 1 now occurs three times and id 2 once, hence four rows.
  repeated.unfinished = {Item(1, 3)};
  HalvexDownloadsList* list = Show(repeated);
  std::vector<HalvexDownloadRow*> rows = list->RowViews();
  ASSERT_EQ(rows.size(), 4u);
  // A set drops equal pointers, so a size of 4 proves that no row is used for two occurrences.
  EXPECT_EQ(std::set<HalvexDownloadRow*>(rows.begin(), rows.end()).size(), 4u);
  size_t on_screen = 0;
  // Counts the real subviews as well, because RowViews() reports only the list's own order and
  // would not reveal a row left behind in the view. The cast skips the titles.
  for (const auto& view : list->rows()->subviews()) {
    on_screen += dynamic_cast<HalvexDownloadRow*>(view.get()) != nullptr;
  }
  EXPECT_EQ(on_screen, 4u);
  const int made = list->rows_made();

  // The next reload takes the same rows again, and drops the extra ones.
  presenter_->setDownloads(repeated);
  EXPECT_EQ(list->rows_made(), made);
  // Compares pointers in order: each occurrence of a repeated id gets back the row it had before,
  // not just some row of that id.
  EXPECT_EQ(list->RowViews(), rows);
  presenter_->setDownloads(Record({Group("a", {Item(1, 2)})}));
  ASSERT_EQ(list->RowViews().size(), 1u);
  // Of the three rows of id 1, the one for its first occurrence survives; the others must leave
  // the view too, as the count below checks.
  EXPECT_EQ(list->RowViews()[0], rows[0]);
  on_screen = 0;
  for (const auto& view : list->rows()->subviews()) {
    on_screen += dynamic_cast<HalvexDownloadRow*>(view.get()) != nullptr;
  }
  EXPECT_EQ(on_screen, 1u);
  EXPECT_EQ(list->rows_made(), made);
}

TEST_F(DownloadsListTest, ShowAndCloseRules) {
  // Nothing to list, or no window: nothing happens.
  presenter_->showFromView(anchor_.get());
  EXPECT_FALSE(presenter_->isShown());
  presenter_->setDownloads(Record({Group("a", {Item(1, 2)})}));
  auto loose = mac::Make<NSView>(NSMakeRect(0, 0, 10, 10));
  presenter_->showFromView(loose.get());
  EXPECT_FALSE(presenter_->isShown());
  // A refused show must not mark the downloads seen or report the list as shown.
  EXPECT_TRUE(delegate_.calls.empty());

  presenter_->showFromView(anchor_.get());
  ASSERT_TRUE(presenter_->isShown());
  // The order counts: the downloads are marked seen before the list is reported shown.
  EXPECT_EQ(delegate_.calls, (std::vector<std::string>{"seen", "shown 1"}));
  EXPECT_EQ(presenter_->popup()->panel()->parentWindow(), window_.get());
  EXPECT_EQ(presenter_->list()->title()->stringValue(), u"Downloads");
  // A second show does nothing; the last download going closes it.
  presenter_->showFromView(anchor_.get());
  EXPECT_EQ(delegate_.calls.size(), 2u);
  // An empty record closes the open list by itself, and the delegate hears of it as with any other
  // close.
  presenter_->setDownloads(ShellDownloads());
  EXPECT_FALSE(presenter_->isShown());
  EXPECT_EQ(delegate_.calls.back(), "shown 0");

  // Toggling, and the header's Show All Downloads.
  presenter_->setDownloads(Record({Group("a", {Item(1, 2)})}));
  presenter_->toggleFromView(anchor_.get());
  EXPECT_TRUE(presenter_->isShown());
  presenter_->toggleFromView(anchor_.get());
  EXPECT_FALSE(presenter_->isShown());
  presenter_->showFromView(anchor_.get());
  // Clears the "seen" and "shown 1" of the show above, so that only the effects of the press
  // remain: the request first, then the closing.
  delegate_.calls.clear();
  presenter_->list()->allButton()->accessibilityPerformPress();
  EXPECT_EQ(delegate_.calls, (std::vector<std::string>{"all", "shown 0"}));
  EXPECT_EQ(presenter_->list()->allButton()->toolTip(), u"Show All Downloads");
}

TEST_F(DownloadsListTest, HoverShowsRemoveAndAClickOpens) {
  HalvexDownloadsList* list = Show(Record({Group("a", {Item(4, 2)})}));
  HalvexDownloadRow* row = list->RowViews()[0];
  EXPECT_TRUE(row->closeButton()->isHidden());
  generator_.MoveTo(CenterOf(row));
  generator_.Run();
  EXPECT_TRUE(row->hovered());
  EXPECT_FALSE(row->closeButton()->isHidden());
  EXPECT_EQ(row->closeButton()->toolTip(), u"Remove from List");

  delegate_.calls.clear();
  generator_.PressLeft();
  generator_.ReleaseLeft();
  generator_.Run();
  EXPECT_EQ(delegate_.calls, std::vector<std::string>{"open 4"});

  // Remove from List, by a click on the close button.
  delegate_.calls.clear();
  // The row is still hovered here, which keeps the close button visible and able to take the
  // click. The log then holds "remove 4" alone, so the click does not also open the download.
  generator_.MoveTo(CenterOf(row->closeButton()));
  generator_.PressLeft();
  generator_.ReleaseLeft();
  generator_.Run();
  EXPECT_EQ(delegate_.calls, std::vector<std::string>{"remove 4"});

  // Leaving the list clears the hover.
  generator_.MoveTo(window_->convertPointToScreen(NSPoint{5, 690}));
  // The point lies near the window's top left corner, far above the popup, which with one row is
  // only 34 + 44 + 6 = 84 high and sits over the anchor near the bottom.
  generator_.Run();
  EXPECT_FALSE(row->hovered());
}

TEST_F(DownloadsListTest, DragsOfThreeAndFivePoints) {
  ShellDownloadItem done = Item(9, 2);
  done.file_path = base::FilePath("/tmp/report.pdf");
  // Finished like the other item but without a path, which is what a drag needs.
  ShellDownloadItem no_path = Item(10, 2);
  HalvexDownloadsList* list = Show(Record({Group("a", {done, no_path})}));
  HalvexDownloadRow* row = list->RowViews()[0];
  const NSPoint start = CenterOf(row);

  // 3 points: still a click.
  generator_.MoveTo(start);
  generator_.PressLeft();
  // Together with the 5 point case this places the drag threshold between the two distances. A
  // hand that shakes by 3 points still opens the download.
  generator_.MoveTo({start.x + 3, start.y});
  generator_.ReleaseLeft();
  generator_.Run();
  EXPECT_EQ(delegate_.calls.back(), "open 9");
  EXPECT_EQ(NSDraggingSession::current(), nullptr);

  // 5 points: a drag of the file, copy outside only.
  delegate_.calls.clear();
  generator_.MoveTo(start);
  generator_.PressLeft();
  generator_.MoveTo({start.x + 5, start.y});
  generator_.Run();
  // Holds the session, so that it and the items read through it stay alive until the test ends it.
  mac::Strong<NSDraggingSession> session(NSDraggingSession::current());
  ASSERT_TRUE(session);
  ASSERT_EQ(session->items().size(), 1u);
  const NSDraggingItem* item = session->items()[0].get();
  EXPECT_EQ(item->item()->stringForType(NSPasteboardTypeFileURL),
            u"file:///tmp/report.pdf");
  EXPECT_EQ(item->image().name(), "icon:pdf");
  EXPECT_EQ(item->draggingFrame().size, (NSSize{32, 32}));
  EXPECT_TRUE(session->animatesToStartingPositionsOnCancelOrFail());
  EXPECT_EQ(
      session->SourceOperationMask(NSDraggingContext::kOutsideApplication),
      NSDragOperationCopy);
  EXPECT_EQ(session->SourceOperationMask(NSDraggingContext::kWithinApplication),
            NSDragOperationNone);
  generator_.ReleaseLeft();
  generator_.Run();
  // Ended by hand with no operation, like a drag that was dropped nowhere. The log is still empty
  // afterwards, so the release that follows a drag does not open the file.
  session->EndAt(NSPoint{}, NSDragOperationNone);
  EXPECT_TRUE(delegate_.calls.empty());

  // Without a file path there is no drag; the release still opens.
  HalvexDownloadRow* bare = list->RowViews()[1];
  const NSPoint other = CenterOf(bare);
  generator_.MoveTo(other);
  generator_.PressLeft();
  // 8 points is past the distance that started a drag above, so only the missing path can be what
  // prevents one here.
  generator_.MoveTo({other.x + 8, other.y});
  generator_.ReleaseLeft();
  generator_.Run();
  EXPECT_EQ(NSDraggingSession::current(), nullptr);
  EXPECT_EQ(delegate_.calls, std::vector<std::string>{"open 10"});
}

TEST_F(DownloadsListTest, ContextMenuOfADownload) {
  test::FakeDownloadsMenuSource source;
  ShellContextMenuItem open;
  open.command = "open";
  open.arg = "now";
  open.title = u"Open";
  source.items = {open};
  delegate_.menu_source = &source;
  HalvexDownloadsList* list = Show(Record({Group("a", {Item(77, 2)})}));
  HalvexDownloadRow* row = list->RowViews()[0];

  mac::test::MenuChooser chooser;
  // Queued before the press, since the press is what pops the menu up.
  chooser.ChooseNext({u"Open"});
  generator_.MoveTo(CenterOf(row));
  generator_.PressLeft(NSEventModifierFlagControl);
  generator_.ReleaseLeft();
  generator_.Run();
  EXPECT_EQ(chooser.popUps(), 1);
  ASSERT_EQ(source.targets.size(), 1u);
  EXPECT_EQ(source.targets[0].kind, 8);
  EXPECT_EQ(source.targets[0].download_id, 77u);
  // The run is logged as target kind, download id, command and argument, so the chosen item's own
  // command and argument came through unchanged.
  EXPECT_EQ(source.runs, std::vector<std::string>{"8 77 open now"});
  // The release of a Control-click opens nothing.
  EXPECT_NE(delegate_.calls.back(), "open 77");

  // The accessibility menu answers whether there was one.
  chooser.ChooseNext({});
  // True although nothing is chosen: the answer tells whether a menu was shown, not whether an
  // item was picked.
  EXPECT_TRUE(row->accessibilityPerformShowMenu());
  source.items.clear();
  EXPECT_FALSE(row->accessibilityPerformShowMenu());
  delegate_.menu_source = nullptr;
  EXPECT_FALSE(row->downloadMenu());

  // A choice made after the delegate went away runs nothing.
  source.items = {open};
  delegate_.menu_source = &source;
  // Keeps the row alive when the presenter, and the list with it, goes away below. The row refers
  // to its presenter weakly, so holding it does not keep the presenter.
  mac::Strong<HalvexDownloadRow> hold(row);
  mac::Strong<NSMenu> menu = row->downloadMenu();
  ASSERT_TRUE(menu);
  presenter_->setDelegate(nullptr);
  // The menu was built while the delegate was still set, so the action has to look for it when
  // chosen and not when the menu is made. The one run counted is that of the Control-click above.
  menu->performActionForItemAtIndex(0);
  EXPECT_EQ(source.runs.size(), 1u);
  // And after the presenter went away.
  presenter_->setDelegate(&delegate_);
  menu = row->downloadMenu();
  ASSERT_TRUE(menu);
  // The held row now has a null weak presenter and thus no way to a delegate, though the delegate
  // itself still exists.
  presenter_ = nullptr;
  menu->performActionForItemAtIndex(0);
  EXPECT_EQ(source.runs.size(), 1u);
}

TEST_F(DownloadsListTest, PresenterGoneWithTheListOpen) {
  Show(Record({Group("a", {Item(1, 0, 10)})}));
  presenter_->setDownloads(Record({Group("a", {Item(1, 0, 10), Item(2, 2)})}));
  // A refreshHover is pending; the presenter goes with the list open.
  HalvexBarPopup* popup = presenter_->popup();
  // Weak, because the popup may or may not outlive the presenter; the last check accepts either,
  // provided that it is no longer shown.
  mac::Weak<HalvexBarPopup> weak(popup);
  delegate_.calls.clear();
  presenter_ = nullptr;
  // Moves the mock clock on so that pending tasks run now, with the presenter gone. They must
  // neither touch it nor send the delegate a late "shown 0".
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_TRUE(delegate_.calls.empty());
  EXPECT_TRUE(!weak || !weak->isShown());
}

}  // namespace
}  // namespace halvex
