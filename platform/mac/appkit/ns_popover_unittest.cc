/*
 * Checks where a popover's window goes, which of its sizes wins, what closes it and what is left
 * when it is freed. The fixture sets up a parent window with an anchor view in it, a second window
 * that can take the keyboard, and a count of the close notifications, so a test can tell one close
 * from none or two. Clicks and keys come from an event generator. The beep test at the end stands
 * apart from the fixture.
 */
#include "mac/appkit/ns_popover.h"

#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_control.h"
#include "mac/foundation/ns_notification_center.h"
#include "mac/test/event_generator.h"

namespace {

// The anchor sits at (50, 100) in a window at (100, 100), so on screen it starts at (150, 200).
// The positions the tests expect rest on this and on the 120 by 60 content view.
class NSPopoverTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 400, 300));
    anchor_ = mac::Make<NSView>(NSMakeRect(50, 100, 80, 20));
    window_->contentView()->addSubview(anchor_.get());
    other_ = mac::Make<NSWindow>(NSMakeRect(600, 100, 200, 200));
    window_->makeKeyAndOrderFront(nullptr);
    controller_ = mac::Make<NSViewController>();
    controller_->setView(mac::Make<NSView>(NSMakeRect(0, 0, 120, 60)).get());
    popover_ = mac::Make<NSPopover>();
    popover_->setContentViewController(controller_.get());
    // Observes this one popover as the object, so the close of another popover does not reach
    // closes_.
    closed_ = NSNotificationCenter::defaultCenter()->addObserverForName(
        NSPopoverDidCloseNotification, popover_.get(),
        base::BindRepeating(
            [](int* closes, const NSNotification&) { ++*closes; }, &closes_));
  }
  void TearDown() override {
    // The observer goes first, so a close posted while the popover is freed is not counted.
    NSNotificationCenter::defaultCenter()->removeObserver(closed_.get());
    popover_.reset();
    mac::test::ResetAppKitForTesting();
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  mac::Strong<NSWindow> window_;
  mac::Strong<NSWindow> other_;
  mac::Strong<NSView> anchor_;
  mac::Strong<NSViewController> controller_;
  mac::Strong<NSPopover> popover_;
  mac::Strong<NSObject> closed_;
  int closes_ = 0;
};

