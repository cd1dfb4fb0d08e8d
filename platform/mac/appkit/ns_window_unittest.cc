/*
 * Drives windows, text fields, buttons and tracking areas and checks what comes back through
 * views, delegates, targets and observers. The fixture resets AppKit around each test and supplies
 * a mock clock with an event generator built on it. Mouse tests queue events and call Run before
 * reading a log, while the key tests that use PressKey check the outcome directly after it. The
 * routing and tracking tables build a new window for each row, but the occlusion steps act on one
 * window in sequence, so their order matters.
 */
#include "mac/appkit/ns_window.h"

#include <functional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_screen.h"
#include "mac/foundation/ns_notification_center.h"
#include "mac/test/event_generator.h"

namespace {

// Records what reaches it.
class Recorder : public NSObject, public NSTextFieldDelegate {
 public:
  // Returning true reports the action as handled. The log keeps the bare selector name, such as
  // "ok:".
  bool performAction(SEL action, NSObject* sender) override {
    log.push_back(action.name());
    return true;
  }
  // The "field " prefix tells delegate commands from button actions, since both land in one log
  // whose order the tests compare.
  bool controlTextViewDoCommandBySelector(NSControl*,
                                          NSTextView*,
                                          SEL command) override {
    log.push_back(std::string("field ") + command.name());
    return handle_commands;
  }
  std::vector<std::string> log;
  // The delegate's answer to each command: true ends it there, false lets the default handling go
  // on, as when Return moves on from the field to the OK button.
  bool handle_commands = false;
};

// Counts the cancel requests that get as far as the window, whether or not a field was being
// edited.
class CancelWindow : public NSWindow {
 public:
  using NSWindow::NSWindow;
  void cancelOperation(NSObject*) override { ++cancels; }
  int cancels = 0;
};

class NSWindowTest : public testing::Test {
 protected:
  // Application state is shared by the whole process, so it is reset before a test as well as
  // after it.
  void SetUp() override { mac::test::ResetAppKitForTesting(); }
  void TearDown() override { mac::test::ResetAppKitForTesting(); }

  // Must stay above generator_, which is given its address; members are built in this order and
  // destroyed in reverse.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
};

TEST_F(NSWindowTest, ChildWindowsStayAboveTheirParentAndLevelsOrder) {
  mac::Strong<NSWindow> a = mac::Make<NSWindow>(NSMakeRect(0, 0, 100, 100));
  mac::Strong<NSWindow> b = mac::Make<NSWindow>(NSMakeRect(0, 0, 100, 100));
  mac::Strong<NSPanel> child = mac::Make<NSPanel>(NSMakeRect(10, 10, 20, 20),
                                                  NSWindowStyleMaskBorderless);
  mac::Strong<NSWindow> floating =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 100, 100));
  // The higher level keeps this window in front although it is ordered in first and three others
  // follow.
  floating->setLevel(NSFloatingWindowLevel);
  floating->orderFront(nullptr);
  a->orderFront(nullptr);
  a->addChildWindow(child.get(), NSWindowOrderingMode::kAbove);
  child->orderFront(nullptr);
  b->orderFront(nullptr);
  // The list runs front to back. Index 2 is skipped here: it is the child, sitting directly above
  // a.
  EXPECT_EQ((std::vector<NSWindow*>{floating.get(), b.get(), a.get()}),
            std::vector<NSWindow*>({NSApp->orderedWindows()[0],
                                    NSApp->orderedWindows()[1],
                                    NSApp->orderedWindows()[3]}));
  // Bringing the parent forward carries the child along, giving floating, child, a, b.
  a->orderFront(nullptr);
  EXPECT_EQ(child.get(), NSApp->orderedWindows()[1]);
  EXPECT_EQ(a.get(), NSApp->orderedWindows()[2]);
  floating->orderOut(nullptr);
  // The point lies in a, b and the child, whose frame spans 10 to 30 on both axes; the child wins
  // because it is frontmost once floating is out.
  EXPECT_EQ(child.get(), NSApp->WindowAtScreenPoint({15, 15}));
  a->orderOut(nullptr);
  EXPECT_FALSE(child->isVisible());
}

