/*
 * Tests the application's modal runs on a mock clock: which events, tasks and timers get through,
 * and how a run ends. The tests queue their input or tasks first and then call runModalForWindow,
 * which blocks until the run is stopped, aborted or has nothing left to wait for. NSApp is shared,
 * so the fixture resets it after each test.
 */
#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_run_loop.h"
#include "mac/test/event_generator.h"

namespace {

// Answers the modal run with the key code of the first key it gets.
class KeyPanel : public NSPanel {
 public:
  KeyPanel() : NSPanel(NSMakeRect(100, 100, 200, 100), 0) {}
  bool canBecomeKeyWindow() const override { return true; }
  // The key code becomes the result of runModalForWindow, so one number shows both that the key
  // arrived and what ended the run.
  void keyDown(NSEvent* event) override {
    keys.push_back(event->keyCode());
    NSApp->stopModalWithCode(event->keyCode());
  }
  std::vector<int> keys;
};

class ClickWindow : public NSWindow {
 public:
  ClickWindow() : NSWindow(NSMakeRect(400, 100, 200, 100)) {}
  // Counts before passing the event on, so a press is noticed wherever it lands in the window.
  void sendEvent(NSEvent* event) override {
    if (event->type() == NSEventTypeLeftMouseDown) {
      ++clicks;
    }
    NSWindow::sendEvent(event);
  }
  int clicks = 0;
};

class NSModalRunTest : public testing::Test {
 protected:
  void TearDown() override { NSApp->ResetForTesting(); }
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Takes the address of the task environment, so it must be declared after it.
  mac::test::EventGenerator generator_{&task_environment_};
};

TEST_F(NSModalRunTest, QueuedKeysReachOnlyTheModalWindow) {
  auto other = mac::Make<ClickWindow>();
  other->makeKeyAndOrderFront(nullptr);
  auto panel = mac::Make<KeyPanel>();
  // A click on the other window comes first, then a key after 2 s.
  generator_.MoveTo(NSPoint{450, 150});
  generator_.PressLeft();
  generator_.ReleaseLeft();
  generator_.Wait(base::Seconds(2));
  generator_.Key(36, u"\r");
  // The input is queued but not yet delivered; the clock moves during the run, and the key comes 2
  // s into it.
  const base::TimeTicks start = base::TimeTicks::Now();
  EXPECT_EQ(NSApp->runModalForWindow(panel.get()), 36);
  EXPECT_EQ(base::TimeTicks::Now() - start, base::Seconds(2));
  EXPECT_EQ(panel->keys, std::vector<int>{36});
  // The point (450, 150) lies inside this window, so the press was aimed at it and the modal run
  // kept it away.
  EXPECT_EQ(other->clicks, 0);
  EXPECT_EQ(NSApp->modalWindow(), nullptr);
  EXPECT_EQ(NSApp->keyWindow(), panel.get());
}

TEST_F(NSModalRunTest, RunsUiTasksAndCommonModeTimersOnly) {
  auto panel = mac::Make<KeyPanel>();
  int default_fired = 0;
  int common_fired = 0;
  mac::Strong<NSTimer> plain = NSTimer::scheduledTimerWithTimeInterval(
      0.5, false,
      base::BindRepeating([](int* n, NSTimer*) { ++*n; }, &default_fired));
  mac::Strong<NSTimer> common = NSTimer::timerWithTimeInterval(
      0.5, true,
      base::BindRepeating([](int* n, NSTimer*) { ++*n; }, &common_fired));
  NSRunLoop::currentRunLoop()->addTimer(common.get(), NSRunLoopCommonModes);
  // 3.25 s falls between two ticks: the repeating timer fires at 0.5, 1.0, 1.5, 2.0, 2.5 and 3.0
  // s, six times, and the stop comes before 3.5 s.
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE, base::BindOnce([] { NSApp->stopModalWithCode(7); }),
      base::Milliseconds(3250));
  EXPECT_EQ(NSApp->runModalForWindow(panel.get()), 7);
  EXPECT_EQ(common_fired, 6);
  EXPECT_EQ(default_fired, 0);
  // Back at the top, the default-mode timer that fell due runs.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(default_fired, 1);
  // The repeating timer holds a pointer to a local counter, so it must end before the test
  // returns.
  common->invalidate();
}

TEST_F(NSModalRunTest, StopsAbortsAndNests) {
  auto outer = mac::Make<KeyPanel>();
  auto inner = mac::Make<KeyPanel>();
  NSModalResponse inner_answer = 0;
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](KeyPanel* inner, NSModalResponse* answer) {
                       // Posted before the inner run starts, because that call returns only when
                       // stopped. The stop ends the innermost run and leaves the outer one going.
                       base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
                           FROM_HERE,
                           base::BindOnce([] { NSApp->stopModal(); }));
                       *answer = NSApp->runModalForWindow(inner);
                       // The outer run goes on until aborted.
                       EXPECT_NE(NSApp->modalWindow(), inner);
                       NSApp->abortModal();
                     },
                     inner.get(), &inner_answer));
  EXPECT_EQ(NSApp->runModalForWindow(outer.get()), NSModalResponseAbort);
  EXPECT_EQ(inner_answer, NSModalResponseStop);
  // Stopping with no run does nothing; a null window aborts at once.
  NSApp->stopModal();
  EXPECT_EQ(NSApp->runModalForWindow(nullptr), NSModalResponseAbort);
}

TEST_F(NSModalRunTest, ARunWithNothingLeftToHappenIsAborted) {
  auto panel = mac::Make<KeyPanel>();
  const base::TimeTicks start = base::TimeTicks::Now();
  EXPECT_EQ(NSApp->runModalForWindow(panel.get()), NSModalResponseAbort);
  // With nothing queued, the run waits out the idle limit on the mock clock instead of hanging.
  EXPECT_EQ(base::TimeTicks::Now() - start, NSApplication::kModalIdleLimit);
}

}  // namespace
