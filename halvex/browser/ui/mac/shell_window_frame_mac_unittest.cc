/*
 * Checks the decorative band from the outside: its place, opacity, drawing, resize edges, drags
 * and teardown, on a simulated screen. The fixture attaches a fresh bridge to an 800 x 500 window,
 * and a test then drives it through SetFrame, window and application changes, or generated mouse
 * events. Results are read from three places: the band's own window, the display list its view
 * leaves, and the size the main window reports to assistive software. SetFrame must come before
 * checks of a visible band, since attaching alone shows nothing. Drawing checks go through Draw,
 * which redisplays the band before its items are read.
 */
#include "halvex/browser/ui/mac/shell_window_frame_mac.h"

#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "components/remote_cocoa/app_shim/native_widget_mac_nswindow.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_screen.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/foundation/ns_notification_center.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"

namespace halvex {
namespace {

// Builds an enabled frame with no space name unless told otherwise, so a test spells out just the
// fields it is about.
ShellWindowFrameStyle Style(int32_t style,
                            int32_t width,
                            std::u16string name = u"",
                            bool enabled = true) {
  ShellWindowFrameStyle frame;
  frame.enabled = enabled;
  frame.style = style;
  frame.width = width;
  frame.space_name = std::move(name);
  return frame;
}

// A main window of 800 x 500 at (200, 200) on a 1600 x 1000 screen whose
// visible frame ends 25 points below the top.
class ShellWindowFrameMacTest : public testing::Test {
 protected:
  // The screen is set before the window exists, as the drag limits are worked out against its
  // visible top at 975. The window starts key and in front, so the first band shown has full
  // opacity.
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    NSScreen::SetScreensForTesting(
        {{NSMakeRect(0, 0, 1600, 1000), NSMakeRect(0, 0, 1600, 975)}});
    window_ =
        mac::Make<NativeWidgetMacNSWindow>(NSMakeRect(200, 200, 800, 500));
    // This minimum is what stops the inward drags: 400 wide for the left edge, 300 high for the
    // bottom one.
    window_->setMinSize({400, 300});
    window_->makeKeyAndOrderFront(nullptr);
    // Counted before the bridge exists, so the number leaves out what the bridge observes.
    // DestroyedShownOrHidden expects to come back to it exactly.
    observers_before_ = NSNotificationCenter::defaultCenter()->observer_count();
    bridge_ = std::make_unique<ShellWindowFrameBridgeMac>();
    bridge_->AttachToWindow(window_.get());
  }
  void TearDown() override {
    // The bridge goes first, while its window is still on screen, and the AppKit state is reset
    // last, when neither is in use.
    bridge_.reset();
    window_->orderOut(nullptr);
    mac::test::ResetAppKitForTesting();
  }

  HalvexWindowFrameWindow* Band() const { return bridge_->frame_window(); }
  // Visibility alone is not enough: the band must also be a child of the main window, which is
  // what ties its order and movement to it.
  bool Shown() const {
    return Band()->isVisible() && Band()->parentWindow() == window_.get();
  }
  // The window's size as assistive software sees it, less its own.
  double Outset() const {
    const NSAccessibilityObject size =
        window_->accessibilityAttributeValue(NSAccessibilitySizeAttribute);
    // The surplus covers both sides, hence the half. With a band of 16 around 800 points the
    // reported width is 832, and (832 - 800) / 2 gives 16.
    return (std::get<NSSize>(size).width - window_->frame().size.width) / 2;
  }
  // What the band's view draws.
  std::vector<NSDisplayItem> Draw(bool dark = false) {
    // Both windows get the appearance explicitly, so the result does not hinge on the band taking
    // it over from its parent. The items are copied out and stay valid after the next display.
    window_->setAppearance(dark ? NSAppearance::DarkAqua()
                                : NSAppearance::Aqua());
    Band()->setAppearance(dark ? NSAppearance::DarkAqua()
                               : NSAppearance::Aqua());
    Band()->display();
    std::vector<NSDisplayItem> items;
    for (const NSDisplayGroup* group :
         Band()->displayList().GroupsOf(bridge_->frame_view()->className())) {
      items.insert(items.end(), group->items.begin(), group->items.end());
    }
    return items;
  }
  // Keeps the drawing order, so the first text is the first one drawn; the telemetry test relies
  // on this to find the label.
  static std::vector<std::u16string> Texts(
      const std::vector<NSDisplayItem>& items) {
    std::vector<std::u16string> texts;
    for (const NSDisplayItem& item : items) {
      if (item.kind == NSDisplayItem::Kind::kText) {
        texts.push_back(item.text);
      }
    }
    return texts;
  }