TEST_F(NSWindowTest, KeyRulesAndNotifications) {
  mac::Strong<NSWindow> titled =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 100, 100));
  mac::Strong<NSPanel> borderless = mac::Make<NSPanel>(
      NSMakeRect(0, 0, 100, 100), NSWindowStyleMaskBorderless);
  // Counts posts for titled alone, because the observer below names it as the object.
  int resigned = 0;
  mac::Strong<NSObject> token =
      NSNotificationCenter::defaultCenter()->addObserverForName(
          NSWindowDidResignKeyNotification, titled.get(),
          base::BindRepeating([](int* n, const NSNotification&) { ++*n; },
                              &resigned));
  titled->makeKeyWindow();
  EXPECT_FALSE(titled->isKeyWindow()) << "not visible yet";
  titled->makeKeyAndOrderFront(nullptr);
  EXPECT_TRUE(titled->isKeyWindow());
  EXPECT_TRUE(titled->isMainWindow());
  borderless->makeKeyAndOrderFront(nullptr);
  EXPECT_TRUE(titled->isKeyWindow()) << "borderless windows are never key";
  // Deactivating the application takes key status away and posts the one resignation. The total of
  // 1 also shows that the borderless attempt above cost titled nothing.
  NSApp->deactivate();
  EXPECT_FALSE(titled->isKeyWindow());
  EXPECT_EQ(1, resigned);
  // Activation hands key status back to the same window without another call on it.
  NSApp->activate();
  EXPECT_TRUE(titled->isKeyWindow());
  // The callback holds a pointer to the local counter, so it has to go before the test returns.
  NSNotificationCenter::defaultCenter()->removeObserver(token.get());
}

TEST_F(NSWindowTest, KeyRouting) {
  // One key press per row. The log is compared in order, so "field insertNewline:" before "ok:"
  // means the delegate was asked first and declined.
  struct Case {
    const char* name;
    bool field;          // a text field holds the keys
    bool field_handles;  // its delegate takes the command
    uint16_t key;
    std::vector<std::string> log;
    int cancels;
    // The field editing afterwards: 0 none, 1 the first, 2 the second.
    int editing;
  } cases[] = {
      {"Return in window", false, false, kVK_Return, {"ok:"}, 0, 0},
      {"Escape in window", false, false, kVK_Escape, {}, 1, 0},
      {"Tab in window", false, false, kVK_Tab, {}, 0, 1},
      {"Return in field",
       true,
       false,
       kVK_Return,
       {"field insertNewline:", "ok:"},
       0,
       1},
      {"Return taken by field",
       true,
       true,
       kVK_Return,
       {"field insertNewline:"},
       0,
       1},
      {"Escape in field",
       true,
       false,
       kVK_Escape,
       {"field cancelOperation:"},
       1,
       1},
      {"Tab in field", true, false, kVK_Tab, {"field insertTab:"}, 0, 2},
      {"Arrow in field", true, false, kVK_DownArrow, {"field moveDown:"}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mac::Strong<CancelWindow> window =
        mac::Make<CancelWindow>(NSMakeRect(0, 0, 300, 200));
    Recorder recorder;
    recorder.handle_commands = c.field_handles;
    mac::Strong<NSTextField> field =
        mac::Make<NSTextField>(NSMakeRect(10, 150, 200, 22));
    field->setDelegate(&recorder);
    mac::Strong<NSTextField> second =
        mac::Make<NSTextField>(NSMakeRect(10, 120, 200, 22));
    mac::Strong<NSButton> ok =
        NSButton::buttonWithTitle(u"OK", &recorder, SEL("ok:"));
    // Return as key equivalent lets the button fire with no field active, and also after a field's
    // delegate turns insertNewline: down.
    ok->setKeyEquivalent(u"\r");
    window->contentView()->addSubview(field.get());
    window->contentView()->addSubview(second.get());
    window->contentView()->addSubview(ok.get());
    window->makeKeyAndOrderFront(nullptr);
    // Without this call no field is being edited at first, which is why "Return in window" ends
    // with editing 0 and Tab then moves to the first field.
    if (c.field) {
      field->selectText(nullptr);
    }
    generator_.PressKey(c.key);
    EXPECT_EQ(c.log, recorder.log);
    EXPECT_EQ(c.cancels, window->cancels);
    // While a field is edited the first responder is a text view working for it, not the field
    // itself. The cast gives null for other responders, which counts as 0; otherwise editedField
    // tells which field it serves.
    auto* editor = dynamic_cast<NSTextView*>(window->firstResponder());
    const int editing = !editor                                 ? 0
                        : editor->editedField() == field.get()  ? 1
                        : editor->editedField() == second.get() ? 2
                                                                : 0;
    EXPECT_EQ(c.editing, editing);
    // The recorder is destroyed before the window, so the field must not keep pointing at it.
    field->setDelegate(nullptr);
    window->orderOut(nullptr);
  }
}

TEST_F(NSWindowTest, TypingGoesThroughTheFieldEditorAndMarkedTextWaits) {
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 300, 200));
  mac::Strong<NSTextField> field =
      mac::Make<NSTextField>(NSMakeRect(10, 150, 200, 22));
  field->setStringValue(u"old");
  window->contentView()->addSubview(field.get());
  window->makeKeyAndOrderFront(nullptr);
  // Selecting the old text makes the typing replace it: the result is "new", not "oldnew".
  field->selectText(nullptr);
  generator_.Type(u"new");
  generator_.Run();
  EXPECT_EQ(u"new", field->stringValue());
  // The static cast relies on selectText having made the field editor the first responder.
  auto* editor = static_cast<NSTextView*>(window->firstResponder());
  // Marked text is input still being composed. Return commits "zh" behind "new" and gives "newzh".
  editor->setMarkedText(u"zh");
  generator_.PressKey(kVK_Return);
  EXPECT_EQ(u"newzh", field->stringValue()) << "Return committed the text";
}

