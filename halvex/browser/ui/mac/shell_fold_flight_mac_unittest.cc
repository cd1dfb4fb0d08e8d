/*
 * Checks the flight and its drawing on a simulated screen with a mock clock. One fixture builds a
 * window with an entry view and looks at the window's child windows to see flights come and go,
 * while Wait() advances the clock so that frame timers fire. The other records what
 * DrawFoldOutlines strokes and inspects the paths and colours. Three coordinate systems meet here:
 * top-left screen for download origins, Cocoa for windows, and the overlay's flipped view for
 * results.
 */
#include "halvex/browser/ui/mac/shell_fold_flight_mac.h"

#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/window/shell_downloads.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_screen.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

constexpr double kScreenHeight = 1000;

// A visible window at (100, 200) of 600 x 400 on a 1600 x 1000 screen, with
// the downloads entry near its top left.
class ShellFoldFlightTest : public testing::Test {
 protected:
  // Builds everything afresh, as one test calls this again for each of its cases. The entry lands
  // at (110, 550) on the screen with its top at 570; the window's top is 600, so in an overlay the
  // entry is at y 30.
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    NSScreen::SetScreensForTesting(
        {{NSMakeRect(0, 0, 1600, kScreenHeight),
          NSMakeRect(0, 0, 1600, kScreenHeight - 25)}});
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 200, 600, 400));
    entry_ = mac::Make<NSView>(NSMakeRect(10, 350, 30, 20));
    window_->contentView()->addSubview(entry_.get());
    window_->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override {
    window_->orderOut(nullptr);
    mac::test::ResetAppKitForTesting();
  }

  // The overlays now open above the window.
  std::vector<NSWindow*> Overlays() const { return window_->childWindows(); }
  // A download from the page at (x, y) in top-left screen coordinates.
  static ShellDownloadOrigin Origin(int x, int y, int w = 80, int h = 40) {
    ShellDownloadOrigin origin;
    origin.rect = gfx::Rect(x, y, w, h);
    origin.radius = 6;
    return origin;
  }
  void Wait(double seconds) {
    task_environment_.FastForwardBy(base::Seconds(seconds));
  }

  // Declared first, so it outlives the window and the entry, which are destroyed in reverse order.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::Strong<NSWindow> window_;
  mac::Strong<NSView> entry_;
};

TEST_F(ShellFoldFlightTest, FliesToTheEntryAndEndsAfterItsRun) {
  StartFoldFlight(Origin(400, 500), entry_.get(), 5);
  ASSERT_EQ(Overlays().size(), 1u);
  NSWindow* overlay = Overlays()[0];
  EXPECT_EQ(overlay->frame(), window_->frame());
  EXPECT_TRUE(overlay->ignoresMouseEvents());
  EXPECT_FALSE(overlay->isOpaque());
  EXPECT_FALSE(overlay->hasShadow());
  EXPECT_TRUE(window_->isKeyWindow());
  // Belongs to the running overlay, so it must not be used after the final wait, when the flight
  // has ended.
  auto* view = static_cast<HalvexFoldFlightView*>(overlay->contentView());
  EXPECT_EQ(view->hitTest({10, 10}), nullptr);

  // Halfway the outline lies between the origin and the entry.
  Wait(0.04 + 0.14);
  ASSERT_EQ(view->outlines().size(), 1u);
  const gfx::RectF mid = view->outlines()[0].rect;
  // The origin in the overlay: x 400 - 100; y from the window's top
  // (screen 1000 - 600 = 400 from the top) is 500 - 400.
  EXPECT_LT(mid.x(), 300);
  EXPECT_GT(mid.x(), 10);
  EXPECT_LT(mid.y(), 100);
  EXPECT_GT(mid.y(), 30);

  // Brings the total to 0.38 seconds, past the end of the run. A timer count of 0 shows that
  // nothing keeps ticking after the overlay is gone.
  Wait(0.2);
  EXPECT_TRUE(Overlays().empty());
  EXPECT_EQ(NSRunLoop::currentRunLoop()->timer_count(), 0u);
}