  // Declared first and so destroyed last, after the bridge and the window that may have used it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::Strong<NativeWidgetMacNSWindow> window_;
  std::unique_ptr<ShellWindowFrameBridgeMac> bridge_;
  size_t observers_before_ = 0;
};

// The band adds its width on every side: a width of 16 moves the origin from 200 to 184 and grows
// 800 x 500 to 832 x 532. Before SetFrame there is neither a visible band nor an outset.
TEST_F(ShellWindowFrameMacTest, ShownAroundTheWindowBelowIt) {
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Outset(), 0);
  bridge_->SetFrame(Style(2, 16, u"Work"));
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Band()->frame(), NSMakeRect(184, 184, 832, 532));
  EXPECT_EQ(Band()->childOrdering(), NSWindowOrderingMode::kBelow);
  EXPECT_EQ(Band()->alphaValue(), 1);
  EXPECT_EQ(Outset(), 16);
  EXPECT_FALSE(Band()->canBecomeKeyWindow());
  EXPECT_FALSE(Band()->canBecomeMainWindow());
  EXPECT_TRUE(Band()->isExcludedFromWindowsMenu());
  EXPECT_FALSE(Band()->hasShadow());
  EXPECT_FALSE(Band()->isOpaque());
  // It follows a resize.
  window_->setFrame(NSMakeRect(100, 100, 900, 600), true);
  // No SetFrame call comes between, so the bridge must have followed the window by itself: 100 -
  // 16 is 84, 900 + 32 is 932 and 600 + 32 is 632.
  EXPECT_EQ(Band()->frame(), NSMakeRect(84, 84, 932, 632));
}

// The steps run in order, and each starts from the state the one before it left. That is why they
// come in pairs: toggling full screen a second time leaves it, and deminiaturizing undoes the
// miniaturizing.
TEST_F(ShellWindowFrameMacTest, NotificationsAndStates) {
  bridge_->SetFrame(Style(1, 8));
  struct Step {
    const char* label;
    void (*act)(NSWindow*);
    bool shown;
    double alpha;
  } steps[] = {
      {"app inactive", [](NSWindow*) { NSApp->deactivate(); }, true, 0.55},
      {"app active", [](NSWindow*) { NSApp->activate(); }, true, 1},
      {"full screen", [](NSWindow* w) { w->toggleFullScreen(nullptr); }, false,
       0},
      {"full screen left", [](NSWindow* w) { w->toggleFullScreen(nullptr); },
       true, 1},
      {"miniaturized", [](NSWindow* w) { w->miniaturize(nullptr); }, false, 0},
      {"back", [](NSWindow* w) { w->deminiaturize(nullptr); }, true, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    step.act(window_.get());
    EXPECT_EQ(Shown(), step.shown);
    // The outset must go with the band. If it stayed at 8 while the band is hidden, assistive
    // software would be told of a border that is not there.
    EXPECT_EQ(Outset(), step.shown ? 8 : 0);
    // A hidden band's opacity does not matter, so the zeros in the table are placeholders and are
    // not compared.
    if (step.shown) {
      EXPECT_EQ(Band()->alphaValue(), step.alpha);
    }
  }
  // Another window becomes main.
  mac::Strong<NSWindow> other = mac::Make<NSWindow>(NSMakeRect(0, 0, 50, 50));
  // The application stays active here. Losing main status to another window of the same
  // application dims the band to 0.55 just as deactivating the application does, and does not hide
  // it.
  other->makeKeyAndOrderFront(nullptr);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Band()->alphaValue(), 0.55);
  window_->makeKeyAndOrderFront(nullptr);
  EXPECT_EQ(Band()->alphaValue(), 1);
  // Disabled, then closing keeps it off until it is enabled again.
  bridge_->SetFrame(Style(1, 8, u"", /*enabled=*/false));
  EXPECT_FALSE(Shown());
  bridge_->SetFrame(Style(1, 8));
  // The close must clear the enabled flag in the style the bridge keeps, not just hide the band,
  // so that a later placement from that style has nothing to show.
  window_->close();
  EXPECT_FALSE(Band()->isVisible());
  EXPECT_FALSE(bridge_->last_style().enabled);
  other->orderOut(nullptr);
}