TEST_F(NSWindowTest, MouseDownHitTestsTheTopmostWindowAndDragsFollowTheDown) {
  class Tracker : public NSView {
   public:
    using NSView::NSView;
    // The windows are ordered in without becoming key, and accepting the first mouse lets the
    // activating click through to mouseDown.
    bool acceptsFirstMouse(NSEvent*) override { return true; }
    void mouseDown(NSEvent*) override { log.push_back("down"); }
    void mouseDragged(NSEvent*) override { log.push_back("drag"); }
    void mouseUp(NSEvent*) override { log.push_back("up"); }
    std::vector<std::string> log;
  };
  mac::Strong<NSWindow> below = mac::Make<NSWindow>(NSMakeRect(0, 0, 200, 200));
  // The windows overlap from x 100 to 200, so a press at x 150 could hit either and stacking
  // decides.
  mac::Strong<NSWindow> above =
      mac::Make<NSWindow>(NSMakeRect(100, 0, 200, 200));
  mac::Strong<Tracker> low = mac::Make<Tracker>(NSMakeRect(0, 0, 200, 200));
  mac::Strong<Tracker> high = mac::Make<Tracker>(NSMakeRect(0, 0, 200, 200));
  below->contentView()->addSubview(low.get());
  above->contentView()->addSubview(high.get());
  below->orderFront(nullptr);
  above->orderFront(nullptr);
  generator_.MoveTo({150, 50});
  generator_.PressLeft();
  // The drag and the release still go to the view that took the press, although the pointer is now
  // over the other window.
  generator_.MoveTo({20, 50});  // over the lower window only
  generator_.ReleaseLeft();
  generator_.Run();
  EXPECT_EQ((std::vector<std::string>{"down", "drag", "up"}), high->log);
  EXPECT_TRUE(low->log.empty());
  // Nothing but the click made this window key.
  EXPECT_TRUE(above->isKeyWindow());

  // Events for a window closed meanwhile go nowhere.
  generator_.MoveTo({150, 50});
  generator_.PressLeft();
  // Closing comes after the press is queued but before Run handles it, so the log stays at its
  // three earlier entries.
  above->close();
  generator_.Run();
  EXPECT_EQ(3u, high->log.size());
}

