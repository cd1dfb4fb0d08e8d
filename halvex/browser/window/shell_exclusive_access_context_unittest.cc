/*
 * Drives the context through a real adapter in a new shell window and reads the outcome back in
 * three places: the context's own answers, the window's current toast, and the hide reasons
 * collected by HideLog. The fixture opens one tab and shows the window first, since the context
 * belongs to that adapter and the page holds the exclusive access. Time is mocked, so a toast
 * times out when a test moves the clock with FastForward. A toast serial that changes means a new
 * toast, and a serial of 0 means none is up.
 */
#include "halvex/browser/window/shell_exclusive_access_context.h"

#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/scoped_feature_list.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/exclusive_access/fullscreen_controller.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/ui_features.h"
#include "gtest/gtest.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_toasts.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_adapter_harness.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace halvex {
namespace {

using Reason = ExclusiveAccessBubbleHideReason;

// The hide reasons one request's callback was run with.
struct HideLog {
  // The callback keeps a raw pointer to `reasons`, so the log has to outlive it. Every callback
  // handed out below is run or dropped before its test body ends; a new test that leaves one
  // stored would have it write into a dead local during teardown.
  ExclusiveAccessBubbleHideCallback Callback() {
    return base::BindOnce([](std::vector<Reason>* reasons,
                             Reason reason) { reasons->push_back(reason); },
                          &reasons);
  }
  // An empty vector means the callback has not run. Comparing with a one-element vector therefore
  // checks the reason and the number of runs together.
  std::vector<Reason> reasons;
};

// A string that is no valid URL, or one with a data: scheme, does not fail here:
// url::Origin::Create turns it into an opaque origin, which the last test relies on.
ExclusiveAccessBubbleParams Params(ExclusiveAccessBubbleType type,
                                   const char* origin = "https://a.example",
                                   bool has_download = false,
                                   bool force = false) {
  ExclusiveAccessBubbleParams params;
  params.origin = url::Origin::Create(GURL(origin));
  params.type = type;
  params.has_download = has_download;
  params.force_update = force;
  return params;
}

class ShellExclusiveAccessContextTest : public ShellAdapterTest {
 protected:
  // The tab is added before Show(), and RunUntilIdle() lets the work posted by both finish before
  // the context is fetched. The fatal assertion keeps a test body from running with a null
  // context.
  void SetUp() override {
    ShellAdapterTest::SetUp();
    adapter_ = CreateAdapterInNewWindow();
    window_ = adapter_->GetShellWindow();
    page_ = env_->AddTab(adapter_->browser(), GURL("https://a.example/"));
    adapter_->Show();
    env_->task_environment().RunUntilIdle();
    context_ = adapter_->exclusive_access_context();
    ASSERT_TRUE(context_);
    fullscreen_ = adapter_->browser()->fullscreen_controller();
  }

  void FastForward(base::TimeDelta delta) {
    env_->task_environment().FastForwardBy(delta);
  }

  const ShellToast& Toast() { return window_->toasts().current(); }