// A width of zero or less hides the band even though the style says enabled. At the other end
// 10000 is cut to 64, which gives 200 - 64 = 136 for the origin and 800 + 128 by 500 + 128 for the
// size.
TEST_F(ShellWindowFrameMacTest, BadWidthsAndStyles) {
  for (int width : {0, -8}) {
    bridge_->SetFrame(Style(1, width));
    EXPECT_FALSE(Shown()) << width;
    EXPECT_EQ(Outset(), 0);
  }
  // A huge width is held to the widest band.
  bridge_->SetFrame(Style(0, 10000));
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Band()->frame(), NSMakeRect(136, 136, 928, 628));
  EXPECT_EQ(Outset(), 64);
  EXPECT_TRUE(Draw().size() > 0);
  // Styles outside 0 to 2, on either side, draw no items at all instead of falling back to a known
  // style.
  bridge_->SetFrame(Style(7, 16));
  EXPECT_TRUE(Draw().empty());
  bridge_->SetFrame(Style(-1, 16));
  EXPECT_TRUE(Draw().empty());
}

// Redrawing depends on what changed: the enabled flag affects placement alone, while style, width
// and name alter the picture.
TEST_F(ShellWindowFrameMacTest, OnlyStyleWidthAndNameRedraw) {
  bridge_->SetFrame(Style(1, 8));
  HalvexWindowFrameView* view = bridge_->frame_view();
  // The view must start clean, or the checks below could not tell a new mark from one left over.
  ASSERT_FALSE(view->needsDisplay());
  // Turning it off re-places the band without redrawing it.
  bridge_->SetFrame(Style(1, 8, u"", /*enabled=*/false));
  EXPECT_FALSE(view->needsDisplay());
  EXPECT_FALSE(Shown());
  // Hidden, each change of style, width or name marks it for a redraw.
  for (const ShellWindowFrameStyle& change :
       {Style(2, 8, u"", false), Style(2, 16, u"", false),
        Style(2, 16, u"Home", false)}) {
    // The flag is cleared before each change, so it shows that change alone. Each entry differs in
    // one field from the one before it: style 1 to 2, then width 8 to 16, then the name.
    view->setNeedsDisplay(false);
    bridge_->SetFrame(change);
    EXPECT_TRUE(view->needsDisplay());
  }
  view->setNeedsDisplay(false);
  // The same style sent again must not mark the view, even though the call itself is made.
  bridge_->SetFrame(Style(2, 16, u"Home", false));
  EXPECT_FALSE(view->needsDisplay());
}

// A telemetry band of 8 points carries no text whatever, while one of 16 has the label and the
// distances in both appearances.
TEST_F(ShellWindowFrameMacTest, TelemetryMarksOnlyOnAWideBand) {
  bridge_->SetFrame(Style(2, 8, u"Work"));
  EXPECT_TRUE(Texts(Draw()).empty());
  for (bool dark : {false, true}) {
    bridge_->SetFrame(Style(2, 16, u"Work"));
    const std::vector<std::u16string> texts = Texts(Draw(dark));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], u"HAL·VEX ◦ Work");
    // Distances every 150 points along the top, none under the label.
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"0300"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"0600"), texts.end());
    for (const std::u16string& t : texts) {
      EXPECT_NE(t, u"0000");
    }
  }
  // Without a space name the separator goes too, so the label does not end in a dangling ring.
  bridge_->SetFrame(Style(2, 16));
  EXPECT_EQ(Texts(Draw())[0], u"HAL·VEX");
}

