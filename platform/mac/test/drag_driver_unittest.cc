/*
 * Checks the drag driver together with the pasteboard, outline and session code it runs against,
 * largely by comparing logs of the calls made. A logging view covers the destination side alone,
 * and an outline's data source logs both sides of a row drag. The session tests also look at the
 * run loop mode, the pressed buttons and the mouse location. That state outlives a single drag, so
 * the drag tests reset the toolkit before they build a window.
 */
#include "mac/test/drag_driver.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_table_view.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_run_loop.h"
#include "mac/foundation/ns_url.h"
#include "mac/test/event_generator.h"

namespace mac::test {
namespace {

// A destination that takes no clicks and logs what it is told.
class Target : public NSView {
 public:
  Target(NSRect frame, std::string name, NSDragOperation answer)
      : NSView(frame), name_(std::move(name)), answer_(answer) {
    // Registration is what makes the view a destination, and only for a pasteboard that offers a
    // URL.
    registerForDraggedTypes({NSPasteboardTypeURL});
  }
  // Refusing each hit proves that the search for a destination does not go through hit testing.
  NSView* hitTest(NSPoint) override { return nullptr; }
  NSDragOperation draggingEntered(NSDraggingInfo*) override {
    log->push_back(name_ + " entered");
    return answer_;
  }
  NSDragOperation draggingUpdated(NSDraggingInfo*) override {
    log->push_back(name_ + " updated");
    return answer_;
  }
  void draggingExited(NSDraggingInfo*) override {
    log->push_back(name_ + " exited");
  }
  void draggingEnded(NSDraggingInfo*) override {
    log->push_back(name_ + " ended");
  }
  bool performDragOperation(NSDraggingInfo*) override {
    log->push_back(name_ + " performed");
    return true;
  }
  // Not owned. The test must set it before a drag reaches the view, since the logging methods
  // write through it.
  std::vector<std::string>* log = nullptr;

 private:
  const std::string name_;
  const NSDragOperation answer_;
};

TEST(DragDriverTest, FindsDestinationsUnderThePointerWhateverHitTestingSays) {
  ResetAppKitForTesting();
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 300, 100));
  std::vector<std::string> log;
  auto left = mac::Make<Target>(NSMakeRect(0, 0, 100, 100), "left",
                                NSDragOperationCopy);
  // Answers no operation, so a drop here has to end in an exit instead of a perform.
  auto right = mac::Make<Target>(NSMakeRect(100, 0, 100, 100), "right",
                                 NSDragOperationNone);
  // A view above both that is registered for another type only.
  auto cover = mac::Make<NSView>(NSMakeRect(0, 0, 300, 100));
  // The pasteboard below offers only a URL, so the drag has to look past this view to the targets
  // under it.
  cover->registerForDraggedTypes({NSPasteboardTypeString});
  left->log = right->log = &log;
  window->contentView()->addSubview(left.get());
  window->contentView()->addSubview(right.get());
  window->contentView()->addSubview(cover.get());

  // There is no session, so Finish has nothing to undo and one driver can serve several drops in a
  // row.
  DragDriver drag(
      window.get(),
      DragDriver::PasteboardWith({{NSPasteboardTypeURL, u"https://a.test/"}}),
      NSDragOperationCopy);
  // The left target spans x 0 to 100 and the right one 100 to 200. So 50 enters left, 60 updates
  // it, and 150 exits left and enters right.
  EXPECT_EQ(NSDragOperationCopy, drag.MoveTo({50, 50}));
  EXPECT_EQ(NSDragOperationCopy, drag.MoveTo({60, 50}));
  EXPECT_EQ(NSDragOperationNone, drag.MoveTo({150, 50}));
  // No operation answered: the drop is not performed.
  EXPECT_FALSE(drag.Drop());
  EXPECT_EQ(log, (std::vector<std::string>{"left entered", "left updated",
                                           "left exited", "right entered",
                                           "right exited", "right ended"}));
  log.clear();
  // The drop cleared the destination, so the same place gives an entry again, not an update.
  drag.MoveTo({50, 50});
  EXPECT_TRUE(drag.Drop());
  EXPECT_EQ(log, (std::vector<std::string>{"left entered", "left performed",
                                           "left ended"}));
  log.clear();
  // Outside every destination, and with a hidden one.
  left->setHidden(true);
  // Nothing here accepts a URL: left is hidden, right starts at x 100, and the cover takes strings
  // only. With no destination, neither the move nor the drop makes a call that could be logged.
  EXPECT_EQ(NSDragOperationNone, drag.MoveTo({50, 50}));
  EXPECT_FALSE(drag.Drop());
  EXPECT_TRUE(log.empty());
}