TEST_F(NSPopoverTest, ShowsBesideTheRectOnEachEdgeAsAKeyChildWindow) {
  const NSRect anchor_on_screen = NSMakeRect(150, 200, 80, 20);
  // The anchor spans 150 to 230 across and 200 to 220 up. Beside it, the 60-point height is
  // centred on 210, which gives y = 180; above or below it, the 120-point width is centred on 190,
  // which gives x = 130. With the 13-point arrow, the right edge gives x = 243 and the left edge
  // 150 - 13 - 120 = 17.
  struct Case {
    NSRectEdge edge;
    NSPoint origin;
  } cases[] = {
      {NSMaxXEdge, {230 + NSPopover::kArrowLength, 180}},
      {NSMinXEdge, {150 - NSPopover::kArrowLength - 120, 180}},
      {NSMaxYEdge, {130, 220 + NSPopover::kArrowLength}},
      {NSMinYEdge, {130, 200 - NSPopover::kArrowLength - 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    popover_->showRelativeToRect(anchor_->bounds(), anchor_.get(), c.edge);
    ASSERT_TRUE(popover_->isShown());
    EXPECT_EQ(anchor_on_screen, popover_->positioningRectInScreen());
    EXPECT_EQ(NSMakeRect(c.origin.x, c.origin.y, 120, 60),
              popover_->contentWindow()->frame());
    EXPECT_EQ(window_.get(), popover_->contentWindow()->parentWindow());
    EXPECT_EQ(popover_->contentWindow(), NSApp->keyWindow());
    EXPECT_EQ(controller_->view()->window(), popover_->contentWindow());
  }
  // The popover stayed open through the four cases: showing it again moves it without a close
  // notification.
  EXPECT_EQ(0, closes_);
  popover_->close();
  EXPECT_FALSE(popover_->isShown());
  EXPECT_FALSE(popover_->contentWindow()->isVisible());
  EXPECT_EQ(nullptr, popover_->contentWindow()->parentWindow());
  EXPECT_EQ(window_.get(), NSApp->keyWindow());
  EXPECT_EQ(1, closes_);
  // A second close finds it closed and posts nothing.
  popover_->close();
  EXPECT_EQ(1, closes_);
}

TEST_F(NSPopoverTest, SizesAndMissingPieces) {
  // The view is 120 by 60, so 200 by 90 shows that the preferred size beats the view's. The set
  // size then beats both.
  controller_->setPreferredContentSize({200, 90});
  EXPECT_EQ((NSSize{200, 90}), popover_->contentSize());
  popover_->setContentSize({300, 132});
  EXPECT_EQ((NSSize{300, 132}), popover_->contentSize());

  // No window for the view, or no content: nothing shows.
  mac::Strong<NSView> loose = mac::Make<NSView>(NSMakeRect(0, 0, 10, 10));
  popover_->showRelativeToRect(loose->bounds(), loose.get(), NSMaxXEdge);
  EXPECT_FALSE(popover_->isShown());
  mac::Strong<NSPopover> empty = mac::Make<NSPopover>();
  empty->showRelativeToRect(anchor_->bounds(), anchor_.get(), NSMaxXEdge);
  EXPECT_FALSE(empty->isShown());
  EXPECT_EQ(nullptr, empty->contentWindow());
}

TEST_F(NSPopoverTest, TransientClosesOnOutsideClicksAndKeyLossOnly) {
  struct Case {
    const char* name;
    NSPopoverBehavior behavior;
    bool click_inside;
    // When this is set no click is made, so click_inside has no effect in that case.
    bool other_window_key;
    bool closes;
  } cases[] = {
      {"transient, click outside", NSPopoverBehavior::kTransient, false, false,
       true},
      {"transient, click inside", NSPopoverBehavior::kTransient, true, false,
       false},
      {"transient, another window takes the keyboard",
       NSPopoverBehavior::kTransient, true, true, true},
      {"application defined, click outside",
       NSPopoverBehavior::kApplicationDefined, false, false, false},
      {"application defined, key loss", NSPopoverBehavior::kApplicationDefined,
       true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window_->makeKeyAndOrderFront(nullptr);
    popover_->setBehavior(c.behavior);
    popover_->showRelativeToRect(anchor_->bounds(), anchor_.get(), NSMaxXEdge);
    ASSERT_TRUE(popover_->isShown());
    // The close at the end of the loop body adds one when a case left the popover open, so the
    // count starts again here.
    closes_ = 0;
    if (c.other_window_key) {
      other_->makeKeyAndOrderFront(nullptr);
    } else {
      generator_.ClickView(c.click_inside ? controller_->view()
                                          : window_->contentView());
    }
    EXPECT_EQ(!c.closes, popover_->isShown());
    EXPECT_EQ(c.closes ? 1 : 0, closes_);
    popover_->close();
    other_->orderOut(nullptr);
  }
}

TEST_F(NSPopoverTest, ClosesWithItsParentAndWhenFreed) {
  popover_->showRelativeToRect(anchor_->bounds(), anchor_.get(), NSMaxXEdge);
  window_->close();
  EXPECT_FALSE(popover_->isShown());
  EXPECT_EQ(1, closes_);

  window_->makeKeyAndOrderFront(nullptr);
  mac::Strong<NSPopover> freed = mac::Make<NSPopover>();
  freed->setContentViewController(controller_.get());
  freed->showRelativeToRect(anchor_->bounds(), anchor_.get(), NSMaxXEdge);
  // Weak, so that the test itself does not keep the child window alive.
  mac::Weak<NSWindow> child(freed->contentWindow());
  freed.reset();
  // Its window went with it, or at least out of sight.
  EXPECT_TRUE(!child.get() || !child.get()->isVisible());
  EXPECT_TRUE(window_->childWindows().empty());
  // Clicks after it went reach nothing of it.
  generator_.ClickView(window_->contentView());
}

TEST_F(NSPopoverTest, ReturnAndEscapePressTheirButtons) {
  int saves = 0;
  int cancels = 0;
  // Counts the actions sent to it, whatever the selector, and reports them as handled.
  class Counter : public NSObject {
   public:
    explicit Counter(int* count) : count_(count) {}
    bool performAction(SEL, NSObject*) override {
      ++*count_;
      return true;
    }

   private:
    int* count_;
  };
  auto save_target = mac::Make<Counter>(&saves);
  auto cancel_target = mac::Make<Counter>(&cancels);
  NSView* view = controller_->view();
  auto field = mac::Make<NSTextField>(NSMakeRect(4, 4, 100, 22));
  auto save = mac::Make<NSButton>(NSMakeRect(4, 30, 50, 24));
  save->setKeyEquivalent(u"\r");
  save->setTarget(save_target.get());
  save->setAction(SEL("save:"));
  auto cancel = mac::Make<NSButton>(NSMakeRect(60, 30, 50, 24));
  cancel->setKeyEquivalent(u"\x1b");
  cancel->setTarget(cancel_target.get());
  cancel->setAction(SEL("cancel:"));
  view->addSubview(field.get());
  view->addSubview(save.get());
  view->addSubview(cancel.get());
  popover_->showRelativeToRect(anchor_->bounds(), anchor_.get(), NSMaxXEdge);
  // With the text field as first responder, the keys have to get past it to reach the buttons.
  popover_->contentWindow()->makeFirstResponder(field.get());
  generator_.PressKey(kVK_Return, u"\r");
  EXPECT_EQ(1, saves);
  generator_.PressKey(kVK_Escape, u"\x1b");
  EXPECT_EQ(1, cancels);
  // A disabled or hidden button is not pressed.
  cancel->setEnabled(false);
  generator_.PressKey(kVK_Escape, u"\x1b");
  cancel->setEnabled(true);
  cancel->setHidden(true);
  generator_.PressKey(kVK_Escape, u"\x1b");
  // Still 1 after two more presses of Escape, one with the button disabled and one with it hidden.
  EXPECT_EQ(1, cancels);
}

TEST(NSBeepTest, BeepsAreCounted) {
  mac::test::ResetAppKitForTesting();
  NSBeep();
  NSBeep();
  EXPECT_EQ(2, NSApp->beep_count());
  mac::test::ResetAppKitForTesting();
  EXPECT_EQ(0, NSApp->beep_count());
}

}  // namespace
