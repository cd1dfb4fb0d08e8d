/*
 * Exercises the decoration, the gestures and the card guard under a mock clock. Each test tells
 * the PictureInPictureWindowManager singleton where the window is, then sends events through the
 * generator or advances time so that timers and retries fire. PipTest resets the state the tests
 * share; PipGuardTest adds a window with a card of controls. The guard tests create no floating
 * window, since the guard reads only the manager's bounds.
 */
#include "halvex/browser/ui/mac/shell_pip_window_mac.h"

#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "chrome/browser/picture_in_picture/picture_in_picture_window_manager.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/shell_mac_geometry.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_control.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

// A page pointer the manager only compares with null.
content::WebContents* FakePage() {
  static char page;
  return reinterpret_cast<content::WebContents*>(&page);
}

// Serves as the button's target, so the count tells whether an action got through.
class ClickCounter : public NSObject {
 public:
  bool performAction(SEL, NSObject*) override {
    ++clicks;
    return true;
  }
  int clicks = 0;
};

class PipTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    // The handle must go along with the toolkit's monitors; otherwise
    // DecoratePictureInPictureWindow would take the old one as installed and add none.
    ResetPictureInPictureMonitorForTesting();
    PictureInPictureWindowManager::GetInstance()->ExitPictureInPicture();
  }
  void TearDown() override {
    PictureInPictureWindowManager::GetInstance()->ExitPictureInPicture();
    mac::test::ResetAppKitForTesting();
  }

  // A floating window where the manager says the window is.
  mac::Strong<NSWindow> ShowPipWindow(NSRect frame) {
    mac::Strong<NSWindow> window =
        mac::Make<NSWindow>(frame, NSWindowStyleMaskBorderless);
    // FindPictureInPictureWindow skips windows that are hidden or at the normal level, so both
    // this and ordering front matter.
    window->setLevel(NSFloatingWindowLevel);
    window->orderFront(nullptr);
    PictureInPictureWindowManager::GetInstance()->EnterPictureInPicture(
        FakePage(), nullptr, PlatformRectFromCocoa(frame));
    return window;
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Declared after the task environment because its initializer takes that member's address.
  mac::test::EventGenerator generator_{&task_environment_};
};

class PipGuardTest : public PipTest {
 protected:
  void SetUp() override {
    PipTest::SetUp();
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 600, 400));
    card_ = mac::Make<HalvexFlippedView>(NSMakeRect(100, 100, 300, 200));
    window_->contentView()->addSubview(card_.get());
    button_ = NSButton::buttonWithTitle(u"Allow", &counter_, SEL("allow:"));
    button_->setFrame(NSMakeRect(10, 10, 100, 30));
    field_ = mac::Make<NSTextField>(NSMakeRect(10, 50, 200, 22));
    already_off_ = NSButton::buttonWithTitle(u"Off", nullptr, SEL());
    already_off_->setEnabled(false);
    // The field sits one level down, so the guard must search beyond the card's direct subviews to
    // disable it.
    mac::Strong<NSView> group = mac::Make<NSView>(NSMakeRect(0, 100, 300, 100));
    group->addSubview(field_.get());
    card_->addSubview(button_.get());
    card_->addSubview(group.get());
    card_->addSubview(already_off_.get());
    window_->makeKeyAndOrderFront(nullptr);
  }

  NSRect CardOnScreen() const {
    return window_->convertRectToScreen(
        card_->convertRectToView(card_->bounds(), nullptr));
  }
  // Covering overlaps only a 50 by 50 corner of the card, which is enough for the guard. The other
  // position starts at x 1100, well past the card's right edge at 500.
  void CoverCard(bool covered) {
    const NSRect card = CardOnScreen();
    PictureInPictureWindowManager::GetInstance()->EnterPictureInPicture(
        FakePage(), nullptr,
        PlatformRectFromCocoa(
            covered ? NSMakeRect(NSMaxX(card) - 50, NSMaxY(card) - 50, 200, 120)
                    : NSMakeRect(1100, 700, 200, 120)));
  }

  ClickCounter counter_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexFlippedView> card_;
  mac::Strong<NSButton> button_;
  mac::Strong<NSTextField> field_;
  mac::Strong<NSButton> already_off_;
};

