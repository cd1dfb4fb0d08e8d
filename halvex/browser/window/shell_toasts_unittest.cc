/*
 * Checks SplitToastText against a table of inputs, and ShellToasts through its public methods with
 * mock time in place of real waiting. The fixture records what the class sends out: pushed
 * records, dismissal reasons and action runs. The timing tests stop the clock one millisecond
 * before a deadline, then step onto it, so both sides of the limit are checked. Serials are
 * counted per ShellToasts object, so they begin at 1 in each test and some tests name them by
 * number.
 */
#include "halvex/browser/window/shell_toasts.h"

#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

using Segments = std::vector<ShellToastSegment>;

ShellToastSegment Plain(std::u16string text) {
  return {std::move(text), false};
}
ShellToastSegment Key(std::u16string text) {
  return {std::move(text), true};
}

// For "|⌘⇧T|" the bars give an empty piece, "⌘⇧T" and another empty piece. The middle one is
// closed by the second bar, so it is read as keys, and the empty ones yield no segment.
TEST(SplitToastTextTest, PlainRunsAndKeyPieces) {
  struct Case {
    std::u16string text;
    Segments expected;
  } cases[] = {
      {u"", {}},
      {u"Link copied", {Plain(u"Link copied")}},
      {u"Caret browsing is on. Press |F7| to turn it off",
       {Plain(u"Caret browsing is on. Press "), Key(u"F7"),
        Plain(u" to turn it off")}},
      // Modifier signs split off one by one; the last character stays.
      {u"|⌘⇧T|", {Key(u"⌘"), Key(u"⇧"), Key(u"T")}},
      {u"|Ctrl + Tab|", {Key(u"Ctrl"), Key(u"Tab")}},
      {u"|⌃Ctrl + Tab|", {Key(u"⌃"), Key(u"Ctrl"), Key(u"Tab")}},
      {u"|⌘|", {Key(u"⌘")}},
      {u"|⌘+|", {Key(u"⌘"), Key(u"+")}},
      {u"| + |", {}},
      // A single bar: the unclosed piece is the last one and stays plain.
      {u"a|b", {Plain(u"a"), Plain(u"b")}},
      {u"|a", {Plain(u"a")}},
      {u"||", {}},
      {u"|a|b|c", {Key(u"a"), Plain(u"b"), Plain(u"c")}},
      // A surrogate pair is one character and is never cut.
      {u"|\U0001F600|", {Key(u"\U0001F600")}},
      {u"|⌘\U0001F600|", {Key(u"⌘"), Key(u"\U0001F600")}},
      // A lone surrogate passes through as text.
      {std::u16string(u"|") + char16_t{0xD800} + u"|",
       {Key(std::u16string(1, char16_t{0xD800}))}},
  };
  // The loop variable has to be a reference: its distance from the start of the array is the row
  // number printed on failure, and a copy would have an unrelated address.
  for (const Case& c : cases) {
    EXPECT_EQ(SplitToastText(c.text), c.expected) << "case " << (&c - cases);
  }
}

class ShellToastsTest : public testing::Test {
 protected:
  // Unretained is enough because toasts_ is a member and cannot outlive the fixture. The active
  // tab is fixed at 42, so a test can tell that a request without a tab got its id from here.
  ShellToastsTest()
      : toasts_(base::BindRepeating(&ShellToastsTest::OnPush,
                                    base::Unretained(this)),
                base::BindRepeating([] { return 42; }),
                base::BindRepeating(&ShellToastsTest::hold,
                                    base::Unretained(this))) {}

  void OnPush(const ShellToast& toast) { pushed_.push_back(toast); }
  bool hold() const { return hold_; }

  // The text is set as one plain segment without going through SplitToastText. The callback keeps
  // a raw pointer to reasons_, which therefore has to outlive toasts_.
  ShellToastRequest Request(std::u16string text) {
    ShellToastRequest request;
    request.text = {Plain(std::move(text))};
    request.dismissed =
        base::BindOnce([](std::vector<int>* reasons,
                          int reason) { reasons->push_back(reason); },
                       &reasons_);
    return request;
  }
  // Sets both the text and the closure, since either one alone gives no button.
  ShellToastRequest ActionRequest(std::u16string text) {
    ShellToastRequest request = Request(std::move(text));
    request.action_text = u"Undo";
    request.action = base::BindOnce([](int* runs) { ++*runs; }, &actions_);
    return request;
  }