TEST_F(ShellFoldFlightTest, InViewFlipsAgainstTheOverlaysTop) {
  // Made directly rather than through StartFoldFlight, so the origin is already in Cocoa
  // coordinates and the test can call inView() before start(), when there is no overlay to measure
  // from.
  mac::Strong<HalvexFoldFlight> flight = mac::Make<HalvexFoldFlight>(
      NSMakeRect(400, 100, 80, 40), 6, entry_.get(), 5);
  EXPECT_EQ(flight->inView(NSMakeRect(1, 2, 3, 4)), gfx::RectF());
  flight->start();
  ASSERT_TRUE(flight->window());
  // The window's top is at 600; the rectangle's top at 140.
  EXPECT_EQ(flight->inView(NSMakeRect(400, 100, 80, 40)),
            gfx::RectF(300, 460, 80, 40));
  // The entry: (10, 350) in the content view, 20 high, so its top is 30
  // below the window's top.
  EXPECT_EQ(flight->inView(window_->convertRectToScreen(entry_->frame())),
            gfx::RectF(10, 30, 30, 20));
  // Needed even though the test holds the flight: the running timer holds it too and would keep it
  // past this scope.
  flight->end();
  EXPECT_FALSE(flight->window());
}

TEST_F(ShellFoldFlightTest, NothingStartsWhenItCannotShow) {
  const struct {
    const char* label;
    bool reduce_motion;
    ShellDownloadOrigin origin;
    bool hide_entry;
    bool hide_window;
  } cases[] = {
      {"reduce motion", true, Origin(400, 500), false, false},
      {"empty origin", false, Origin(400, 500, 0, 40), false, false},
      {"flat origin", false, Origin(400, 500, 80, 0), false, false},
      {"negative origin", false, Origin(400, 500, -80, 40), false, false},
      {"hidden entry", false, Origin(400, 500), true, false},
      {"hidden window", false, Origin(400, 500), false, true},
  };
  // Counted over the whole application, so an overlay would show up even if it were not a child of
  // window_.
  const size_t windows = NSApp->windows().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Sets the three switches in every case, so nothing carries over from the one before. Hiding
    // the content view rather than the entry exercises the ancestor check.
    NSWorkspace::sharedWorkspace()->SetReduceMotion(c.reduce_motion);
    entry_->superview()->setHidden(c.hide_entry);
    c.hide_window ? window_->orderOut(nullptr) : window_->orderFront(nullptr);
    StartFoldFlight(c.origin, entry_.get(), 5);
    EXPECT_EQ(NSApp->windows().size(), windows);
  }
  // An entry in no window.
  NSWorkspace::sharedWorkspace()->SetReduceMotion(false);
  entry_->superview()->setHidden(false);
  mac::Strong<NSView> loose = mac::Make<NSView>(NSMakeRect(0, 0, 10, 10));
  StartFoldFlight(Origin(400, 500), loose.get(), 5);
  StartFoldFlight(Origin(400, 500), nullptr, 5);
  EXPECT_EQ(NSApp->windows().size(), windows);
}