TEST(NSPasteboardTest, ReadsStringsAndURLObjects) {
  mac::Strong<NSPasteboard> pasteboard = mac::Make<NSPasteboard>();
  EXPECT_TRUE(pasteboard->types().empty());
  EXPECT_TRUE(pasteboard->readURLs().empty());
  auto text = mac::Make<NSPasteboardItem>();
  // Typed as a URL but not one in content: its type must be listed and its string readable, yet it
  // must yield no URL object.
  text->setString(u"not a url", NSPasteboardTypeURL);
  auto file = mac::Make<NSPasteboardItem>();
  file->setString(u"file:///tmp/a", NSPasteboardTypeFileURL);
  pasteboard->writeObjects({text, file});
  // The types are expected in the order in which the items were written.
  EXPECT_EQ(
      pasteboard->types(),
      (std::vector<std::string>{NSPasteboardTypeURL, NSPasteboardTypeFileURL}));
  EXPECT_EQ(u"not a url", pasteboard->stringForType(NSPasteboardTypeURL));
  const std::vector<mac::Strong<NSURL>> urls = pasteboard->readURLs();
  // Asserted, not just expected, because the next line indexes the first element.
  ASSERT_EQ(1u, urls.size());
  EXPECT_EQ(u"file:///tmp/a", urls[0]->absoluteString());
}

// An outline of three items whose data source writes "row" for the first
// two and logs the drag calls.
class RowsSource : public NSObject,
                   public NSOutlineViewDataSource,
                   public NSOutlineViewDelegate {
 public:
  RowsSource() {
    for (int i = 0; i < 3; ++i) {
      // Plain objects are enough, as the methods below tell the items apart by address.
      items.push_back(mac::Make<NSObject>());
    }
  }
  NSInteger outlineViewNumberOfChildrenOfItem(NSOutlineView*,
                                              NSObject* item) override {
    // A null item stands for the root, which has the three children; the items themselves have
    // none.
    return item ? 0 : 3;
  }
  NSObject* outlineViewChildOfItem(NSOutlineView*,
                                   NSInteger index,
                                   NSObject*) override {
    return items[index].get();
  }
  bool outlineViewIsItemExpandable(NSOutlineView*, NSObject*) override {
    return false;
  }
  mac::Strong<NSView> outlineViewViewForTableColumnItem(NSOutlineView*,
                                                        NSTableColumn*,
                                                        NSObject*) override {
    return mac::Make<NSView>();
  }
  mac::Strong<NSPasteboardItem> outlineViewPasteboardWriterForItem(
      NSOutlineView*,
      NSObject* item) override {
    // Without a writer the third row cannot join a drag, which lets the test ask for three rows
    // and get two.
    if (item == items[2].get()) {
      return nullptr;
    }
    mac::Strong<NSPasteboardItem> writer = mac::Make<NSPasteboardItem>();
    writer->setString(u"row", "rows");
    return writer;
  }
  void outlineViewDraggingSessionWillBegin(
      NSOutlineView*,
      NSDraggingSession*,
      NSPoint,
      const std::vector<NSObject*>& dragged) override {
    log.push_back("began " + std::to_string(dragged.size()));
  }
  void outlineViewDraggingSessionEnded(NSOutlineView*,
                                       NSDraggingSession*,
                                       NSPoint,
                                       NSDragOperation operation) override {
    log.push_back("ended " + std::to_string(operation));
  }
  NSDragOperation outlineViewValidateDrop(NSOutlineView* outline,
                                          NSDraggingInfo* info,
                                          NSObject*,
                                          NSInteger) override {
    // The driver sets the dragging source to the session's view, so a drag of the outline's own
    // rows compares equal here.
    log.push_back(info->draggingSource() == outline ? "validate own"
                                                    : "validate other");
    // Redirects each proposal to item 1 at index 4, wherever the pointer is. The accept call must
    // then report that place, which shows that the redirection was kept.
    outline->setDropItem(items[1].get(), 4);
    return NSDragOperationMove;
  }
  bool outlineViewAcceptDrop(NSOutlineView*,
                             NSDraggingInfo*,
                             NSObject* item,
                             NSInteger index) override {
    // The question mark would appear in the log if the drop arrived for some other item.
    log.push_back(std::string("accept ") +
                  (item == items[1].get() ? "1" : "?") + " at " +
                  std::to_string(index));
    return true;
  }
  std::vector<mac::Strong<NSObject>> items;
  std::vector<std::string> log;
};