TEST_F(NSWindowTest, TrackingAreasFollowTheirOptions) {
  class Hover : public NSView {
   public:
    Hover(NSRect frame, unsigned options) : NSView(frame), options_(options) {}
    // The old area is removed before a new one is added, so one area at most is registered and a
    // crossing is counted once. The empty rectangle is enough because NSTrackingInVisibleRect
    // makes the area follow the view's visible part.
    void updateTrackingAreas() override {
      if (area_) {
        removeTrackingArea(area_.get());
      }
      area_ = mac::Make<NSTrackingArea>(NSRect{}, options_, this);
      addTrackingArea(area_.get());
    }
    void mouseEntered(NSEvent*) override { ++entered; }
    void mouseExited(NSEvent*) override { ++exited; }
    int entered = 0;
    int exited = 0;

   private:
    const unsigned options_;
    mac::Strong<NSTrackingArea> area_;
  };
  // The expected count serves for entries and exits alike. The middle row shows a visible window
  // that is not key getting neither.
  struct Case {
    unsigned activity;
    bool key;
    int entered;
  } cases[] = {
      {NSTrackingActiveAlways, false, 1},
      {NSTrackingActiveInKeyWindow, false, 0},
      {NSTrackingActiveInKeyWindow, true, 1},
  };
  for (const Case& c : cases) {
    mac::Strong<NSWindow> window =
        mac::Make<NSWindow>(NSMakeRect(0, 0, 200, 200));
    mac::Strong<Hover> hover = mac::Make<Hover>(
        NSMakeRect(0, 0, 50, 50),
        NSTrackingMouseEnteredAndExited | NSTrackingInVisibleRect | c.activity);
    window->contentView()->addSubview(hover.get());
    c.key ? window->makeKeyAndOrderFront(nullptr) : window->orderFront(nullptr);
    // Starts outside the 50 by 50 view, goes in and leaves again: one entry and one exit at most.
    generator_.MoveTo({100, 100});
    generator_.MoveTo({10, 10});
    generator_.MoveTo({100, 100});
    generator_.Run();
    EXPECT_EQ(c.entered, hover->entered) << c.activity << " " << c.key;
    EXPECT_EQ(c.entered, hover->exited);
    window->orderOut(nullptr);
  }
}

TEST_F(NSWindowTest, MonitorsSeeEventsFirstAndMayRemoveThemselves) {
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 100, 100));
  window->makeKeyAndOrderFront(nullptr);
  int seen = 0;
  // Declared ahead of the assignment because the callback needs its address to remove the monitor
  // later.
  mac::Strong<NSObject> token;
  token = NSApp->addLocalMonitorForEventsMatchingMask(
      NSEventMaskKeyDown,
      base::BindRepeating(
          [](int* seen, mac::Strong<NSObject>* token, NSEvent*) -> NSEvent* {
            ++*seen;
            // The monitor unregisters itself while it is running, so the second key press no
            // longer reaches it. The token is reset only after removeMonitor has used it.
            NSApp->removeMonitor(token->get());
            token->reset();
            // Null swallows the event instead of passing it on.
            return nullptr;
          },
          &seen, &token));
  generator_.Key(kVK_Escape, u"\x1b");
  generator_.Key(kVK_Escape, u"\x1b");
  generator_.Run();
  EXPECT_EQ(1, seen);
  EXPECT_EQ(0u, NSApp->monitor_count());
}

TEST_F(NSWindowTest, ConstrainKeepsTheTopBelowTheMenuBar) {
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 100, 100));
  // The y axis points up, so the top edge asked for is 850 + 100 = 950. It is lowered to 875,
  // which puts the origin at 775 and leaves the size alone.
  EXPECT_EQ(NSMakeRect(0, 775, 100, 100),
            window->constrainFrameRect(NSMakeRect(0, 850, 100, 100),
                                       NSScreen::mainScreen()));
  // With no screen to fit into, the frame comes back unchanged.
  EXPECT_EQ(NSMakeRect(0, 850, 100, 100),
            window->constrainFrameRect(NSMakeRect(0, 850, 100, 100), nullptr));
}

