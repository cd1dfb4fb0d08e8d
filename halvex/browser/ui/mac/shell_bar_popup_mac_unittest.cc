/*
 * Drives the popup with generated clicks, keys and window changes and checks where it stands, what
 * closes it and which events still reach the views and windows below. The fixture puts a small
 * button view in an 800 by 600 parent at (100, 100), so screen positions are the parent's content
 * positions plus 100 on each axis. Its closed callback counts the closings and records whether
 * Escape caused them. Tests with tables run their cases on one popup and close it between cases.
 */
#include "halvex/browser/ui/mac/shell_bar_popup_mac.h"

#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_control.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"

namespace halvex {
namespace {

// A view that counts the clicks that reach it.
class Target : public NSView {
 public:
  using NSView::NSView;
  // Lets a click in a window that is not key reach the view instead of only activating the window.
  bool acceptsFirstMouse(NSEvent*) override { return true; }
  void mouseDown(NSEvent*) override { ++downs; }
  void rightMouseDown(NSEvent*) override { ++downs; }
  int downs = 0;
};

// Counts the Escapes that reach the window: AppKit turns an Escape nobody handles into
// cancelOperation().
class CancelCounter : public NSWindow {
 public:
  using NSWindow::NSWindow;
  void cancelOperation(NSObject*) override { ++cancels; }
  int cancels = 0;
};

class BarPopupTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    parent_ = mac::Make<CancelCounter>(NSMakeRect(100, 100, 800, 600));
    parent_target_ = mac::Make<Target>(NSMakeRect(0, 0, 800, 600));
    parent_->contentView()->addSubview(parent_target_.get());
    button_ = mac::Make<Target>(NSMakeRect(700, 560, 30, 30));
    parent_->contentView()->addSubview(button_.get());
    parent_->makeKeyAndOrderFront(nullptr);
    popup_ = mac::Make<HalvexBarPopup>();
    // The popup owns this callback, so it is bound as a plain pointer; a strong one would be a
    // cycle. closedByEscape() has to be read in here, since the popup clears it once close()
    // returns.
    popup_->setClosed(base::BindRepeating(
        [](int* closes, bool* by_escape, HalvexBarPopup* popup) {
          ++*closes;
          *by_escape = popup->closedByEscape();
        },
        &closes_, &closed_by_escape_, popup_.get()));
  }
  void TearDown() override {
    popup_.reset();
    mac::test::ResetAppKitForTesting();
  }

