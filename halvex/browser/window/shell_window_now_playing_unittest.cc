/*
 * Checks what reaches the sidebar bridge as pages start and stop sounding. The fixture opens two
 * tabs in one space, a music page behind and another in front, and flips their audio state by
 * hand. Mock time then drives the window's timer, while the number of sent lists tells a real
 * change from a repeated update. A second test covers a closing window.
 */
#include <string>
#include <vector>

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "url/gurl.h"

namespace halvex {
namespace {

class ShellWindowNowPlayingTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    space_ = library().CreateSpace(u"Work", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, space_);
    window_ = adapter_->GetShellWindow();
    // The implementation class is needed because the tests call OnAudioStateChanged on the page.
    music_ = static_cast<content::WebContentsImpl*>(
        AddTab(adapter_, GURL("https://www.music.test/"), space_));
    shown_ = static_cast<content::WebContentsImpl*>(
        AddTab(adapter_, GURL("https://shown.test/"), space_));
    window_->ActivateBrowser(adapter_, true);
    RunUntilIdle();
  }

  // Counts the lists sent, so an unchanged list that was sent again would show up here even though
  // List() looks the same.
  int Sent() const { return bridges_.sidebar->now_playing_sent(); }
  const std::vector<ShellNowPlaying>& List() const {
    return bridges_.sidebar->now_playing();
  }

  std::string space_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  content::WebContentsImpl* music_ = nullptr;
  content::WebContentsImpl* shown_ = nullptr;
};

TEST_F(ShellWindowNowPlayingTest, PagesOutOfViewAreListedWhileTheyMatter) {
  EXPECT_EQ(0, Sent());
  EXPECT_FALSE(window_->now_playing_timer_running());

  // The page shown in the pane is not listed; the one behind is.
  shown_->OnAudioStateChanged(true);
  music_->OnAudioStateChanged(true);
  window_->ScheduleNowPlaying();
  RunUntilIdle();
  ASSERT_EQ(1u, List().size());
  EXPECT_EQ(ShellWindow::TabIdOf(music_), List()[0].tab_id);
  EXPECT_EQ(u"music.test", List()[0].site);
  EXPECT_TRUE(List()[0].playing);
  EXPECT_EQ(1, Sent());
  EXPECT_TRUE(window_->now_playing_timer_running());

  // A minute of updates that change nothing sends nothing.
  task_environment().FastForwardBy(base::Minutes(1));
  EXPECT_EQ(1, Sent());

  // Paused: still listed, as paused, re-checked less often.
  music_->OnAudioStateChanged(false);
  shown_->OnAudioStateChanged(false);
  // One second is enough for the timer to run again at the delay chosen while the page was
  // playing.
  task_environment().FastForwardBy(base::Seconds(1));
  ASSERT_EQ(1u, List().size());
  EXPECT_FALSE(List()[0].playing);
  EXPECT_EQ(2, Sent());
  task_environment().FastForwardBy(base::Minutes(5));
  EXPECT_EQ(2, Sent());

  // Half an hour of silence: the list empties and the timer stops.
  task_environment().FastForwardBy(base::Minutes(26));
  // With the 1 second and the 5 minutes before it, the page has now been silent for 31 minutes,
  // just past the half hour.
  EXPECT_TRUE(List().empty());
  EXPECT_EQ(3, Sent());
  EXPECT_FALSE(window_->now_playing_timer_running());
  task_environment().FastForwardBy(base::Hours(1));
  EXPECT_EQ(3, Sent());
}

TEST_F(ShellWindowNowPlayingTest, AClosingWindowOnlyStopsItsTimer) {
  music_->OnAudioStateChanged(true);
  window_->UpdateNowPlaying();
  ASSERT_TRUE(window_->now_playing_timer_running());
  window_->SetClosingForTesting(true);
  window_->UpdateNowPlaying();
  EXPECT_FALSE(window_->now_playing_timer_running());
  // The one send came from the update made before the window was marked as closing.
  EXPECT_EQ(1, Sent());
  // Cleared so that the fixture's teardown meets an ordinary window.
  window_->SetClosingForTesting(false);
}

}  // namespace
}  // namespace halvex