// Equal item counts in light and dark mean the appearance changes colours and not what is drawn.
// The base item is compared by the field its kind uses, since a gradient keeps its colours apart
// from a plain fill's.
TEST_F(ShellWindowFrameMacTest, StylesInBothAppearances) {
  for (int style : {0, 1, 2}) {
    for (int width : {8, 16}) {
      bridge_->SetFrame(Style(style, width, u"Work"));
      const std::vector<NSDisplayItem> light = Draw(false);
      const std::vector<NSDisplayItem> dark = Draw(true);
      SCOPED_TRACE(testing::Message() << style << " " << width);
      ASSERT_FALSE(light.empty());
      ASSERT_EQ(light.size(), dark.size());
      // The first draw is the base: a fill or the hull's gradient, in
      // another colour when dark.
      if (light[0].kind == NSDisplayItem::Kind::kGradient) {
        EXPECT_NE(light[0].gradientRgba, dark[0].gradientRgba);
      } else {
        EXPECT_NE(light[0].rgba, dark[0].rgba);
      }
    }
  }
  // The band is clipped to the ring between the window and the outside.
  const NSDisplayGroup* group =
      Band()->displayList().GroupsOf(bridge_->frame_view()->className())[0];
  // Two shapes under the even-odd rule leave a ring: a point inside both is counted twice and
  // falls out, a point inside the outer one alone is counted once and is painted. Under the
  // nonzero rule the middle could be painted as well.
  ASSERT_TRUE(group->clipPath);
  EXPECT_EQ(group->clipPath->windingRule, NSWindingRule::kEvenOdd);
  EXPECT_EQ(group->clipPath->shapes.size(), 2u);
}

// The view is flipped, so y = 2 is near the top edge and y = height - 2 near the bottom. A width
// of 8 makes the view 816 x 516, and a point close to two edges resizes both.
TEST_F(ShellWindowFrameMacTest, EdgesAndCursors) {
  bridge_->SetFrame(Style(1, 8));
  HalvexWindowFrameView* view = bridge_->frame_view();
  using Edges = HalvexWindowFrameView::Edges;
  const NSSize size = view->bounds().size;  // 816 x 516
  const struct {
    NSPoint point;
    Edges edges;
    const char* cursor15;
    const char* cursor14;
  } cases[] = {
      {{2, 2},
       {true, false, true, false},
       "frameResize:top-left:all",
       "resizeLeftRight"},
      {{size.width - 2, size.height - 2},
       {false, true, false, true},
       "frameResize:bottom-right:all",
       "resizeLeftRight"},
      {{400, 3},
       {false, false, true, false},
       "frameResize:top:all",
       "resizeUpDown"},
      {{400, size.height - 3},
       {false, false, false, true},
       "frameResize:bottom:all",
       "resizeUpDown"},
      {{3, 200},
       {true, false, false, false},
       "frameResize:left:all",
       "resizeLeftRight"},
      {{size.width - 3, 200},
       {false, true, false, false},
       "frameResize:right:all",
       "resizeLeftRight"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point);
    EXPECT_EQ(view->edgesAt(c.point), c.edges);
    // The version is read when the cursor is asked for, so one set of edges can be tried on both
    // systems. On 14 the corners have no cursor of their own here and show the left-right one.
    mac::SetMacOSMajorVersionForTesting(15);
    EXPECT_EQ(HalvexWindowFrameView::CursorFor(c.edges)->name(), c.cursor15);
    mac::SetMacOSMajorVersionForTesting(14);
    EXPECT_EQ(HalvexWindowFrameView::CursorFor(c.edges)->name(), c.cursor14);
  }
}

// The generator borrows the base fixture's task environment; as a member of the derived class it
// is destroyed before it.
class ShellWindowFrameDragTest : public ShellWindowFrameMacTest {
 protected:
  mac::test::EventGenerator generator_{&task_environment_};
};