  // Time moves only through FastForwardBy, which also runs the timers that fall due on the way.
  // Declared first, so it exists before toasts_ and outlives it.
  base::test::TaskEnvironment env_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Copies of the records in push order, including those with serial 0 that hide the toast.
  std::vector<ShellToast> pushed_;
  std::vector<int> reasons_;
  int actions_ = 0;
  // What the hold test answers; set it before Show to get a held toast.
  bool hold_ = false;
  // Declared last so that it is destroyed first, while the vectors and counters its callbacks
  // point to are still alive.
  ShellToasts toasts_;
};

TEST_F(ShellToastsTest, SerialsCountUpAndTheReplacedToastIsDismissedLast) {
  const int first = toasts_.Show(Request(u"one"));
  EXPECT_EQ(first, 1);
  EXPECT_TRUE(reasons_.empty());
  const int second = toasts_.Show(Request(u"two"));
  EXPECT_EQ(second, 2);
  // A replacement pushes the new record alone: two calls of Show give two pushes, with no hiding
  // record between them.
  ASSERT_EQ(pushed_.size(), 2u);
  EXPECT_EQ(pushed_[1].serial, 2);
  EXPECT_EQ(pushed_[1].tab_id, 42);  // from the active tab callback
  EXPECT_EQ(reasons_, std::vector<int>{kToastReplaced});
  EXPECT_FALSE(toasts_.IsCurrent(first));
  EXPECT_TRUE(toasts_.IsCurrent(second));
  EXPECT_FALSE(toasts_.IsCurrent(0));
}

TEST_F(ShellToastsTest, DurationsByActionAndHold) {
  // An action text without an action: no button, 3 s.
  ShellToastRequest no_action = Request(u"x");
  no_action.action_text = u"Undo";
  toasts_.Show(std::move(no_action));
  EXPECT_TRUE(pushed_.back().action_text.empty());
  // 2999 ms leaves the toast up and one more makes 3000 ms, the plain duration.
  env_.FastForwardBy(base::Milliseconds(2999));
  EXPECT_EQ(toasts_.current().serial, 1);
  env_.FastForwardBy(base::Milliseconds(1));
  EXPECT_EQ(toasts_.current().serial, 0);
  EXPECT_EQ(pushed_.back().serial, 0);
  EXPECT_EQ(reasons_.back(), kToastTimedOut);

  // With an action: 6 s.
  toasts_.Show(ActionRequest(u"y"));
  EXPECT_EQ(pushed_.back().action_text, u"Undo");
  env_.FastForwardBy(base::Milliseconds(5999));
  EXPECT_TRUE(toasts_.IsCurrent(2));
  env_.FastForwardBy(base::Milliseconds(1));
  EXPECT_FALSE(toasts_.IsCurrent(2));

  // Held (keyboard or VoiceOver user): never times out; Escape dismisses.
  hold_ = true;
  const int held = toasts_.Show(ActionRequest(u"z"));
  EXPECT_TRUE(toasts_.held());
  env_.FastForwardBy(base::Minutes(5));
  EXPECT_TRUE(toasts_.IsCurrent(held));
  EXPECT_TRUE(toasts_.DismissHeld());
  EXPECT_EQ(reasons_.back(), kToastHeldDismissed);
  // The held toast is already gone, so there is nothing left to dismiss.
  EXPECT_FALSE(toasts_.DismissHeld());
  EXPECT_EQ(actions_, 0);

  // Held users still lose a plain toast after 3 s, and an explicit duration
  // wins over holding.
  toasts_.Show(Request(u"plain"));
  // hold_ is still true here; the toast is not held because it has no action.
  EXPECT_FALSE(toasts_.held());
  env_.FastForwardBy(base::Seconds(3));
  EXPECT_EQ(toasts_.current().serial, 0);
  ShellToastRequest timed = ActionRequest(u"timed");
  timed.duration = base::Seconds(1);
  toasts_.Show(std::move(timed));
  EXPECT_FALSE(toasts_.held());
  env_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(toasts_.current().serial, 0);
}