TEST_F(ShellFoldFlightTest, EndsWhenTheEntryOrTheWindowGoes) {
  const struct {
    const char* label;
    void (*act)(NSWindow*, NSView*);
  } cases[] = {
      {"entry hidden", [](NSWindow*, NSView* e) { e->setHidden(true); }},
      {"ancestor hidden",
       [](NSWindow* w, NSView*) { w->contentView()->setHidden(true); }},
      {"entry removed", [](NSWindow*, NSView* e) { e->removeFromSuperview(); }},
      {"window closed", [](NSWindow* w, NSView*) { w->close(); }},
      {"window hidden", [](NSWindow* w, NSView*) { w->orderOut(nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The acts leave the window or the entry hidden, removed or closed, so every case starts with
    // a new pair in place of the old one.
    SetUp();
    StartFoldFlight(Origin(400, 500), entry_.get(), 5);
    ASSERT_EQ(Overlays().size(), 1u);
    // Weak, because ending the flight may free the overlay; the check below accepts a freed or a
    // hidden one.
    mac::Weak<NSWindow> overlay(Overlays()[0]);
    c.act(window_.get(), entry_.get());
    // One frame interval is enough: the next step() sees the change and ends the flight before it
    // computes a frame.
    Wait(1.0 / 60);
    EXPECT_TRUE(Overlays().empty());
    EXPECT_TRUE(!overlay || !overlay->isVisible());
    EXPECT_EQ(NSRunLoop::currentRunLoop()->timer_count(), 0u);
  }
}

TEST_F(ShellFoldFlightTest, OverlayFollowsAResizeAndManyFlyAtOnce) {
  for (int i = 0; i < 100; ++i) {
    StartFoldFlight(Origin(200 + i, 450 + i), entry_.get(), 5);
  }
  EXPECT_EQ(Overlays().size(), 100u);
  // Moves and resizes in one go; step() copies the new frame to each overlay on the next tick.
  window_->setFrame(NSMakeRect(50, 150, 800, 500), true);
  Wait(1.0 / 60);
  for (NSWindow* overlay : Overlays()) {
    EXPECT_EQ(overlay->frame(), window_->frame());
  }
  Wait(0.5);
  EXPECT_TRUE(Overlays().empty());
}

class FoldOutlinesTest : public testing::Test {
 protected:
  // The strokes DrawFoldOutlines makes.
  static std::vector<NSDisplayItem> Draw(
      const std::vector<ShellFoldOutline>& outlines) {
    NSDisplayList list;
    NSGraphicsContext::BeginRecording(&list);
    // A flipped group matches the flight's view, and the fixed Aqua appearance makes the accent
    // colour comparable to the one the test resolves itself. Without a recorded group the result
    // is empty.
    NSDisplayGroup group;
    group.flipped = true;
    NSGraphicsContext::currentContext()->BeginGroup(group,
                                                    NSAppearance::Aqua());
    DrawFoldOutlines(outlines);
    NSGraphicsContext::EndRecording();
    return list.groups.empty() ? std::vector<NSDisplayItem>()
                               : list.groups[0].items;
  }
  static ShellFoldOutline Outline(gfx::RectF rect, float radius, float alpha) {
    ShellFoldOutline outline;
    outline.rect = rect;
    outline.radii = {radius, radius, radius, radius};
    outline.alpha = alpha;
    return outline;
  }
};

TEST_F(FoldOutlinesTest, InsetRadiiLimitedAndSharpCorners) {
  // The second radius, 0.005, is under the sharp limit of 0.01 and becomes 0, so its corners sit
  // at 0.5 and 49.5 after the inset.
  const std::vector<NSDisplayItem> items = Draw({
      Outline(gfx::RectF(10, 20, 100, 40), 100, 0.5f),
      Outline(gfx::RectF(0, 0, 50, 50), 0.005f, 1),
  });
  ASSERT_EQ(items.size(), 2u);
  for (const NSDisplayItem& item : items) {
    EXPECT_EQ(item.kind, NSDisplayItem::Kind::kStroke);
    EXPECT_EQ(item.path.lineWidth, 1);
  }
  // A capsule: inset by half a point; the radius 100 is cut to 19.5, so
  // the path reaches the inset rectangle's sides.
  EXPECT_EQ(items[0].path.bounds(), NSMakeRect(10.5, 20.5, 99, 39));
  EXPECT_NEAR(items[0].rgba.a, 0.5, 1e-6);
  const SRGBA accent =
      NSColor::controlAccentColor().Resolve(NSAppearance::Aqua());
  EXPECT_NEAR(items[0].rgba.r, accent.r, 1e-6);
  EXPECT_NEAR(items[0].rgba.b, accent.b, 1e-6);
  // Square: the corner points themselves are on the path.
  ASSERT_FALSE(items[1].path.shapes.empty());
  std::vector<NSPoint> points;
  for (const auto& shape : items[1].path.shapes) {
    points.insert(points.end(), shape.points.begin(), shape.points.end());
  }
  auto has = [&](NSPoint p) {
    for (const NSPoint& q : points) {
      if (std::abs(q.x - p.x) < 1e-9 && std::abs(q.y - p.y) < 1e-9) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(has({49.5, 0.5}));
  EXPECT_TRUE(has({49.5, 49.5}));
  EXPECT_TRUE(has({0.5, 49.5}));
  // The capsule has no sharp corner.
  const std::vector<NSPoint>& round = items[0].path.shapes.back().points;
  // (109.5, 20.5) would be the top-right corner. With radius 19.5 the top edge stops at x 90 and
  // the right edge starts at y 40, so no point may lie there.
  for (const NSPoint& q : round) {
    EXPECT_FALSE(std::abs(q.x - 109.5) < 1e-9 && std::abs(q.y - 20.5) < 1e-9);
  }
  // Empty outlines draw nothing.
  EXPECT_TRUE(Draw({Outline(gfx::RectF(5, 5, 0, 10), 2, 1)}).empty());
}

}  // namespace
}  // namespace halvex