TEST_F(PipGuardTest, CoversAndUncoversWithTheWindow) {
  CoverCard(true);
  mac::Strong<HalvexPipGuard> guard = mac::Make<HalvexPipGuard>(card_.get());
  // The constructor checks at once, so this holds before any time passes.
  EXPECT_TRUE(guard->covered());
  EXPECT_FALSE(button_->isEnabled());
  EXPECT_FALSE(field_->isEnabled());
  ASSERT_TRUE(guard->shield());
  EXPECT_EQ(guard->shield(), card_->subviews().back().get());
  EXPECT_EQ(card_->bounds(), guard->shield()->frame());

  // The owner turns a control back on while covered: the next check holds
  // it again, once.
  button_->setEnabled(true);
  // 150 ms is one guard interval, so another check runs.
  task_environment_.FastForwardBy(base::Milliseconds(150));
  EXPECT_FALSE(button_->isEnabled());

  CoverCard(false);
  task_environment_.FastForwardBy(base::Milliseconds(150));
  EXPECT_FALSE(guard->covered());
  EXPECT_TRUE(button_->isEnabled());
  EXPECT_TRUE(field_->isEnabled());
  EXPECT_FALSE(already_off_->isEnabled()) << "disabled before, stays so";
  EXPECT_FALSE(guard->shield());
  guard->stop();
}

TEST_F(PipGuardTest, TheShieldSwallowsClicks) {
  CoverCard(true);
  mac::Strong<HalvexPipGuard> guard = mac::Make<HalvexPipGuard>(card_.get());
  // Re-enabled by its owner, the button would take a click; the shield is
  // above it.
  button_->setEnabled(true);
  generator_.ClickView(button_.get());
  EXPECT_EQ(0, counter_.clicks);
  // The point is the centre of the 100 by 30 button, yet the shield, as the card's last subview,
  // is what is hit.
  EXPECT_EQ(guard->shield(),
            window_->contentView()->hitTest(
                button_->convertPointToView({50, 15}, nullptr)));
  window_->display();
  const auto shields = window_->displayList().GroupsOf("HalvexPipShield");
  ASSERT_EQ(1u, shields.size());
  EXPECT_EQ("windowBackgroundColor", shields[0]->items[0].color.name());
  EXPECT_DOUBLE_EQ(0.4, shields[0]->items[0].color.alphaComponent());
  guard->stop();
  // stop() has removed the shield and enabled the button, so the same click now counts.
  generator_.ClickView(button_.get());
  EXPECT_EQ(1, counter_.clicks);
}

TEST_F(PipGuardTest, ACardRemovedWhileCoveredGetsItsControlsBack) {
  CoverCard(true);
  mac::Strong<HalvexPipGuard> guard = mac::Make<HalvexPipGuard>(card_.get());
  card_->removeFromSuperview();
  // Without a window the card counts as uncovered, so the next tick undoes the cover.
  task_environment_.FastForwardBy(base::Milliseconds(150));
  EXPECT_FALSE(guard->covered());
  EXPECT_TRUE(button_->isEnabled());
  card_.reset();
  task_environment_.FastForwardBy(base::Milliseconds(300));
  EXPECT_FALSE(guard->cardIsCovered());
}

TEST_F(PipGuardTest, EmptyBoundsNeverCover) {
  PictureInPictureWindowManager::GetInstance()->EnterPictureInPicture(
      FakePage(), nullptr, gfx::Rect(300, 300, 0, 100));
  mac::Strong<HalvexPipGuard> guard = mac::Make<HalvexPipGuard>(card_.get());
  EXPECT_FALSE(guard->covered());
  // The timer holds the guard only weakly, so this destroys it, and the destructor takes the timer
  // off the run loop.
  guard.reset();
  EXPECT_EQ(0u, NSRunLoop::currentRunLoop()->timer_count());
}

// In the first case the pointer is a quarter of the way in, so the 600 wide window starts at 300 -
// 150 = 150, and its height of 337.5 rounds to 338. The second case asks for 40 and the third for
// 1600, which the limits turn into 240 and 1152.
TEST_F(PipTest, PinchResizesAroundThePointerWithinBounds) {
  // Screen visible frame: 1440 by 875.
  struct Case {
    double magnification;
    double width;
  } cases[] = {
      {0.5, 600},   // 400 grows by half
      {-0.9, 240},  // never narrower than 240
      {3.0, 1152},  // 80 % of the visible width
  };
  for (const Case& c : cases) {
    mac::Strong<NSWindow> window =
        ShowPipWindow(NSMakeRect(200, 200, 400, 225));
    // Only the first pass installs the monitor; the later ones and the tall window below use the
    // same one.
    DecoratePictureInPictureWindow();
    generator_.MoveTo({300, 300});  // a quarter in, 100/225 up
    generator_.Magnify(c.magnification);
    generator_.Run();
    const NSRect f = window->frame();
    EXPECT_EQ(c.width, f.size.width) << c.magnification;
    EXPECT_EQ(std::round(c.width * 225 / 400), f.size.height);
    EXPECT_EQ(std::round(300 - 0.25 * c.width), f.origin.x);
    window->orderOut(nullptr);
  }
  // A tall window stops at 80 % of the visible height.
  mac::Strong<NSWindow> tall = ShowPipWindow(NSMakeRect(200, 100, 300, 600));
  generator_.MoveTo({350, 400});
  generator_.Magnify(2.0);
  generator_.Run();
  // The pinch asks for 900, but 80 % of 875 is 700 high, and a window twice as high as wide is
  // then 350 wide.
  EXPECT_EQ(350, tall->frame().size.width);
  EXPECT_EQ(700, tall->frame().size.height);
}

