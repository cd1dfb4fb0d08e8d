/*
 * Feeds input, focus and paint events straight into page objects and checks what the watcher keeps
 * and which callbacks it runs. Each test makes its own pages and watchers; the fixture holds the
 * mock clock, the browser context and the two counters that the callbacks raise.
 */
#include "halvex/browser/window/shell_navigation_watcher.h"

#include <limits>
#include <memory>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "third_party/blink/public/common/input/web_mouse_event.h"

namespace halvex {
namespace {

using Button = blink::WebMouseEvent::Button;
using Type = blink::WebInputEvent::Type;

class ShellNavigationWatcherTest : public testing::Test {
 protected:
  std::unique_ptr<content::WebContents> MakePage() {
    return content::WebContents::Create(
        content::WebContents::CreateParams(&context_));
  }
  // The tests need the implementation class because the calls that inject events are made on it.
  static content::WebContentsImpl* Impl(content::WebContents* page) {
    return static_cast<content::WebContentsImpl*>(page);
  }
  static void Press(content::WebContents* page,
                    Button button,
                    gfx::PointF at,
                    Type type = Type::kMouseDown) {
    Impl(page)->DidReceiveInputEvent(blink::WebMouseEvent(type, button, at));
  }

  // With mock time the clock stands still between steps, so a press time can be compared with
  // Now() for exact equality.
  base::test::TaskEnvironment env_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  content::TestBrowserContext context_;
  int focuses_ = 0;
  int paints_ = 0;
};

TEST_F(ShellNavigationWatcherTest, RecordsMousePressesOnly) {
  ShellNavigationWatcher watcher(
      base::BindRepeating([](int* n) { ++*n; }, &focuses_),
      base::RepeatingClosure());
  std::unique_ptr<content::WebContents> page = MakePage();
  watcher.Watch(page.get());
  EXPECT_FALSE(watcher.last_press().has_value());

  // The points cover the rounding: 10.5 and -3.5 go away from zero to 11 and -4, 2.49 goes down to
  // 2, and 3e10 stops at the int limit. A coordinate that is not a number becomes 0 while the
  // other one is still rounded as usual.
  struct Case {
    Button button;
    gfx::PointF at;
    gfx::Point point;
    bool right;
  } cases[] = {
      {Button::kLeft, {10.5f, -3.5f}, {11, -4}, false},
      {Button::kRight, {0.4f, 0.6f}, {0, 1}, true},
      {Button::kMiddle, {-0.5f, 2.49f}, {-1, 2}, false},
      {Button::kLeft,
       {3e10f, -3e10f},
       {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()},
       false},
      {Button::kLeft,
       {std::numeric_limits<float>::quiet_NaN(), 1},
       {0, 1},
       false},
  };
  for (const Case& c : cases) {
    // Moves the clock on so that each press has its own time; a stale time from the case before
    // would fail the comparison.
    env_.FastForwardBy(base::Seconds(1));
    Press(page.get(), c.button, c.at);
    ASSERT_TRUE(watcher.last_press().has_value());
    EXPECT_EQ(watcher.last_press()->point, c.point);
    EXPECT_EQ(watcher.last_press()->right_button, c.right);
    EXPECT_EQ(watcher.last_press()->time, base::Time::Now());
  }
  // Releases, moves and keys leave the press as it was.
  const gfx::Point kept = watcher.last_press()->point;
  // The position differs from the kept one, so a wrongly recorded event would show.
  Press(page.get(), Button::kRight, {99, 99}, Type::kMouseUp);
  Press(page.get(), Button::kNoButton, {99, 99}, Type::kMouseMove);
  Impl(page.get())
      ->DidReceiveInputEvent(blink::WebInputEvent(Type::kRawKeyDown));
  EXPECT_EQ(watcher.last_press()->point, kept);
}

TEST_F(ShellNavigationWatcherTest, WatchingAnotherPageForgetsThePress) {
  ShellNavigationWatcher watcher{base::DoNothing(), base::RepeatingClosure()};
  std::unique_ptr<content::WebContents> first = MakePage();
  std::unique_ptr<content::WebContents> second = MakePage();
  watcher.Watch(first.get());
  Press(first.get(), Button::kLeft, {1, 1});
  // Watching the same page again is no change and must not drop the press.
  watcher.Watch(first.get());
  EXPECT_TRUE(watcher.last_press().has_value());
  watcher.Watch(second.get());
  EXPECT_FALSE(watcher.last_press().has_value());
  Press(first.get(), Button::kLeft, {1, 1});  // no longer watched
  EXPECT_FALSE(watcher.last_press().has_value());
  Press(second.get(), Button::kLeft, {2, 2});
  // Following nothing counts as another page, so the press on the second page is dropped.
  watcher.Watch(nullptr);
  EXPECT_FALSE(watcher.last_press().has_value());
  // A page that goes ends the watch; the press stays until another Watch.
  watcher.Watch(second.get());
  Press(second.get(), Button::kLeft, {2, 2});
  second.reset();
  EXPECT_TRUE(watcher.last_press().has_value());
}

TEST_F(ShellNavigationWatcherTest, FocusEveryTimeAndPaintOnlyWithACallback) {
  ShellNavigationWatcher with_paint(
      base::BindRepeating([](int* n) { ++*n; }, &focuses_),
      base::BindRepeating([](int* n) { ++*n; }, &paints_));
  // Its paint callback is null, so the paint below also checks that a null callback is skipped.
  ShellNavigationWatcher without_paint(
      base::BindRepeating([](int* n) { ++*n; }, &focuses_),
      base::RepeatingClosure());
  std::unique_ptr<content::WebContents> page = MakePage();
  with_paint.Watch(page.get());
  without_paint.Watch(page.get());
  Impl(page.get())->NotifyWebContentsFocused(nullptr);
  Impl(page.get())->NotifyWebContentsFocused(nullptr);
  // Two focus events seen by two watchers make 4; a repeated focus counts again.
  EXPECT_EQ(focuses_, 4);
  Impl(page.get())->DidFirstVisuallyNonEmptyPaint();
  // Both watchers see the paint, but only one has a callback to count it.
  EXPECT_EQ(paints_, 1);
}

}  // namespace
}  // namespace halvex