  // All five are borrowed. After CloseAlone(adapter_) the context is gone, so the one test that
  // calls it goes on to read its log and window_ alone.
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  content::WebContents* page_ = nullptr;
  ShellExclusiveAccessContext* context_ = nullptr;
  FullscreenController* fullscreen_ = nullptr;
};

TEST_F(ShellExclusiveAccessContextTest, RegisteredOnTheBrowserAndAnswering) {
  EXPECT_EQ(ShellExclusiveAccessContext::FromBrowser(adapter_->browser()),
            context_);
  EXPECT_EQ(adapter_->GetExclusiveAccessContext(), context_);
  EXPECT_EQ(context_->GetProfile(), adapter_->browser()->profile());
  EXPECT_EQ(context_->GetWebContentsForExclusiveAccess(), page_);
  EXPECT_TRUE(context_->CanUserEnterFullscreen());
  EXPECT_TRUE(context_->CanUserExitFullscreen());
  EXPECT_FALSE(context_->IsExclusiveAccessBubbleDisplayed());
}

TEST_F(ShellExclusiveAccessContextTest, FullScreenOnTheWindowsOwnDisplay) {
  views::Widget* widget = window_->widget();
  // The steps share one window and build on each other: each starts in the state the one before
  // left, so they can't be reordered freely. "Enter again" needs the full screen of the first
  // step, and "leaving" needs the one that the forced step kept.
  struct Step {
    const char* name;
    bool enter;
    int64_t display_id;
    bool forced;
    bool fullscreen_after;
  } steps[] = {
      {"enter on another display goes full screen here", true, 7, false, true},
      {"enter again without a display does nothing", true, -1, false, true},
      {"a forced full screen is not left", false, 0, true, true},
      {"leaving", false, 0, false, false},
      {"leaving again does nothing", false, 0, false, false},
      {"enter without a display", true, -1, false, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Set before each call, so the force of the third step is lifted again for the fourth, where
    // the very same ExitFullscreen() call now succeeds.
    fullscreen_->SetFullscreenForced(step.forced);
    if (step.enter) {
      context_->EnterFullscreen(GURL("https://a.example/"),
                                EXCLUSIVE_ACCESS_BUBBLE_TYPE_NONE,
                                step.display_id);
    } else {
      context_->ExitFullscreen();
    }
    // The widget and the context are checked separately, so a context that tracked its own flag
    // and drifted from the widget would be caught.
    EXPECT_EQ(widget->IsFullscreen(), step.fullscreen_after);
    EXPECT_EQ(context_->IsFullscreen(), step.fullscreen_after);
  }
  fullscreen_->SetFullscreenForced(false);
}

TEST_F(ShellExclusiveAccessContextTest, ExitToastTimesOutOnceUnderMockTime) {
  HideLog first;
  context_->UpdateExclusiveAccessBubble(
      Params(EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_EXIT_INSTRUCTION),
      first.Callback());
  ASSERT_TRUE(context_->IsExclusiveAccessBubbleDisplayed());
  EXPECT_EQ(Toast().icon, 6);
  EXPECT_TRUE(Toast().dark);
  EXPECT_EQ(Toast().text, SplitToastText(u"Press |Esc| to exit full screen"));

  // The same request while on screen changes nothing; its callback is
  // dropped unrun.
  const int32_t serial = Toast().serial;
  HideLog dropped;
  context_->UpdateExclusiveAccessBubble(
      Params(EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_EXIT_INSTRUCTION),
      dropped.Callback());
  // An equal serial proves that the toast was neither replaced nor restarted, so the timeout below
  // still counts from the first request.
  EXPECT_EQ(Toast().serial, serial);

  // kToastDuration is 3800 ms: at 3700 ms the toast has 100 ms left, and the next 200 ms bring the
  // clock to 3900 ms, 100 ms past its end.
  FastForward(base::Milliseconds(3700));
  EXPECT_TRUE(context_->IsExclusiveAccessBubbleDisplayed());
  FastForward(base::Milliseconds(200));
  EXPECT_FALSE(context_->IsExclusiveAccessBubbleDisplayed());
  EXPECT_EQ(first.reasons, std::vector<Reason>{Reason::kTimeout});
  EXPECT_TRUE(dropped.reasons.empty());
  // The instruction is still in force, only its toast went.
  EXPECT_EQ(context_->type(),
            EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_EXIT_INSTRUCTION);
  // Waits well past another full toast duration to show that the reason is not logged a second
  // time.
  FastForward(base::Seconds(10));
  EXPECT_EQ(first.reasons, std::vector<Reason>{Reason::kTimeout});
}

TEST_F(ShellExclusiveAccessContextTest, EachCallbackRunsExactlyOnce) {
  HideLog first;
  context_->UpdateExclusiveAccessBubble(
      Params(EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_EXIT_INSTRUCTION),
      first.Callback());
  const int32_t first_serial = Toast().serial;

  // A forced update shows the toast again; the replaced callback hears it.
  HideLog forced;
  // Apart from the force flag this is the request already on screen, which without the flag would
  // be dropped, as the timeout test shows.
  context_->UpdateExclusiveAccessBubble(
      Params(EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_EXIT_INSTRUCTION,
             "https://a.example", false, /*force=*/true),
      forced.Callback());
  EXPECT_NE(Toast().serial, first_serial);
  EXPECT_EQ(first.reasons, std::vector<Reason>{Reason::kInterrupted});

  // Hiding: the hiding request's own callback at once, the stored one as
  // interrupted, the toast gone.
  HideLog hiding;
  context_->UpdateExclusiveAccessBubble(
      Params(EXCLUSIVE_ACCESS_BUBBLE_TYPE_NONE), hiding.Callback());
  // A request that hides has nothing to show, so its callback is answered within the call and not
  // stored; no clock movement is needed before this check.
  EXPECT_EQ(hiding.reasons, std::vector<Reason>{Reason::kNotShown});
  EXPECT_EQ(forced.reasons, std::vector<Reason>{Reason::kInterrupted});
  EXPECT_EQ(Toast().serial, 0);
  EXPECT_EQ(context_->type(), EXCLUSIVE_ACCESS_BUBBLE_TYPE_NONE);
  // Ten seconds outlast the 3.8 seconds of both toasts. A timeout left over from either would add
  // a third reason, while the total stays at one each.
  FastForward(base::Seconds(10));
  EXPECT_EQ(first.reasons.size() + forced.reasons.size(), 2u);

  // Destroying the context while an instruction is up ends it as
  // interrupted.
  HideLog last;
  context_->UpdateExclusiveAccessBubble(
      Params(EXCLUSIVE_ACCESS_BUBBLE_TYPE_POINTERLOCK_EXIT_INSTRUCTION),
      last.Callback());
  EXPECT_EQ(Toast().icon, 7);
  EXPECT_FALSE(Toast().dark);
  // Destroys the context while `last` is still stored. The window outlives it, which is why the
  // toast can be checked through window_ afterwards.
  CloseAlone(adapter_);
  EXPECT_EQ(last.reasons, std::vector<Reason>{Reason::kInterrupted});
  EXPECT_EQ(window_->toasts().current().serial, 0);
}

TEST_F(ShellExclusiveAccessContextTest, ADownloadDuringFullScreenIsMentioned) {
  context_->UpdateExclusiveAccessBubble(
      Params(EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_EXIT_INSTRUCTION),
      ExclusiveAccessBubbleHideCallback());
  // The platform forces the update that reports a download.
  context_->UpdateExclusiveAccessBubble(
      Params(EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_EXIT_INSTRUCTION,
             "https://a.example", /*has_download=*/true, /*force=*/true),
      ExclusiveAccessBubbleHideCallback());
  EXPECT_TRUE(context_->notify_download());
  EXPECT_EQ(Toast().icon, 5);
  EXPECT_EQ(Toast().text,
            SplitToastText(u"Download started. To see it, press |Esc|"));
  // The download note keeps the full-screen type in force.
  EXPECT_EQ(context_->type(),
            EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_EXIT_INSTRUCTION);
}

TEST_F(ShellExclusiveAccessContextTest, BrowserFullScreenNamesItsShortcut) {
  ui::Accelerator accelerator;
  // Fatal, because the expected text below is built from this accelerator and would say nothing
  // about the shortcut if none were found.
  ASSERT_TRUE(
      adapter_->GetAcceleratorForCommandId(IDC_FULLSCREEN, &accelerator));
  context_->UpdateExclusiveAccessBubble(
      Params(EXCLUSIVE_ACCESS_BUBBLE_TYPE_BROWSER_FULLSCREEN_EXIT_INSTRUCTION),
      ExclusiveAccessBubbleHideCallback());
  EXPECT_EQ(Toast().text,
            SplitToastText(u"Press |" + accelerator.GetShortcutText() +
                           u"| to exit full screen"));
  {
    // The feature is on for this block alone. No new request is made: the text is composed at each
    // GetInstructionText() call, so the change shows there at once.
    base::test::ScopedFeatureList features;
    features.InitAndEnableFeature(
        features::kPressAndHoldEscToExitBrowserFullscreen);
    EXPECT_EQ(context_->GetInstructionText(),
              u"Press |Esc| to exit full screen");
  }
}

TEST_F(ShellExclusiveAccessContextTest, AQuietPageGetsTheToastAgainOnInput) {
  // The page went full screen without a user gesture lately.
  fullscreen_->EnterFullscreenModeForTab(page_);
  context_->UpdateExclusiveAccessBubble(
      Params(EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_EXIT_INSTRUCTION),
      ExclusiveAccessBubbleHideCallback());
  EXPECT_TRUE(context_->show_on_next_input());
  // Four seconds are just over the 3.8 seconds of the toast, so it has timed out, and the toast
  // after the input must be a new one.
  FastForward(base::Seconds(4));
  ASSERT_FALSE(context_->IsExclusiveAccessBubbleDisplayed());
  context_->OnExclusiveAccessUserInput();
  EXPECT_TRUE(context_->IsExclusiveAccessBubbleDisplayed());
  EXPECT_FALSE(context_->show_on_next_input());

  // Continuous use never repeats it; the first input after 15 minutes
  // without any does.
  FastForward(base::Seconds(4));
  // Thirty minutes are twice kSnooze. Each input has to push the end of the snooze another 15
  // minutes out; if the first input alone counted, the toast would be back about halfway through
  // the loop.
  for (int minute = 0; minute < 30; ++minute) {
    FastForward(base::Minutes(1));
    context_->OnExclusiveAccessUserInput();
    EXPECT_FALSE(context_->IsExclusiveAccessBubbleDisplayed()) << minute;
  }
  // One minute more than kSnooze since the last input of the loop, so the snooze has run out when
  // the next input arrives.
  FastForward(base::Minutes(16));
  context_->OnExclusiveAccessUserInput();
  EXPECT_TRUE(context_->IsExclusiveAccessBubbleDisplayed());

  // A page the user just used is not asked again.
  context_->UpdateExclusiveAccessBubble(
      Params(EXCLUSIVE_ACCESS_BUBBLE_TYPE_NONE),
      ExclusiveAccessBubbleHideCallback());
  // Recorded before the request, since whether the page lacked recent input is decided when the
  // instruction is put up.
  fullscreen_->RecordUserInteraction();
  context_->UpdateExclusiveAccessBubble(
      Params(EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_EXIT_INSTRUCTION),
      ExclusiveAccessBubbleHideCallback());
  EXPECT_FALSE(context_->show_on_next_input());
  // Input while nothing is in force does nothing.
  context_->UpdateExclusiveAccessBubble(
      Params(EXCLUSIVE_ACCESS_BUBBLE_TYPE_NONE),
      ExclusiveAccessBubbleHideCallback());
  // Twenty minutes exceed the snooze, so with an instruction in force this input would bring a
  // toast. The serial of 0 shows that the hidden state wins.
  FastForward(base::Minutes(20));
  context_->OnExclusiveAccessUserInput();
  EXPECT_EQ(Toast().serial, 0);
}

TEST_F(ShellExclusiveAccessContextTest, EmptyAndInvalidOriginsAreNotNamed) {
  // All three strings end up as opaque origins, so the text must leave the origin out instead of
  // showing an empty or made-up name.
  for (const char* origin : {"", "not a url", "data:text/plain,x"}) {
    SCOPED_TRACE(origin);
    context_->UpdateExclusiveAccessBubble(
        Params(EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_EXIT_INSTRUCTION,
               origin),
        ExclusiveAccessBubbleHideCallback());
    EXPECT_TRUE(context_->IsExclusiveAccessBubbleDisplayed());
    EXPECT_EQ(context_->GetInstructionText(),
              u"Press |Esc| to exit full screen");
    // Hides the instruction between rounds, so that each origin starts with none in force and has
    // to put up its own toast.
    context_->UpdateExclusiveAccessBubble(
        Params(EXCLUSIVE_ACCESS_BUBBLE_TYPE_NONE),
        ExclusiveAccessBubbleHideCallback());
  }
  // A download note alone is shown too; an unknown type is not named.
  context_->UpdateExclusiveAccessBubble(
      Params(EXCLUSIVE_ACCESS_BUBBLE_TYPE_NONE, "", /*has_download=*/true),
      ExclusiveAccessBubbleHideCallback());
  EXPECT_EQ(Toast().icon, 5);
  // Asks the platform's text function directly, with a value outside the enum, and expects an
  // empty string.
  EXPECT_EQ(exclusive_access_bubble::GetInstructionTextForType(
                static_cast<ExclusiveAccessBubbleType>(99), u"Esc",
                url::Origin(), false, false),
            u"");
}

}  // namespace
}  // namespace halvex