// Screen y grows upward, and the edge opposite the dragged one stays put. Dragging the top up by
// 492 would make the height 992, but 975 - 200 leaves 775. Dragging the left edge in by 1310 stops
// at the minimum width of 400, so with the right edge fixed at 1000 the origin becomes 600. The
// bottom edge likewise stops 300 below the fixed top at 700, which puts the origin at 400.
TEST_F(ShellWindowFrameDragTest, BandDragsResizeWithinLimits) {
  bridge_->SetFrame(Style(1, 16));
  // The frame window: 184..1016 wide, 184..716 high (screen coordinates).
  const struct {
    const char* label;
    NSPoint press;
    NSPoint to;
    NSRect frame;
  } cases[] = {
      // The top edge may not pass the visible frame's top (975).
      {"top up", {600, 708}, {600, 1200}, NSMakeRect(200, 200, 800, 775)},
      // No drag goes below the minimum size.
      {"left in", {190, 450}, {1500, 450}, NSMakeRect(600, 200, 400, 500)},
      {"bottom up", {600, 190}, {600, 900}, NSMakeRect(200, 400, 800, 300)},
      {"right out", {1010, 450}, {1110, 450}, NSMakeRect(200, 200, 900, 500)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts from the same frame, as the press points lie on the band only while the
    // window is there.
    window_->setFrame(NSMakeRect(200, 200, 800, 500), true);
    generator_.MoveTo(c.press);
    generator_.PressLeft();
    generator_.MoveTo(c.to);
    generator_.ReleaseLeft();
    generator_.Run();
    EXPECT_EQ(window_->frame(), c.frame);
    // The press lands in the band's window, yet the main window must keep the keyboard throughout.
    EXPECT_FALSE(Band()->isKeyWindow());
    EXPECT_TRUE(window_->isKeyWindow());
  }
}

// Further drags and the release still arrive after the window has closed, and none of them may
// resize it. Without that rule the top edge would follow the pointer up to 900.
TEST_F(ShellWindowFrameDragTest, WindowClosedDuringADrag) {
  bridge_->SetFrame(Style(1, 16));
  const NSRect before = window_->frame();
  // The window closes as the first drag arrives.
  mac::Strong<NSObject> monitor = NSApp->addLocalMonitorForEventsMatchingMask(
      NSEventMaskLeftMouseDragged, base::BindRepeating(
                                       [](NSWindow* window, NSEvent* event) {
                                         // A local monitor sees an event before it is dispatched,
                                         // so the window is already closed when the drag reaches
                                         // the band. Returning the event lets it go on. The window
                                         // is held by the fixture and outlives the monitor, which
                                         // is removed below.
                                         window->close();
                                         return event;
                                       },
                                       base::Unretained(window_.get())));
  generator_.MoveTo({600, 708});
  generator_.PressLeft();
  generator_.MoveTo({600, 800});
  generator_.MoveTo({600, 900});
  generator_.ReleaseLeft();
  generator_.Run();
  NSApp->removeMonitor(monitor.get());
  EXPECT_EQ(window_->frame(), before);
  EXPECT_FALSE(Band()->isVisible());
}

// Destroying the bridge must undo everything it did to the window, whether or not the band was
// showing: the outset, the observers and the child window. The second pass matters because a
// hidden band may take another path.
TEST_F(ShellWindowFrameMacTest, DestroyedShownOrHidden) {
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    bridge_->SetFrame(Style(1, 8, u"", shown));
    // A weak reference, so the test itself does not keep the band alive; the band may be gone or
    // merely out of sight.
    mac::Weak<NSWindow> band(Band());
    bridge_.reset();
    EXPECT_EQ(Outset(), 0);
    EXPECT_EQ(NSNotificationCenter::defaultCenter()->observer_count(),
              observers_before_);
    EXPECT_TRUE(window_->childWindows().empty());
    EXPECT_TRUE(!band || !band->isVisible());
    // Posting what it observed reaches nothing.
    NSApp->deactivate();
    NSApp->activate();
    // A new bridge is attached for the next pass, and the application has been made active again,
    // so both passes start alike.
    bridge_ = std::make_unique<ShellWindowFrameBridgeMac>();
    bridge_->AttachToWindow(window_.get());
  }
}

TEST_F(ShellWindowFrameMacTest, PicturesOfTheBand) {
  const char* names[] = {"solar_panel", "hull_rivets", "telemetry"};
  for (int style = 0; style < 3; ++style) {
    for (bool dark : {false, true}) {
      bridge_->SetFrame(Style(style, 16, u"Work"));
      // Called for its effect and not its result: it sets the appearance and redisplays the band
      // before the picture is taken.
      Draw(dark);
      EXPECT_TRUE(mac::test::MaybeWriteWindowPng(
          window_.get(), std::string("window-frame-") + names[style] +
                             (dark ? "-dark" : "-light")));
    }
  }
}

}  // namespace
}  // namespace halvex