TEST_F(NSWindowTest, CrossingEventsNameTheirTrackingArea) {
  class Zones : public NSView {
   public:
    using NSView::NSView;
    void mouseEntered(NSEvent* event) override { Log("in", event); }
    void mouseExited(NSEvent* event) override { Log("out", event); }
    std::vector<std::string> log;

   private:
    // Builds entries such as "in:a:8": direction, the zone from the area's user info, and the
    // event type, 8 for entered and 9 for exited.
    void Log(const char* what, NSEvent* event) {
      NSTrackingArea* area = event->trackingArea();
      log.push_back(std::string(what) + ":" +
                    (area ? area->userInfo().at("zone") : "none") + ":" +
                    std::to_string(event->type()));
    }
  };
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 200, 200));
  mac::Strong<Zones> view = mac::Make<Zones>(NSMakeRect(0, 0, 100, 100));
  window->contentView()->addSubview(view.get());
  const unsigned options =
      NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways;
  // The two areas meet at x 10 and both belong to one view, so only the area carried by the event
  // can tell them apart.
  auto left =
      mac::Make<NSTrackingArea>(NSMakeRect(0, 0, 10, 100), options, view.get(),
                                NSTrackingArea::UserInfo{{"zone", "a"}});
  auto right =
      mac::Make<NSTrackingArea>(NSMakeRect(10, 0, 90, 100), options, view.get(),
                                NSTrackingArea::UserInfo{{"zone", "b"}});
  view->addTrackingArea(left.get());
  view->addTrackingArea(right.get());
  window->makeKeyAndOrderFront(nullptr);
  generator_.MoveTo({150, 50});
  generator_.MoveTo({5, 50});
  // Moving from x 5 to x 50 crosses the border inside the view: a is left before b is entered.
  generator_.MoveTo({50, 50});
  generator_.Run();
  EXPECT_EQ((std::vector<std::string>{"in:a:8", "out:a:9", "in:b:8"}),
            view->log);
  // The window's origin is at 0, 0, so window and screen coordinates agree here.
  EXPECT_EQ(NSPoint({50, 50}), window->mouseLocationOutsideOfEventStream());
}

TEST_F(NSWindowTest, TitledWindowsHaveStandardButtons) {
  mac::Strong<NSWindow> titled =
      mac::Make<NSWindow>(NSMakeRect(10, 10, 200, 200));
  mac::Strong<NSWindow> borderless = mac::Make<NSWindow>(
      NSMakeRect(10, 10, 200, 200), NSWindowStyleMaskBorderless);
  for (NSWindowButton kind :
       {NSWindowButton::kClose, NSWindowButton::kMiniaturize,
        NSWindowButton::kZoom}) {
    // An assertion, because the next line dereferences the button.
    ASSERT_NE(nullptr, titled->standardWindowButton(kind));
    EXPECT_FALSE(titled->standardWindowButton(kind)->isHidden());
    EXPECT_EQ(nullptr, borderless->standardWindowButton(kind));
  }
  EXPECT_NE(titled->standardWindowButton(NSWindowButton::kClose),
            titled->standardWindowButton(NSWindowButton::kZoom));
}

}  // namespace

TEST_F(NSWindowTest, OcclusionFollowsOrderingMiniaturisingAndCovering) {
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 100, 100));
  int posts = 0;
  mac::Strong<NSObject> token =
      NSNotificationCenter::defaultCenter()->addObserverForName(
          NSWindowDidChangeOcclusionStateNotification, window.get(),
          base::BindRepeating(
              [](int* count, const NSNotification&) { ++*count; }, &posts));
  NSWindow* w = window.get();
  // The posts field is a running total, not a count per step.
  struct Step {
    const char* name;
    std::function<void()> act;
    bool visible;
    int posts;
  };
  // Repeating a state posts nothing: the second "ordered in" stays at 1. Miniaturising, covering
  // and ordering out each hide the window and add one post, as does each return to view.
  const Step steps[] = {
      {"ordered in", [w] { w->orderFront(nullptr); }, true, 1},
      {"ordered in again", [w] { w->orderFront(nullptr); }, true, 1},
      {"miniaturised", [w] { w->miniaturize(nullptr); }, false, 2},
      {"miniaturised again", [w] { w->miniaturize(nullptr); }, false, 2},
      {"restored", [w] { w->deminiaturize(nullptr); }, true, 3},
      {"covered", [w] { w->SetCoveredForTesting(true); }, false, 4},
      {"uncovered", [w] { w->SetCoveredForTesting(false); }, true, 5},
      {"ordered out", [w] { w->orderOut(nullptr); }, false, 6},
      {"miniaturised while out", [w] { w->miniaturize(nullptr); }, false, 6},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(step.visible,
              (w->occlusionState() & NSWindowOcclusionStateVisible) != 0);
    EXPECT_EQ(step.posts, posts);
  }
  // Miniaturising a window that is ordered out has no effect, so the last step leaves it unset.
  EXPECT_FALSE(w->isMiniaturized());
  NSNotificationCenter::defaultCenter()->removeObserver(token.get());
}