  // The button's rectangle on the screen.
  NSRect ButtonOnScreen() const {
    // A null view converts to window coordinates: the button at (700, 560) comes out at (800, 660)
    // on the screen.
    return parent_->convertRectToScreen(
        button_->convertRectToView(button_->bounds(), nullptr));
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  mac::Strong<CancelCounter> parent_;
  mac::Strong<Target> parent_target_;
  mac::Strong<Target> button_;
  mac::Strong<HalvexBarPopup> popup_;
  int closes_ = 0;
  bool closed_by_escape_ = false;
};

// Cards are 300 by 100 and the parent spans x 100 to 900. In the first case the button's right
// edge is at 830, so x is 830 - 300 = 530, and y is 660 - 3 - 100 = 557. Near the right, 900 - 300
// = 600 is cut to 892 - 300 = 592; near the left, 140 - 300 = -160 is raised to 108. The centred
// case has odd sizes to reach the rounding: 401.5 - 150 = 251.5 becomes 252.
TEST_F(BarPopupTest, Placement) {
  struct Case {
    const char* name;
    NSRect anchor;  // in the parent's content
    bool above;
    bool centered;
    NSRect card;  // on the screen
  } cases[] = {
      // Right edges aligned.
      {"under", NSMakeRect(700, 560, 30, 30), false, false,
       NSMakeRect(530, 557, 300, 100)},
      // Kept 8 inside the parent's right edge.
      {"under near the right", NSMakeRect(780, 560, 20, 30), false, false,
       NSMakeRect(592, 557, 300, 100)},
      // Kept 8 from the parent's left edge even when that leaves the anchor.
      {"under near the left", NSMakeRect(10, 560, 30, 30), false, false,
       NSMakeRect(108, 557, 300, 100)},
      {"above", NSMakeRect(50, 20, 30, 30), true, false,
       NSMakeRect(150, 156, 300, 100)},
      {"centred", NSMakeRect(101, 101, 401, 301), false, true,
       NSMakeRect(252, 302, 300, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    button_->setFrame(c.anchor);
    if (c.centered) {
      popup_->showCenteredInRect(ButtonOnScreen(), parent_.get(), 100);
    } else if (c.above) {
      popup_->showAbove(button_.get(), 100);
    } else {
      popup_->showUnder(button_.get(), 100);
    }
    ASSERT_TRUE(popup_->isShown());
    EXPECT_EQ(c.card, popup_->cardFrame());
    EXPECT_EQ(c.card, popup_->panel()->frame()) << "no own shadow";
    EXPECT_EQ(parent_.get(), popup_->panel()->parentWindow());
    EXPECT_EQ(NSMakeRect(0, 0, 300, 100), popup_->content()->frame());
    EXPECT_TRUE(mac::test::MaybeWriteWindowPng(
        parent_.get(), std::string("bar_popup_") + c.name));
    popup_->close();
  }
}

TEST_F(BarPopupTest, AKeyboardPopupCarriesItsOwnShadow) {
  popup_->setTakesKeyboard(true);
  popup_->showUnder(button_.get(), 100);
  EXPECT_TRUE(popup_->ownShadow());
  EXPECT_FALSE(popup_->panel()->hasShadow());
  EXPECT_TRUE(popup_->panel()->isKeyWindow());
  EXPECT_EQ(NSInsetRect(popup_->cardFrame(), -40, -40),
            popup_->panel()->frame());
  // Dropping the keyboard rebuilds the panel without the wrapper.
  popup_->setTakesKeyboard(false);
  // The popup was still showing, so dropping its panel goes through close() and the owner hears of
  // it.
  EXPECT_EQ(1, closes_);
  popup_->showUnder(button_.get(), 100);
  EXPECT_FALSE(popup_->ownShadow());
  EXPECT_TRUE(popup_->panel()->hasShadow());
  EXPECT_EQ(popup_->cardFrame(), popup_->panel()->frame());
}

// Each case makes one click and checks two things apart: whether the popup closed, and whether the
// click still arrived at the view under it. In this table only a left click on the button and
// clicks in the shadow margin are swallowed.
TEST_F(BarPopupTest, CloseRules) {
  enum Click {
    kLeftOnButton,
    kRightOnButton,
    kOtherWindow,
    kParent,
    kShadowMargin
  };
  struct Case {
    const char* name;
    Click click;
    bool persistent;
    bool takes_keyboard;
    bool closed;
    bool reached;  // the click reached the view under it
  } cases[] = {
      {"left on its button", kLeftOnButton, false, false, true, false},
      {"right on its button", kRightOnButton, false, false, true, true},
      {"another window", kOtherWindow, false, false, true, true},
      {"another window, persistent", kOtherWindow, true, false, false, true},
      {"the parent", kParent, false, false, true, true},
      {"shadow margin", kShadowMargin, false, true, true, false},
      {"shadow margin, persistent", kShadowMargin, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mac::Strong<NSWindow> other =
        mac::Make<NSWindow>(NSMakeRect(1000, 100, 100, 100));
    mac::Strong<Target> other_target =
        mac::Make<Target>(NSMakeRect(0, 0, 100, 100));
    other->contentView()->addSubview(other_target.get());
    other->orderFront(nullptr);
    button_->downs = parent_target_->downs = 0;
    // The popup is hidden at this point, so a panel dropped by setTakesKeyboard() below does not
    // count as a closing.
    closes_ = 0;
    popup_->setPersistent(c.persistent);
    popup_->setTakesKeyboard(c.takes_keyboard);
    popup_->showUnder(button_.get(), 100);
    Target* expected_target = nullptr;
    switch (c.click) {
      case kLeftOnButton:
      case kRightOnButton:
        generator_.MoveTo(mac::test::EventGenerator::CenterOf(button_.get()));
        expected_target = button_.get();
        break;
      case kOtherWindow:
        generator_.MoveTo({1050, 150});
        expected_target = other_target.get();
        break;
      case kParent:
        generator_.MoveTo({300, 300});
        expected_target = parent_target_.get();
        break;
      case kShadowMargin:
        // For a card at (530, 557) this is (510, 567): left of the card but within the 40 point
        // margin, with the parent's view below.
        generator_.MoveTo({popup_->cardFrame().origin.x - 20,
                           popup_->cardFrame().origin.y + 10});
        expected_target = parent_target_.get();
        break;
    }
    if (c.click == kRightOnButton) {
      generator_.PressRight();
    } else {
      generator_.PressLeft();
      generator_.ReleaseLeft();
    }
    generator_.Run();
    EXPECT_EQ(c.closed, !popup_->isShown());
    // One and not two: the click may also move key focus, but closing a hidden popup does not run
    // the callback.
    EXPECT_EQ(c.closed ? 1 : 0, closes_);
    EXPECT_EQ(c.reached ? 1 : 0, expected_target->downs);
    popup_->close();
    other->orderOut(nullptr);
    parent_->makeKeyWindow();
  }
}

TEST_F(BarPopupTest, EscapeClosesAndIsReadInsideTheClosedCallback) {
  popup_->showUnder(button_.get(), 100);
  generator_.PressKey(kVK_Escape);
  EXPECT_FALSE(popup_->isShown());
  EXPECT_EQ(1, closes_);
  EXPECT_TRUE(closed_by_escape_);
  EXPECT_FALSE(popup_->closedByEscape());
  EXPECT_EQ(0, parent_->cancels) << "the Escape was swallowed";
}

// First the panel has the focus and the Escape is dropped. Then the parent has it, the popup stays
// open because it is persistent, and the same key passes through to the parent's
// cancelOperation().
TEST_F(BarPopupTest, IgnoredEscapeInThePopupIsSwallowedElsewhereItPasses) {
  popup_->setIgnoresEscape(true);
  popup_->setTakesKeyboard(true);
  popup_->showUnder(button_.get(), 100);
  ASSERT_TRUE(popup_->panel()->isKeyWindow());
  generator_.PressKey(kVK_Escape);
  EXPECT_TRUE(popup_->isShown());
  EXPECT_EQ(0, parent_->cancels);
  parent_->makeKeyWindow();
  // Runs the check posted by OnResignKey(), which closes the popup because it is not persistent
  // yet.
  task_environment_.RunUntilIdle();
  popup_->setPersistent(true);
  popup_->showUnder(button_.get(), 100);
  parent_->makeKeyWindow();
  generator_.PressKey(kVK_Escape);
  EXPECT_TRUE(popup_->isShown());
  EXPECT_EQ(1, parent_->cancels);
}

TEST_F(BarPopupTest, EscapeForAnotherWindowIsLeftToIt) {
  // Without this the parent would lose key focus to the window below and the popup would close
  // before the key is pressed.
  popup_->setPersistent(true);
  popup_->showUnder(button_.get(), 100);
  mac::Strong<CancelCounter> card =
      mac::Make<CancelCounter>(NSMakeRect(200, 200, 100, 100));
  card->makeKeyAndOrderFront(nullptr);
  generator_.PressKey(kVK_Escape);
  EXPECT_TRUE(popup_->isShown());
  EXPECT_EQ(1, card->cancels);
}

TEST_F(BarPopupTest, KeysWhileComposingReachTheTextView) {
  popup_->setTakesKeyboard(true);
  int returns = 0;
  popup_->setReturnKey(base::BindRepeating([](int* n) { ++*n; }, &returns));
  mac::Strong<NSTextField> field =
      mac::Make<NSTextField>(NSMakeRect(10, 10, 200, 22));
  popup_->content()->addSubview(field.get());
  popup_->showUnder(button_.get(), 100);
  field->selectText(nullptr);
  // While a text field is edited the first responder is the window's field editor, a text view,
  // and not the field itself; filterEvent() looks for marked text there.
  auto* editor = static_cast<NSTextView*>(popup_->panel()->firstResponder());
  editor->setMarkedText(u"ni");
  // The input method takes this Return and commits the text, so the handler is not run.
  generator_.PressKey(kVK_Return);
  EXPECT_EQ(0, returns);
  EXPECT_EQ(u"ni", field->stringValue());
  editor->setMarkedText(u"hao");
  generator_.PressKey(kVK_Escape);
  EXPECT_TRUE(popup_->isShown());
  generator_.PressKey(kVK_ANSI_KeypadEnter);
  EXPECT_EQ(1, returns);
}

// Resizing closes even a persistent popup but spares a centred one; deactivating the application
// spares a persistent one. Closing the parent or changing full screen closes the popup although it
// is persistent.
TEST_F(BarPopupTest, WindowAndApplicationNotifications) {
  enum Event { kResize, kClose, kFullScreen, kResignActive };
  struct Case {
    Event event;
    bool persistent;
    bool centered;
    bool closed;
  } cases[] = {
      {kResize, false, false, true},       {kResize, true, false, true},
      {kResize, false, true, false},       {kClose, true, false, true},
      {kFullScreen, true, false, true},    {kResignActive, false, false, true},
      {kResignActive, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.event << c.persistent << c.centered);
    parent_->makeKeyAndOrderFront(nullptr);
    popup_->setPersistent(c.persistent);
    if (c.centered) {
      popup_->showCenteredInRect(NSMakeRect(200, 200, 400, 400), parent_.get(),
                                 100);
    } else {
      popup_->showUnder(button_.get(), 100);
    }
    switch (c.event) {
      case kResize:
        parent_->setFrame(NSMakeRect(100, 100, 700, 600), true);
        break;
      case kClose:
        parent_->close();
        break;
      case kFullScreen:
        parent_->toggleFullScreen(nullptr);
        // The second toggle brings the parent back out of full screen for the later cases.
        parent_->toggleFullScreen(nullptr);
        break;
      case kResignActive:
        NSApp->deactivate();
        NSApp->activate();
        break;
    }
    EXPECT_EQ(c.closed, !popup_->isShown());
    popup_->close();
    parent_->setFrame(NSMakeRect(100, 100, 800, 600), false);
  }
}

TEST_F(BarPopupTest, AKeyboardPopupClosesOnTheNextTurnWhenFocusLeaves) {
  popup_->setTakesKeyboard(true);
  popup_->showUnder(button_.get(), 100);
  mac::Strong<NSWindow> other =
      mac::Make<NSWindow>(NSMakeRect(1000, 0, 50, 50));
  other->makeKeyAndOrderFront(nullptr);
  // Focus has gone, but the decision waits for a posted task that has not run.
  EXPECT_TRUE(popup_->isShown());
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(popup_->isShown());
}

TEST_F(BarPopupTest, ResizingKeepsTheRightEdge) {
  popup_->showUnder(button_.get(), 100);
  const NSRect before = popup_->cardFrame();
  popup_->setWidth(320, 150);
  EXPECT_EQ(NSMaxX(before), NSMaxX(popup_->cardFrame()));
  EXPECT_EQ(NSMaxY(before), NSMaxY(popup_->cardFrame())) << "top kept";
  popup_->showAbove(button_.get(), 100);
  const NSRect above = popup_->cardFrame();
  popup_->setHeight(180);
  EXPECT_EQ(above.origin, popup_->cardFrame().origin) << "bottom kept";
  popup_->showCenteredInRect(NSMakeRect(100, 100, 400, 400), parent_.get(),
                             100);
  // The rectangle's centre is (300, 300), so a 200 by 200 card starts at (200, 200). Moving to a
  // rectangle centred on (200, 200) then gives (100, 100).
  popup_->setWidth(200, 200);
  EXPECT_EQ(NSMakeRect(200, 200, 200, 200), popup_->cardFrame());
  popup_->moveCenteredToRect(NSMakeRect(0, 0, 400, 400));
  EXPECT_EQ(NSMakeRect(100, 100, 200, 200), popup_->cardFrame());
}

// There is no panel yet, so the size calls are ignored, and panel() stays null because only a show
// builds one. An anchor without a window makes show() close instead.
TEST_F(BarPopupTest, OperationsBeforeTheFirstShowOrWhileHiddenDoNothing) {
  popup_->setHeight(50);
  popup_->setWidth(100, 50);
  popup_->moveCenteredToRect(NSMakeRect(0, 0, 10, 10));
  EXPECT_FALSE(popup_->panel());
  popup_->close();
  EXPECT_EQ(0, closes_);
  mac::Strong<NSView> windowless = mac::Make<NSView>(NSRect{});
  popup_->showUnder(windowless.get(), 100);
  EXPECT_FALSE(popup_->isShown());
}

TEST_F(BarPopupTest, APopupReleasedInItsClosedCallbackFromItsMonitor) {
  // The callback drops the test's only strong reference while close() runs inside filterEvent(),
  // called by the monitor; the references those methods hold keep the object alive until they
  // return. The weak pointer must then be empty, and the monitor was removed before the callback
  // ran.
  popup_->setClosed(base::BindRepeating(
      [](mac::Strong<HalvexBarPopup>* popup) { popup->reset(); }, &popup_));
  mac::Weak<HalvexBarPopup> weak(popup_.get());
  popup_->showUnder(button_.get(), 100);
  generator_.PressKey(kVK_Escape);
  EXPECT_FALSE(weak);
  EXPECT_EQ(0u, NSApp->monitor_count());
}

}  // namespace
}  // namespace halvex