TEST_F(PipTest, TwoFingerScrollingMovesTheWindowAWheelPassesThrough) {
  mac::Strong<NSWindow> window = ShowPipWindow(NSMakeRect(200, 200, 400, 225));
  DecoratePictureInPictureWindow();
  EXPECT_TRUE(IsPictureInPictureMonitorInstalled());
  generator_.MoveTo({300, 300});
  generator_.Scroll(10, 5, /*precise=*/true, /*inverted=*/true);
  generator_.Run();
  EXPECT_EQ((NSPoint{210, 195}), window->frame().origin);
  // The platform follows its window.
  PictureInPictureWindowManager::GetInstance()->SetWindowBounds(
      PlatformRectFromCocoa(window->frame()));
  // The window is found again only because the manager's bounds were updated after the first move.
  // Without inversion both signs flip, so it returns to where it began.
  generator_.Scroll(10, 5, /*precise=*/true, /*inverted=*/false);
  generator_.Run();
  EXPECT_EQ((NSPoint{200, 200}), window->frame().origin);

  mac::Strong<NSEvent> wheel =
      mac::Make<NSEvent>(NSEventTypeScrollWheel, base::TimeTicks::Now());
  wheel->SetWindow(window.get());
  wheel->set_scroll(0, 3, /*precise=*/false, false);
  EXPECT_EQ(wheel.get(), HandlePictureInPictureWindowEvent(wheel.get()));
  mac::Strong<NSWindow> other = mac::Make<NSWindow>(NSMakeRect(0, 0, 10, 10));
  mac::Strong<NSEvent> elsewhere =
      mac::Make<NSEvent>(NSEventTypeMagnify, base::TimeTicks::Now());
  elsewhere->SetWindow(other.get());
  EXPECT_EQ(elsewhere.get(),
            HandlePictureInPictureWindowEvent(elsewhere.get()));
}

// The looks at 0, 50 and 100 ms find nothing. The window appears at 120 ms and stays bare until
// the look at 150 ms, which the 50 ms step passes.
TEST_F(PipTest, DecorationWaitsForTheWindowAndIsAppliedOnce) {
  PictureInPictureWindowManager::GetInstance()->EnterPictureInPicture(
      FakePage(), nullptr, PlatformRectFromCocoa(NSMakeRect(50, 50, 320, 180)));
  DecoratePictureInPictureWindow();
  task_environment_.FastForwardBy(base::Milliseconds(120));
  mac::Strong<NSWindow> window = ShowPipWindow(NSMakeRect(50, 50, 320, 180));
  EXPECT_FALSE(window->contentView()->layer());
  task_environment_.FastForwardBy(base::Milliseconds(50));
  ASSERT_TRUE(window->contentView()->layer());
  EXPECT_EQ(12, window->contentView()->layer()->cornerRadius);
  EXPECT_TRUE(window->contentView()->layer()->masksToBounds);
  EXPECT_FALSE(window->isOpaque());
  EXPECT_EQ(1, window->shadow_invalidations());
  // Zero tries still means one look; it finds the radius already set and leaves the shadow alone.
  DecorateWhenShown(0);
  EXPECT_EQ(1, window->shadow_invalidations());
  // A document picture-in-picture window (with its own page) is left alone.
  PictureInPictureWindowManager::GetInstance()->EnterPictureInPicture(
      FakePage(), FakePage(), PlatformRectFromCocoa(window->frame()));
  // The bounds still match the window, so the child page alone rules it out.
  EXPECT_EQ(nullptr, FindPictureInPictureWindow());
}

TEST_F(PipTest, RetriesEndAfterTwentyTries) {
  PictureInPictureWindowManager::GetInstance()->EnterPictureInPicture(
      FakePage(), nullptr, gfx::Rect(1, 2, 3, 4));
  DecorateWhenShown(kPipDecorationTries);
  // No window has these bounds. The last of the 21 looks falls at 1000 ms and posts nothing more.
  task_environment_.FastForwardBy(base::Milliseconds(50 * 20));
  EXPECT_EQ(0u, task_environment_.GetPendingMainThreadTaskCount());
}

}  // namespace
}  // namespace halvex
