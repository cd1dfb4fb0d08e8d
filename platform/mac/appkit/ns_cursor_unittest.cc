/*
 * Checks that cursors are shared objects, that frame-resize cursors get the expected names or
 * null, and that a window applies cursor rectangles and tracking-area updates. The last test puts
 * a counting view in a window, moves the pointer with the event generator, and compares the
 * counters and the current cursor after each run. Because the current cursor is process-wide, the
 * fixture resets AppKit state around every test.
 */
#include "mac/appkit/ns_cursor.h"

#include <set>
#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace {

class NSCursorTest : public testing::Test {
 protected:
  // The reset comes before the test as well as after it, since the first test expects the arrow to
  // be current at its start.
  void SetUp() override { mac::test::ResetAppKitForTesting(); }
  void TearDown() override { mac::test::ResetAppKitForTesting(); }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Declared after the task environment because it holds a pointer to it: members are destroyed in
  // reverse order, so the generator goes first.
  mac::test::EventGenerator generator_{&task_environment_};
};

TEST_F(NSCursorTest, SharedCursorsAndTheCurrentOne) {
  EXPECT_EQ(NSCursor::currentCursor(), NSCursor::arrowCursor());
  EXPECT_EQ(NSCursor::pointingHandCursor(), NSCursor::pointingHandCursor());
  const std::set<std::string> names = {
      NSCursor::arrowCursor()->name(),
      NSCursor::pointingHandCursor()->name(),
      NSCursor::crosshairCursor()->name(),
      NSCursor::IBeamCursor()->name(),
      NSCursor::resizeLeftRightCursor()->name(),
      NSCursor::resizeUpDownCursor()->name()};
  // A set drops duplicates, so a size of 6 proves that no two standard cursors share a name.
  EXPECT_EQ(names.size(), 6u);
  NSCursor::crosshairCursor()->set();
  EXPECT_EQ(NSCursor::currentCursor(), NSCursor::crosshairCursor());
}

TEST_F(NSCursorTest, FrameResizeCursorsByPositionAndDirections) {
  const struct {
    unsigned position;
    unsigned directions;
    const char* name;
  } cases[] = {
      {NSCursorFrameResizePositionTop, NSCursorFrameResizeDirectionsAll,
       "frameResize:top:all"},
      {NSCursorFrameResizePositionBottomRight,
       NSCursorFrameResizeDirectionsOutward, "frameResize:bottom-right:out"},
      {NSCursorFrameResizePositionTopLeft, NSCursorFrameResizeDirectionsInward,
       "frameResize:top-left:in"},
      // No direction means both.
      {NSCursorFrameResizePositionLeft, 0, "frameResize:left:all"},
  };
  for (const auto& c : cases) {
    NSCursor* cursor =
        NSCursor::frameResizeCursorFromPosition(c.position, c.directions);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->name(), c.name);
    // Asking again must return the same pointer, including for directions 0, which both calls turn
    // into the same key.
    EXPECT_EQ(cursor, NSCursor::frameResizeCursorFromPosition(c.position,
                                                              c.directions));
  }
  EXPECT_EQ(NSCursor::frameResizeCursorFromPosition(0), nullptr);
  EXPECT_EQ(NSCursor::frameResizeCursorFromPosition(1 << 7), nullptr);
}

// A view whose left half shows the pointing hand, and whose tracking area
// updates the cursor and reports moves.
class Pointer : public NSView {
 public:
  explicit Pointer(NSRect frame) : NSView(frame) {
    // With NSTrackingInVisibleRect the area follows the view's visible part, so the rectangle
    // passed here can be empty.
    area_ = mac::Make<NSTrackingArea>(
        NSRect{},
        NSTrackingCursorUpdate | NSTrackingMouseMoved | NSTrackingActiveAlways |
            NSTrackingInVisibleRect,
        this);
    addTrackingArea(area_.get());
  }
  void resetCursorRects() override {
    ++resets;
    // In view coordinates: a view 100 wide gets the pointing hand for x from 0 to 50.
    addCursorRect(
        NSMakeRect(0, 0, bounds().size.width / 2, bounds().size.height),
        NSCursor::pointingHandCursor());
    // Empty rectangles are ignored.
    addCursorRect(NSRect{}, NSCursor::IBeamCursor());
  }
  void cursorUpdate(NSEvent*) override {
    ++updates;
    // A cursor different from the rectangle's, so the test can tell which of the two mechanisms
    // acted last.
    NSCursor::crosshairCursor()->set();
  }
  void mouseMoved(NSEvent*) override { ++moves; }
  int resets = 0;
  int updates = 0;
  int moves = 0;

 private:
  mac::Strong<NSTrackingArea> area_;
};

TEST_F(NSCursorTest, CursorRectsAndCursorUpdates) {
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 200, 200));
  // The view covers window x from 100 to 200, so its pointing-hand half is x from 100 to 150.
  mac::Strong<Pointer> pointer =
      mac::Make<Pointer>(NSMakeRect(100, 0, 100, 100));
  window->contentView()->addSubview(pointer.get());
  window->makeKeyAndOrderFront(nullptr);

  // Window x 120 is x 20 in the view, inside the rectangle; 180 is x 80, in the view but past the
  // rectangle; 20 misses the view.
  EXPECT_EQ(window->cursorAtPoint({120, 50}), NSCursor::pointingHandCursor());
  EXPECT_EQ(window->cursorAtPoint({180, 50}), nullptr);
  EXPECT_EQ(window->cursorAtPoint({20, 50}), nullptr);
  EXPECT_EQ(pointer->cursorRects().size(), 1u);

  // Entering updates the cursor once; moves over a cursor rectangle set
  // its cursor.
  generator_.MoveTo({20, 150});
  generator_.MoveTo({180, 50});
  generator_.Run();
  EXPECT_EQ(pointer->updates, 1);
  // The point (180, 50) has no cursor rectangle, so the crosshair set by cursorUpdate stays.
  EXPECT_EQ(NSCursor::currentCursor(), NSCursor::crosshairCursor());
  generator_.MoveTo({120, 50});
  generator_.Run();
  EXPECT_EQ(pointer->updates, 1);
  // One move at (180, 50) and one at (120, 50); the first, at (20, 150), was outside the view.
  EXPECT_EQ(pointer->moves, 2);
  EXPECT_EQ(NSCursor::currentCursor(), NSCursor::pointingHandCursor());

  // Outside the view nothing changes it and no move is reported.
  generator_.MoveTo({20, 150});
  generator_.Run();
  EXPECT_EQ(pointer->moves, 2);
  EXPECT_EQ(NSCursor::currentCursor(), NSCursor::pointingHandCursor());
}

}  // namespace