// The 3 s run out under the pointer, so the toast stays and each leave starts a fresh second. The
// first wait is cut off at 500 ms, and the second runs its full 999 + 1 ms.
TEST_F(ShellToastsTest, HoverKeepsAnExpiredToastUntilOneSecondAfterLeaving) {
  const int serial = toasts_.Show(Request(u"hover"));
  toasts_.SetHovered(serial, true);
  env_.FastForwardBy(base::Seconds(10));
  EXPECT_TRUE(toasts_.IsCurrent(serial));
  toasts_.SetHovered(serial, false);
  env_.FastForwardBy(base::Milliseconds(500));
  // Back within the second: it stays again until the pointer leaves.
  toasts_.SetHovered(serial, true);
  env_.FastForwardBy(base::Seconds(10));
  EXPECT_TRUE(toasts_.IsCurrent(serial));
  toasts_.SetHovered(serial, false);
  env_.FastForwardBy(base::Milliseconds(999));
  EXPECT_TRUE(toasts_.IsCurrent(serial));
  env_.FastForwardBy(base::Milliseconds(1));
  EXPECT_FALSE(toasts_.IsCurrent(serial));
  // One reason only: the time that ran out under the pointer was not reported as a dismissal of
  // its own.
  EXPECT_EQ(reasons_, std::vector<int>{kToastTimedOut});
  // Hover reports for a stale serial are ignored.
  toasts_.SetHovered(serial, true);
}

TEST_F(ShellToastsTest, ActionRunsOnceAfterTheToastIsHidden) {
  const int serial = toasts_.Show(ActionRequest(u"act"));
  // A serial that is not the shown one must not run the action of the toast on screen.
  toasts_.RunActionFor(serial + 1);
  EXPECT_EQ(actions_, 0);
  EXPECT_TRUE(toasts_.RunAction());
  EXPECT_EQ(actions_, 1);
  EXPECT_EQ(reasons_, std::vector<int>{kToastActionRun});
  EXPECT_EQ(pushed_.back().serial, 0);
  EXPECT_FALSE(toasts_.RunAction());
  toasts_.RunActionFor(serial);
  EXPECT_EQ(actions_, 1);
}

TEST_F(ShellToastsTest, CloseOnlyTheShownSerial) {
  const int first = toasts_.Show(Request(u"a"));
  const int second = toasts_.Show(Request(u"b"));
  // The first toast was already replaced, so closing it late must leave the second one up.
  toasts_.Close(first);
  EXPECT_TRUE(toasts_.IsCurrent(second));
  toasts_.Close(second);
  EXPECT_EQ(toasts_.current().serial, 0);
  EXPECT_EQ(reasons_, (std::vector<int>{kToastReplaced, kToastClosedByOwner}));
  const size_t pushes = pushed_.size();
  // Closing a toast that is gone pushes no second hiding record and reports no reason.
  toasts_.Close(second);
  EXPECT_EQ(pushed_.size(), pushes);
}

// Without the restart the toast would end 3 s after Show. It is reported shown at 2 s, so it ends
// at 5 s. The repeated report does not run the shown callback again.
TEST_F(ShellToastsTest, RestartOnShowRunsTheFullDurationFromShown) {
  int shown = 0;
  ShellToastRequest request = Request(u"restart");
  request.restart_on_show = true;
  request.shown = base::BindOnce([](int* count) { ++*count; }, &shown);
  const int serial = toasts_.Show(std::move(request));
  env_.FastForwardBy(base::Seconds(2));
  toasts_.OnShown(serial);
  toasts_.OnShown(serial);
  EXPECT_EQ(shown, 1);
  env_.FastForwardBy(base::Milliseconds(2999));
  EXPECT_TRUE(toasts_.IsCurrent(serial));
  env_.FastForwardBy(base::Milliseconds(1));
  EXPECT_FALSE(toasts_.IsCurrent(serial));
}

TEST_F(ShellToastsTest, ReplacedToastsShownCallbackIsDroppedUnrun) {
  int shown = 0;
  ShellToastRequest request = Request(u"first");
  request.shown = base::BindOnce([](int* count) { ++*count; }, &shown);
  const int first = toasts_.Show(std::move(request));
  toasts_.Show(Request(u"second"));
  toasts_.OnShown(first);
  // The second toast has no shown callback; its report must not run the one left over from the
  // first.
  toasts_.OnShown(2);
  EXPECT_EQ(shown, 0);
}

TEST_F(ShellToastsTest, RefreshPushesTheShownRecordAgain) {
  toasts_.Show(Request(u"a"));
  toasts_.Refresh();
  ASSERT_EQ(pushed_.size(), 2u);
  EXPECT_TRUE(ShellToastEquals(pushed_[0], pushed_[1]));
  // Differs from the pushed record by one added segment, so the comparison has to look at the text
  // and not just at the serial.
  ShellToast other = pushed_[0];
  other.text.push_back(Key(u"⌘"));
  EXPECT_FALSE(ShellToastEquals(pushed_[0], other));
}

}  // namespace
}  // namespace halvex