TEST(DragDriverTest, RowsDraggedOutOfAnOutlineRunInTheTrackingLoop) {
  // Declared first and so destroyed last: the mock clock outlives the timers, the session and the
  // driver that use it.
  base::test::TaskEnvironment environment(
      base::test::TaskEnvironment::TimeSource::MOCK_TIME);
  ResetAppKitForTesting();
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 200, 200));
  auto outline = mac::Make<NSOutlineView>(NSMakeRect(0, 0, 200, 200));
  auto column = mac::Make<NSTableColumn>("c");
  outline->addTableColumn(column.get());
  auto source = mac::Make<RowsSource>();
  outline->registerForDraggedTypes({"rows"});
  outline->setDataSource(source.get());
  outline->setDelegate(source.get());
  window->contentView()->addSubview(outline.get());
  outline->reloadData();

  NSMutableIndexSet rows;
  rows.addIndex(0);
  rows.addIndex(1);
  rows.addIndex(2);
  mac::Strong<NSDraggingSession> session =
      outline->BeginDraggingRows(rows, nullptr);
  ASSERT_TRUE(session);
  // The row without a writer stays behind.
  EXPECT_EQ(session->items().size(), 2u);
  EXPECT_EQ(source->log, std::vector<std::string>{"began 2"});

  int common = 0;
  int default_only = 0;
  // Repeats every 100 ms in the common modes, so 500 ms of rest gives 5 firings, the last one
  // exactly at the end.
  mac::Strong<NSTimer> common_timer = NSTimer::timerWithTimeInterval(
      0.1, true, base::BindRepeating([](int* n, NSTimer*) { ++*n; }, &common));
  NSRunLoop::currentRunLoop()->addTimer(common_timer.get(),
                                        NSRunLoopCommonModes);
  // The same interval, but in the default mode only, so it has to stay at 0 while the drag tracks.
  mac::Strong<NSTimer> default_timer = NSTimer::scheduledTimerWithTimeInterval(
      0.1, true,
      base::BindRepeating([](int* n, NSTimer*) { ++*n; }, &default_only));
  {
    // Pushes the tracking mode for the length of this block. Drop pops it, or the destructor does
    // if the drop is never reached, so the checks after the block run in the default mode.
    DragDriver drag(window.get(), session.get());
    EXPECT_EQ(NSEvent::pressedMouseButtons() & 1, 1u);
    EXPECT_EQ(drag.info()->draggingPasteboard()->pasteboardItems().size(), 2u);
    EXPECT_EQ(drag.MoveTo({50, 50}), NSDragOperationMove);
    drag.Rest(&environment, base::Milliseconds(500));
    // Only common-mode timers fire while the drag tracks; the resting
    // pointer is updated every 50 ms.
    EXPECT_EQ(common, 5);
    EXPECT_EQ(default_only, 0);
    // A lower bound: 500 ms holds 10 updates 50 ms apart, and the move before the rest may log one
    // more.
    EXPECT_GE(
        std::count(source->log.begin(), source->log.end(), "validate own"), 10);
    EXPECT_TRUE(drag.Drop());
  }
  // 16 is the value of NSDragOperationMove, the answer of the validation, which Drop hands to the
  // session and the session to its source.
  EXPECT_EQ(source->log.back(), "ended 16");
  // The accept is logged just before the end, since the drop is performed before Finish ends the
  // session.
  EXPECT_EQ(source->log[source->log.size() - 2], "accept 1 at 4");
  EXPECT_TRUE(session->ended());
  EXPECT_EQ(NSEvent::pressedMouseButtons() & 1, 0u);
  // Back in the default mode, its timer catches up.
  environment.FastForwardBy(base::Milliseconds(100));
  EXPECT_GE(default_only, 1);
  // The timers count into variables of this function, so they are stopped before it returns.
  common_timer->invalidate();
  default_timer->invalidate();
  // The source is declared after the outline, so its reference here is released first. Clearing
  // both pointers beforehand keeps the outline from calling it after that.
  outline->setDataSource(nullptr);
  outline->setDelegate(nullptr);
  ResetAppKitForTesting();
}

TEST(DragDriverTest, ReleasePastTheWindowEdgeEndsTheSessionWithNothing) {
  ResetAppKitForTesting();
  // Placed away from the screen's origin, so that window and screen coordinates differ and the
  // conversion shows.
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(100, 100, 200, 200));
  // Only the origin of the drag: it registers no types, so it is not a destination itself.
  auto view = mac::Make<NSView>(NSMakeRect(0, 0, 200, 200));
  window->contentView()->addSubview(view.get());
  mac::Strong<NSPasteboardItem> item = mac::Make<NSPasteboardItem>();
  item->setString(u"x", "rows");
  std::vector<mac::Strong<NSDraggingItem>> items;
  items.push_back(mac::Make<NSDraggingItem>(item));
  mac::Strong<NSDraggingSession> session =
      BeginDraggingSession(view.get(), std::move(items), nullptr, nullptr);
  ASSERT_TRUE(session);
  DragDriver drag(window.get(), session.get());
  // With the window's left edge at screen x 100, -40 in the window becomes 100 - 40 = 60 on the
  // screen.
  EXPECT_EQ(drag.MoveTo({-40, 20}), NSDragOperationNone);
  // The pointer's screen place follows, past the window's left edge.
  EXPECT_EQ(NSEvent::mouseLocation().x, 60);
  drag.ReleaseOutside();
  // ReleaseOutside itself must have ended the session, as the driver's destructor runs only after
  // these checks.
  EXPECT_TRUE(session->ended());
  EXPECT_EQ(NSEvent::pressedMouseButtons(), 0u);
  ResetAppKitForTesting();
}

}  // namespace
}  // namespace mac::test
