/*
 * Drives a window into, out of and through clearing of the private space, on the fixture's
 * simulated clock, so that limits of 1, 4 and 5 seconds are checked to the millisecond. The usual
 * path is: enter, click the clear button twice, let time pass until the private profile is
 * destroyed, then look at what the window shows. A clearing is process-wide and not tied to one
 * window, so it has to run out before the next test begins. Fake bridges record what the window
 * asks the sidebar and page overlay to show, and tests answer those questions by calling the
 * window directly.
 */
#include <memory>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/time/time.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/picture_in_picture/picture_in_picture_window_manager.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/profiles/profile_observer.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/content_settings/core/browser/website_settings_info.h"
#include "components/content_settings/core/browser/website_settings_registry.h"
#include "components/prefs/pref_service.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_private_space.h"
#include "halvex/browser/window/shell_window_placement.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Tells whether a profile was destroyed, and when.
class ProfileGoneWatcher : public ProfileObserver {
 public:
  // The profile must still be alive here, so tests create the watcher before the click or close
  // that lets the profile go.
  explicit ProfileGoneWatcher(Profile* profile) {
    observation_.Observe(profile);
  }
  bool gone() const { return gone_; }

 private:
  // The observation ends here because the profile is about to disappear, and the scoped
  // observation would otherwise unregister from a destroyed object later. The flag outlives the
  // profile, so a test can ask gone() without touching the profile pointer again.
  void OnProfileWillBeDestroyed(Profile*) override {
    gone_ = true;
    observation_.Reset();
  }

  bool gone_ = false;
  base::ScopedObservation<Profile, ProfileObserver> observation_{this};
};

// Fixture with one loaded profile and two spaces on it. Profile pointers such as base_ are
// borrowed from the profile manager, which TearDown removes as its last step.
class ShellWindowPrivateTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    process_->SetProfileManager(
        std::make_unique<ProfileManager>(temp_.GetPath()));
    base_ = process_->profile_manager()->GetProfile(
        temp_.GetPath().Append("Profile 1"));
    // Work is created before Play and so is the first space, which matters twice: its profile
    // decides which private profile is used, and LeavePrivateSpace falls back to the first space
    // when the last one shown no longer exists.
    work_ = library().CreateSpace(u"Work", "Profile 1", "", "");
    play_ = library().CreateSpace(u"Play", "Profile 1", "", "");
  }

  // The order matters. A running clearing ends first, then picture-in-picture and the windows go,
  // then posted deletions run, and only after that do the base fixture and the profile manager go
  // away, so nothing closes against a profile that no longer exists.
  void TearDown() override {
    // No clearing outlives its test.
    task_environment().FastForwardBy(ShellPrivateSpace::kResetLimit);
    ASSERT_FALSE(ShellPrivateSpace::IsResetting());
    PictureInPictureWindowManager::GetInstance()->ExitPictureInPicture();
    // The locale is set for the whole process, and a test that loops over locales can end on
    // zh-CN, so English is put back for the next test.
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    for (base::WeakPtr<ShellWindow>& window : own_windows_) {
      // A window that owns itself can be deleted once its last browser is gone, so the weak
      // pointer is tested again before each look at the list.
      while (window && !window->browser_windows().empty()) {
        CloseAlone(window->browser_windows().back());
      }
    }
    RunUntilIdle();
    ShellWindowTestBase::TearDown();
    process_->SetProfileManager(nullptr);
  }

  // A window of a regular browser in front.
  ShellWindow* OpenWindow() {
    // With no window passed in, the adapter gets one of its own, which is why calling this twice
    // in a test gives two separate windows.
    ShellBrowserWindow* adapter = CreateAdapter(nullptr, work_, base_);
    ShellWindow* window = adapter->GetShellWindow();
    window->ActivateBrowser(adapter, true);
    return window;
  }

  // A window that owns itself, as the running browser's windows do.
  base::WeakPtr<ShellWindow> OpenSelfOwnedWindow() {
    // The factory also serves browsers created later. EnterPrivateSpace names its own window as
    // the pending target, so placement.window is set and the private browser joins that window;
    // only a browser without a target gets a new self-owned window.
    SetShellBrowserWindowFactoryForTesting(base::BindRepeating(
        [](std::unique_ptr<Browser>& browser, const ShellPlacement& placement) {
          ShellWindow* window = placement.window;
          if (!window) {
            window =
                ShellWindow::Create(browser.get(), placement.new_window_key,
                                    placement.new_window_kind);
          }
          return new ShellBrowserWindow(std::move(browser), window,
                                        placement.space_id);
        }));
    ShellBrowserWindow* adapter = CreateAdapter(nullptr, work_, base_);
    // The window decides by itself when it is deleted, so callers get a weak pointer and can test
    // whether it is still there.
    base::WeakPtr<ShellWindow> window = adapter->GetShellWindow()->GetWeakPtr();
    window->ActivateBrowser(adapter, true);
    own_windows_.push_back(window);
    return window;
  }

  // Clicks the clear button twice and lets the profile go.
  void ClearPrivateSpace(ShellWindow* window) {
    // The first click arms the button and the second starts the clearing. This needs a window in
    // private mode without unfinished downloads; otherwise the clicks return early or lead to the
    // downloads question, and the assertion below fails. The one second afterwards is the time the
    // profile takes to be destroyed when nothing holds it.
    window->OnPrivateResetClicked();
    window->OnPrivateResetClicked();
    ASSERT_TRUE(ShellPrivateSpace::IsResetting());
    task_environment().FastForwardBy(base::Seconds(1));
  }

  Profile* PrivateProfile() {
    // Looking must not create the profile, or the check itself would bring back what a clearing
    // has just removed. Only the private side of Profile 1 is found here; tests that move the
    // first space to another profile read the profile from the private browser instead.
    return base_->GetPrimaryOTRProfile(/*create_if_needed=*/false);
  }

  int Logged(const std::string& entry) {
    int count = 0;
    for (const std::string& line : log_.entries()) {
      // Adds 1 for each log line that equals the entry in full. The log keeps growing during a
      // test, so later checks expect the running total, for example 2 after the downloads list was
      // shown a second time.
      count += line == entry;
    }
    return count;
  }

  ScopedTestingBrowserProcess process_;
  Profile* base_ = nullptr;
  std::string work_;
  std::string play_;
  std::vector<base::WeakPtr<ShellWindow>> own_windows_;
};

// Leaving goes to the space the window remembers as its last one, here Work. Once Work is removed
// from the library, that lookup fails and the first remaining space, Play, is taken.
TEST_F(ShellWindowPrivateTest,
       EnteringMakesOnePrivateBrowserAndLeavingGoesBack) {
  ShellWindow* window = OpenWindow();
  window->EnterPrivateSpace();
  ShellBrowserWindow* secret = window->FindPrivateBrowser();
  ASSERT_TRUE(secret);
  EXPECT_EQ(PrivateProfile(), secret->browser()->profile());
  EXPECT_EQ(secret, window->active_browser_window());
  EXPECT_TRUE(window->IsPrivateMode());
  EXPECT_TRUE(IsShellEmptyTab(
      secret->browser()->tab_strip_model()->GetActiveWebContents()));

  // Entering again shows the same browser.
  window->LeavePrivateSpace();
  EXPECT_FALSE(window->IsPrivateMode());
  EXPECT_EQ(work_, window->GetActiveSpaceId());
  window->EnterPrivateSpace();
  EXPECT_EQ(secret, window->FindPrivateBrowser());
  // One regular and one private browser: the second entry activated the existing private browser
  // instead of creating another.
  EXPECT_EQ(2u, window->browser_windows().size());

  // Without the last regular space the window goes to the first one.
  library().RemoveSpace(work_);
  window->LeavePrivateSpace();
  EXPECT_EQ(play_, window->GetActiveSpaceId());
}

TEST_F(ShellWindowPrivateTest,
       ThePrivateProfileIsBasedOnTheFirstSpacesProfile) {
  // Loading the profile up front is what sets the "Profile 2" case apart from "Profile 9", which
  // is named by the space but never loaded.
  Profile* other = process_->profile_manager()->GetProfile(
      temp_.GetPath().Append("Profile 2"));
  Profile* fallback = process_->profile_manager()->GetProfile(
      ProfileManager::GetDefaultProfileDir(temp_.GetPath()));
  struct Case {
    const char* first_space_profile;
    Profile* base;
  } cases[] = {
      {"Profile 1", base_},
      {"Profile 2", other},
      // Not loaded, or none named: the last-used profile.
      {"Profile 9", fallback},
      {"", fallback},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_space_profile);
    // Only Work changes from case to case. Play stays on Profile 1, so a result based on Profile 2
    // or on the fallback cannot have come from the second space.
    library().SetSpaceProfile(work_, c.first_space_profile);
    Profile* chosen = ShellPrivateSpace::GetPrivateProfile();
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->IsOffTheRecord());
    EXPECT_EQ(c.base, chosen->GetOriginalProfile());
  }
}

// Checks both sides of the 4 s limit. Letting the full 4 s pass disarms the button, while a second
// click 3999 ms after the first, 1 ms before the timer would fire, still starts the clearing.
TEST_F(ShellWindowPrivateTest,
       TheClearButtonClearsOnASecondClickWithinFourSeconds) {
  ShellWindow* window = OpenWindow();
  window->EnterPrivateSpace();
  window->OnPrivateResetClicked();
  EXPECT_TRUE(window->BuildPrivateMode().confirming);
  // Four seconds later the button is back to its first label.
  task_environment().FastForwardBy(base::Seconds(4));
  EXPECT_FALSE(window->BuildPrivateMode().confirming);
  EXPECT_FALSE(ShellPrivateSpace::IsResetting());

  // A private page that would ask before it unloads is not asked.
  static_cast<content::WebContentsImpl*>(AddTab(window->FindPrivateBrowser(),
                                                GURL("https://asks.test/"),
                                                ShellWindow::kPrivateSpaceId))
      ->SetHasBeforeUnloadHandler(true);
  window->OnPrivateResetClicked();
  task_environment().FastForwardBy(base::Milliseconds(3999));
  Profile* cleared = PrivateProfile();
  // Created before the second click, since that click closes the private browser and the profile
  // may go from then on.
  ProfileGoneWatcher watcher(cleared);
  window->OnPrivateResetClicked();
  EXPECT_TRUE(ShellPrivateSpace::IsResetting());
  // The browser is already gone when the click returns, although the profile lives on for another
  // second.
  EXPECT_FALSE(window->FindPrivateBrowser());
  EXPECT_FALSE(window->BuildPrivateMode().confirming);
  // The window still counts as private; clicks and entering wait.
  EXPECT_TRUE(window->IsPrivateMode());
  // While the clearing runs, a click returns before it can arm the button, and entering only notes
  // that the window is to be private afterwards. Without these early returns a new private browser
  // could hold on to the profile being cleared.
  window->OnPrivateResetClicked();
  window->EnterPrivateSpace();
  EXPECT_FALSE(window->BuildPrivateMode().confirming);
  EXPECT_FALSE(window->FindPrivateBrowser());
  // No private profile is handed out during a clearing, so other callers cannot open a browser on
  // the old one either.
  EXPECT_EQ(nullptr, ShellPrivateSpace::GetPrivateProfile());

  // The platform destroys the profile a second later; one task after that
  // the window is back in a fresh private space.
  task_environment().FastForwardBy(base::Milliseconds(999));
  EXPECT_TRUE(ShellPrivateSpace::IsResetting());
  task_environment().FastForwardBy(base::Milliseconds(1));
  EXPECT_TRUE(watcher.gone());
  EXPECT_FALSE(ShellPrivateSpace::IsResetting());
  ShellBrowserWindow* fresh = window->FindPrivateBrowser();
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh, window->active_browser_window());
  EXPECT_TRUE(window->IsPrivateMode());
}

// A profile still in use is not destroyed, so the clearing cannot end by itself and runs to its
// limit: still running at 4999 ms, over at 5000 ms. The window then gets its private browser back
// instead of waiting forever.
TEST_F(ShellWindowPrivateTest,
       ClearingEndsAfterFiveSecondsWhenTheProfileStays) {
  ShellWindow* window = OpenWindow();
  window->EnterPrivateSpace();
  Profile* cleared = PrivateProfile();
  window->OnPrivateResetClicked();
  window->OnPrivateResetClicked();
  // A private browser the platform opens meanwhile keeps the profile.
  CreateAdapter(nullptr, ShellWindow::kPrivateSpaceId, cleared);
  task_environment().FastForwardBy(base::Milliseconds(4999));
  EXPECT_TRUE(ShellPrivateSpace::IsResetting());
  EXPECT_FALSE(window->FindPrivateBrowser());
  task_environment().FastForwardBy(base::Milliseconds(1));
  EXPECT_FALSE(ShellPrivateSpace::IsResetting());
  EXPECT_TRUE(window->FindPrivateBrowser());
  EXPECT_TRUE(window->IsPrivateMode());
}

// Changing the first space's profile affects only private browsers opened later, so the two
// windows hold private profiles of different bases. One clearing covers both, and it is not over
// when just one of them has gone.
TEST_F(ShellWindowPrivateTest, ClearingWaitsForEveryPrivateProfileShown) {
  ShellWindow* first = OpenWindow();
  first->EnterPrivateSpace();
  Profile* one = first->FindPrivateBrowser()->browser()->profile();
  // The first space moves to another profile: the next private browser is
  // of that profile's private side.
  process_->profile_manager()->GetProfile(temp_.GetPath().Append("Profile 2"));
  library().SetSpaceProfile(work_, "Profile 2");
  ShellWindow* second = OpenWindow();
  second->EnterPrivateSpace();
  Profile* two = second->FindPrivateBrowser()->browser()->profile();
  ASSERT_NE(one, two);
  ProfileGoneWatcher one_gone(one);
  ProfileGoneWatcher two_gone(two);

  first->OnPrivateResetClicked();
  first->OnPrivateResetClicked();
  EXPECT_FALSE(first->FindPrivateBrowser());
  EXPECT_FALSE(second->FindPrivateBrowser());
  // A browser of the first profile opened meanwhile keeps it: the clearing
  // waits for it until its limit.
  CreateAdapter(nullptr, ShellWindow::kPrivateSpaceId, one);
  task_environment().FastForwardBy(base::Seconds(1));
  EXPECT_FALSE(one_gone.gone());
  EXPECT_TRUE(two_gone.gone());
  EXPECT_TRUE(ShellPrivateSpace::IsResetting());
  // One second has already passed, so these four complete the limit of five and end the clearing
  // although the first profile is still held.
  task_environment().FastForwardBy(base::Seconds(4));
  EXPECT_FALSE(ShellPrivateSpace::IsResetting());
  EXPECT_TRUE(first->FindPrivateBrowser());
  EXPECT_TRUE(second->FindPrivateBrowser());
}

TEST_F(ShellWindowPrivateTest,
       ClearingReachesEveryWindowPopupAndPictureInPicture) {
  ShellWindow* front = OpenWindow();
  front->EnterPrivateSpace();
  // This window enters and leaves again, so it shows Work but still has a private browser in the
  // background. The clearing must close that browser too, yet must not pull the window back into
  // the private space.
  ShellWindow* behind = OpenWindow();
  behind->EnterPrivateSpace();
  behind->LeavePrivateSpace();
  ASSERT_TRUE(behind->FindPrivateBrowser());
  Profile* cleared = PrivateProfile();
  ProfileGoneWatcher watcher(cleared);
  // The popup lives in a window of its own and uses the same profile. If it stayed open, it would
  // keep the profile alive and the watcher would not report it gone after one second.
  Browser* popup = Browser::Create(
      Browser::CreateParams(Browser::TYPE_POPUP, cleared, true));
  ASSERT_TRUE(popup);
  ShellWindow* popup_window =
      ShellBrowserWindow::FromBrowser(popup)->GetShellWindow();
  ASSERT_TRUE(popup_window->is_popup());
  content::WebContents* video = front->FindPrivateBrowser()
                                    ->browser()
                                    ->tab_strip_model()
                                    ->GetWebContentsAt(0);
  PictureInPictureWindowManager* pip =
      PictureInPictureWindowManager::GetInstance();
  pip->EnterPictureInPicture(video, nullptr, std::nullopt);

  ClearPrivateSpace(front);
  EXPECT_TRUE(watcher.gone());
  EXPECT_TRUE(popup_window->browser_windows().empty());
  EXPECT_EQ(nullptr, pip->GetWebContents());
  // The window that was private gets a fresh private browser; the other
  // one stays where it was.
  EXPECT_TRUE(front->IsPrivateMode());
  EXPECT_TRUE(front->FindPrivateBrowser());
  // BeginPrivateReset notes for each window whether it is in private mode. It was false here, so
  // EndPrivateReset does not enter the private space again and no private browser is created.
  EXPECT_FALSE(behind->IsPrivateMode());
  EXPECT_FALSE(behind->FindPrivateBrowser());
  EXPECT_EQ(work_, behind->GetActiveSpaceId());

  // A second start while nothing is private does nothing.
  ShellPrivateSpace::Start();
  ShellPrivateSpace::Start();
  EXPECT_TRUE(ShellPrivateSpace::IsResetting());
  // One second after the two calls the clearing is over, just as after a single one.
  task_environment().FastForwardBy(base::Seconds(1));
  EXPECT_FALSE(ShellPrivateSpace::IsResetting());
}

TEST_F(ShellWindowPrivateTest, RunningDownloadsAskFirstAndWaitingShowsThem) {
  ShellWindow* window = OpenWindow();
  window->EnterPrivateSpace();
  content::DownloadManager* downloads =
      content::DownloadManager::GetForBrowserContext(PrivateProfile());
  downloads->StartDownload(GURL("https://files.test/a.zip"));
  // Makes the fake overlay report that the panel is up, so the question stays open until the test
  // answers it. With false, the window takes the answer as "wait" at once.
  bridges_.page_overlay->set_confirm_shown(true);

  window->OnPrivateResetClicked();
  EXPECT_EQ(1, Logged("page_overlay.ConfirmDownloads(1 download is not "
                      "finished)"));
  EXPECT_EQ(u"Cancel Downloads and Clear",
            bridges_.page_overlay->last_confirm().confirm);
  // The downloads question replaces the second click, so the button is not left armed behind the
  // panel.
  EXPECT_FALSE(window->BuildPrivateMode().confirming);
  // "Wait for Downloads": the list shows and nothing is cleared.
  window->OnDownloadsConfirmAnswered(false);
  // A pinned sidebar shows the list itself; otherwise the page overlay does. The sum accepts
  // either place but requires that the list was shown exactly once.
  EXPECT_EQ(1, Logged("sidebar.ShowDownloadsList") +
                   Logged("page_overlay.ShowDownloads"));
  EXPECT_FALSE(ShellPrivateSpace::IsResetting());
  EXPECT_EQ(1, downloads->BlockingShutdownCount());

  // A panel that cannot be shown waits as well.
  bridges_.page_overlay->set_confirm_shown(false);
  window->OnPrivateResetClicked();
  EXPECT_FALSE(ShellPrivateSpace::IsResetting());
  EXPECT_EQ(2, Logged("sidebar.ShowDownloadsList") +
                   Logged("page_overlay.ShowDownloads"));

  // "Cancel Downloads and Clear": the profile goes with its downloads.
  bridges_.page_overlay->set_confirm_shown(true);
  ProfileGoneWatcher watcher(PrivateProfile());
  // A single click is enough to ask, and the answer then starts the clearing directly without
  // another click.
  window->OnPrivateResetClicked();
  window->OnDownloadsConfirmAnswered(true);
  EXPECT_TRUE(ShellPrivateSpace::IsResetting());
  task_environment().FastForwardBy(base::Seconds(1));
  EXPECT_TRUE(watcher.gone());
  EXPECT_TRUE(window->FindPrivateBrowser());
}

// The sidebar question is checked in four situations: outside the private space, answered after
// leaving it, answered while in it, and answered while a download runs. Answers are matched by the
// id of the question, so each one is read from the bridge after asking.
TEST_F(ShellWindowPrivateTest, TheSidebarQuestionClearsOnlyWhileStillPrivate) {
  ShellWindow* window = OpenWindow();
  bridges_.sidebar->set_confirmation_shown(true);
  // Outside the private space nothing is asked.
  window->ConfirmClearPrivateBrowsing();
  EXPECT_TRUE(log_.Matching("sidebar.ShowConfirmation").empty());

  struct Case {
    const char* locale;
    const char16_t* title;
    const char16_t* message;
    const char16_t* accept;
    const char16_t* cancel;
  } cases[] = {
      {"en-US", u"Clear Private Browsing?",
       u"Its pages close, and their data is cleared.", u"Clear", u"Cancel"},
      {"zh-CN", u"清空隐私模式？",
       u"隐私模式里的网页会全部关闭，它们的数据一起清除。", u"清空", u"取消"},
  };
  window->EnterPrivateSpace();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    test::ScopedUiLocale::UseOnCurrentProcess(c.locale);
    window->ConfirmClearPrivateBrowsing();
    const ShellSidebarConfirmation& asked =
        bridges_.sidebar->last_confirmation();
    EXPECT_EQ(c.title, asked.title);
    EXPECT_EQ(c.message, asked.message);
    EXPECT_EQ(c.accept, asked.accept);
    EXPECT_EQ(c.cancel, asked.cancel);
    EXPECT_TRUE(asked.destructive);
    EXPECT_TRUE(asked.cancel_is_default);
    // Declines the question so that the next locale starts without one open. None of these
    // refusals may start a clearing, which is checked after the loop.
    window->OnMenuClosed(asked.id, /*accepted=*/false);
  }
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");
  EXPECT_FALSE(ShellPrivateSpace::IsResetting());

  // "Clear" after leaving the private space does nothing.
  window->ConfirmClearPrivateBrowsing();
  // The id is kept because the answer comes only after the window has left the private space.
  // Private mode is checked again when the answer arrives, not just when the question is asked.
  const int late = bridges_.sidebar->last_confirmation().id;
  window->LeavePrivateSpace();
  window->OnMenuClosed(late, /*accepted=*/true);
  EXPECT_FALSE(ShellPrivateSpace::IsResetting());
  EXPECT_TRUE(window->FindPrivateBrowser());

  // "Clear" in the private space clears at once, as a second click would.
  window->EnterPrivateSpace();
  window->ConfirmClearPrivateBrowsing();
  window->OnMenuClosed(bridges_.sidebar->last_confirmation().id, true);
  EXPECT_TRUE(ShellPrivateSpace::IsResetting());
  task_environment().FastForwardBy(base::Seconds(1));
  EXPECT_FALSE(ShellPrivateSpace::IsResetting());

  // With a running download the answer leads to the downloads question.
  content::DownloadManager::GetForBrowserContext(PrivateProfile())
      ->StartDownload(GURL("https://files.test/b.zip"));
  bridges_.page_overlay->set_confirm_shown(true);
  window->ConfirmClearPrivateBrowsing();
  // Accepting counts as both clicks, but unfinished downloads are looked at before the armed
  // state. With one download running, the answer therefore opens the second question instead of
  // clearing.
  window->OnMenuClosed(bridges_.sidebar->last_confirmation().id, true);
  EXPECT_FALSE(ShellPrivateSpace::IsResetting());
  EXPECT_EQ(1, Logged("page_overlay.ConfirmDownloads(1 download is not "
                      "finished)"));
  window->OnDownloadsConfirmAnswered(false);
}

TEST_F(ShellWindowPrivateTest, AWindowLeftWithoutBrowsersIsDeletedOnce) {
  // No private profile can be had when the clearing ends.
  library().SetSpaceProfile(work_, "Profile 9");
  library().SetSpaceProfile(play_, "Profile 9");
  // Runs the end of a clearing twice: once where the window is left to delete itself, and once
  // where its widget is also closed while that deletion is pending.
  for (bool close_widget : {false, true}) {
    SCOPED_TRACE(close_widget);
    base::WeakPtr<ShellWindow> window = OpenSelfOwnedWindow();
    // Work points to the loaded Profile 1 just long enough to create the private browser. It then
    // goes back to Profile 9, so that EndPrivateReset finds no profile for a fresh one.
    library().SetSpaceProfile(work_, "Profile 1");
    window->EnterPrivateSpace();
    library().SetSpaceProfile(work_, "Profile 9");
    // Its regular browser goes; only the private one is left.
    CloseAlone(window->browser_windows().front());
    ASSERT_EQ(1u, window->browser_windows().size());
    // The steps of a clearing are called by hand, which lets the test look at the window between
    // them, when it has no browsers but must not yet be deleted.
    window->BeginPrivateReset();
    window->ClosePrivateBrowserForReset(window->FindPrivateBrowser());
    // Emptied by the clearing, the window waits for its end.
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->browser_windows().empty());
    // The window was private, so it tries to enter again, gets no profile and has no other browser
    // to show. It is hidden at once and deleted later, which is why it still exists on the next
    // line.
    window->EndPrivateReset();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->widget()->IsVisible());
    // A close of its widget meanwhile does not delete it a second time.
    if (close_widget) {
      window->widget()->Close();
    }
    RunUntilIdle();
    EXPECT_FALSE(window);
    task_environment().FastForwardBy(base::Seconds(1));
  }
}

// The clearing has already closed the private browser of the second window, so closing its regular
// one empties it and it deletes itself. The clearing must then finish without that window and
// still bring the first one back.
TEST_F(ShellWindowPrivateTest, AWindowClosedDuringTheClearingIsLeftOut) {
  ShellWindow* stays = OpenWindow();
  stays->EnterPrivateSpace();
  base::WeakPtr<ShellWindow> goes = OpenSelfOwnedWindow();
  goes->EnterPrivateSpace();
  stays->OnPrivateResetClicked();
  stays->OnPrivateResetClicked();
  ASSERT_TRUE(goes);
  CloseAlone(goes->browser_windows().front());
  RunUntilIdle();
  EXPECT_FALSE(goes);
  task_environment().FastForwardBy(base::Seconds(1));
  EXPECT_FALSE(ShellPrivateSpace::IsResetting());
  EXPECT_TRUE(stays->FindPrivateBrowser());
}

// The texts come from a static function, so no window is needed. Only a count of exactly 1 takes
// the singular title; 0 takes the plural form, as in "0 downloads are not finished".
TEST_F(ShellWindowPrivateTest, TheDownloadsQuestionTexts) {
  struct Case {
    const char* locale;
    int count;
    bool private_downloads;
    const char16_t* title;
    const char16_t* message;
    const char16_t* confirm;
    const char16_t* cancel;
  } cases[] = {
      {"en-US", 1, true, u"1 download is not finished",
       u"They are private downloads. Clearing private mode cancels them.",
       u"Cancel Downloads and Clear", u"Wait for Downloads"},
      {"en-US", 2, false, u"2 downloads are not finished",
       u"Quitting now cancels them.", u"Cancel Downloads and Quit",
       u"Wait for Downloads"},
      {"en-US", 0, true, u"0 downloads are not finished",
       u"They are private downloads. Clearing private mode cancels them.",
       u"Cancel Downloads and Clear", u"Wait for Downloads"},
      {"zh-CN", 1, true, u"有 1 个下载还没完成",
       u"这些是隐私模式的下载，清空隐私模式会取消它们。", u"取消下载并清空",
       u"等待下载完成"},
      {"zh-CN", 12, false, u"有 12 个下载还没完成", u"现在退出会取消这些下载。",
       u"取消下载并退出", u"等待下载完成"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.count));
    test::ScopedUiLocale::UseOnCurrentProcess(c.locale);
    const ShellConfirmRequest request =
        ShellWindow::BuildUnfinishedDownloadsConfirm(c.count,
                                                     c.private_downloads);
    EXPECT_EQ(c.title, request.title);
    EXPECT_EQ(c.message, request.message);
    EXPECT_EQ(c.confirm, request.confirm);
    EXPECT_EQ(c.cancel, request.cancel);
    EXPECT_TRUE(request.merge.empty());
  }
}

TEST_F(ShellWindowPrivateTest,
       ThePrivateProfileTakesThePictureInPictureDefault) {
  // The pref that holds the default for automatic picture-in-picture is looked up in the registry,
  // so the test does not depend on its spelling.
  const std::string& pref =
      content_settings::WebsiteSettingsRegistry::GetInstance()
          ->Get(ContentSettingsType::AUTO_PICTURE_IN_PICTURE)
          ->default_value_pref_name();
  // Two different values in a row show that the second call replaces the first copy. With a copy
  // made only once, the second round would still answer with block.
  for (ContentSetting setting :
       {CONTENT_SETTING_BLOCK, CONTENT_SETTING_ALLOW}) {
    SCOPED_TRACE(setting);
    // Copied again on every call.
    base_->GetPrefs()->SetInteger(pref, setting);
    HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(
        ShellPrivateSpace::GetPrivateProfile());
    // The copied default applies whatever the host, subdomain, port or path for https, and to file
    // pages as well. The http check below still gets "ask" in both rounds.
    for (const char* url : {"https://a.test/", "https://b.a.test:8443/x",
                            "file:///tmp/page.html"}) {
      SCOPED_TRACE(url);
      EXPECT_EQ(setting, map->GetContentSetting(
                             GURL(url), GURL(),
                             ContentSettingsType::AUTO_PICTURE_IN_PICTURE));
    }
    // Other schemes keep the private profile's own answer.
    EXPECT_EQ(
        CONTENT_SETTING_ASK,
        map->GetContentSetting(GURL("http://a.test/"), GURL(),
                               ContentSettingsType::AUTO_PICTURE_IN_PICTURE));
  }
}

// The last private browser closes while downloads may run.
TEST_F(ShellWindowPrivateTest, RunningDownloadsKeepAPrivateProfileAlive) {
  // Each case closes the last private browser. A running download must keep the profile alive
  // until it ends, and a browser opened again in the meantime must keep it after that.
  struct Case {
    const char* name;
    bool downloading;
    bool reopened;
    bool gone_at_end;
  } cases[] = {
      {"no download", false, false, true},
      {"download ends", true, false, true},
      {"private browser opened again", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellWindow* window = OpenWindow();
    window->EnterPrivateSpace();
    Profile* secret = PrivateProfile();
    ProfileGoneWatcher watcher(secret);
    content::DownloadManager* downloads =
        content::DownloadManager::GetForBrowserContext(secret);
    const uint32_t id = downloads->StartDownload(GURL("https://files.test/a"));
    if (!c.downloading) {
      // A cancelled download no longer counts as unfinished, so this case behaves like a profile
      // without downloads.
      downloads->CancelDownload(id);
    }
    CloseAlone(window->FindPrivateBrowser());
    // Three seconds is well over the one second a profile needs to go, so a profile that still
    // exists now is being kept on purpose.
    task_environment().FastForwardBy(base::Seconds(3));
    EXPECT_EQ(!c.downloading, watcher.gone());
    if (c.downloading) {
      EXPECT_TRUE(ShellProfileKeeper::Get()->IsKept(secret));
      if (c.reopened) {
        // The kept profile is used again instead of a second one being made. When the download
        // ends, the keeper lets go, but the open browser now holds the profile, so it is not
        // destroyed.
        window->EnterPrivateSpace();
        EXPECT_EQ(secret, window->FindPrivateBrowser()->browser()->profile());
      }
      downloads->CompleteDownload(id);
      task_environment().FastForwardBy(base::Seconds(1));
      EXPECT_FALSE(ShellProfileKeeper::Get()->IsKept(secret));
    }
    EXPECT_EQ(c.gone_at_end, watcher.gone());
    // Closes the reopened browser as well, and the second that follows lets its profile go, so the
    // next case does not start on a profile left over from this one.
    CloseAllWindows();
    task_environment().FastForwardBy(base::Seconds(1));
  }
}

// Two private profiles are kept at the same time, each by its own download. Ending the first
// download must release only the first profile; the second is ended by cancelling, which has to
// release its profile just as completion does.
TEST_F(ShellWindowPrivateTest, EveryKeptProfileGoesWhenItsOwnDownloadsEnd) {
  Profile* other = process_->profile_manager()->GetProfile(
      temp_.GetPath().Append("Profile 2"));
  std::vector<Profile*> kept;
  std::vector<uint32_t> ids;
  for (const char* name : {"Profile 1", "Profile 2"}) {
    library().SetSpaceProfile(work_, name);
    ShellWindow* window = OpenWindow();
    window->EnterPrivateSpace();
    kept.push_back(window->FindPrivateBrowser()->browser()->profile());
    ids.push_back(content::DownloadManager::GetForBrowserContext(kept.back())
                      ->StartDownload(GURL("https://files.test/b")));
    CloseAlone(window->FindPrivateBrowser());
  }
  ASSERT_EQ(other, kept[1]->GetOriginalProfile());
  ProfileGoneWatcher first(kept[0]);
  ProfileGoneWatcher second(kept[1]);
  EXPECT_TRUE(ShellProfileKeeper::Get()->IsKept(kept[0]));
  EXPECT_TRUE(ShellProfileKeeper::Get()->IsKept(kept[1]));
  content::DownloadManager::GetForBrowserContext(kept[0])->CompleteDownload(
      ids[0]);
  task_environment().FastForwardBy(base::Seconds(1));
  EXPECT_TRUE(first.gone());
  EXPECT_FALSE(second.gone());
  content::DownloadManager::GetForBrowserContext(kept[1])->CancelDownload(
      ids[1]);
  task_environment().FastForwardBy(base::Seconds(1));
  EXPECT_TRUE(second.gone());
}

TEST_F(ShellWindowPrivateTest,
       PagesOfferThePrivateSpaceOnlyWhileNoClearingRuns) {
  ShellWindow* window = OpenWindow();
  ShellBrowserWindow* regular = window->active_browser_window();
  content::WebContents* page = AddTab(regular, GURL("https://a.test/"), work_);
  EXPECT_TRUE(window->ComputePageMenuAvailability(page).open_in_private);
  window->EnterPrivateSpace();
  window->OnPrivateResetClicked();
  window->OnPrivateResetClicked();
  ASSERT_TRUE(ShellPrivateSpace::IsResetting());
  // Leaving first makes sure the menu entry is missing because of the clearing and not because the
  // window is private. It also means the window does not return to the private space when the
  // clearing ends.
  window->LeavePrivateSpace();
  ASSERT_FALSE(window->IsPrivateMode());
  EXPECT_FALSE(window->ComputePageMenuAvailability(page).open_in_private);
  task_environment().FastForwardBy(base::Seconds(1));
  ASSERT_FALSE(ShellPrivateSpace::IsResetting());
  window->LeavePrivateSpace();
  EXPECT_TRUE(window->ComputePageMenuAvailability(page).open_in_private);
}

// Every step a window leaves for later (a posted task, a timer, a question
// waiting for its answer) does nothing once the window is gone.
TEST_F(ShellWindowPrivateTest, PendingStepsDoNothingOnceTheirWindowIsGone) {
  // Each value names one thing the window can leave pending. The switch below brings the window
  // into that state, and the code after it destroys the window before the step can run.
  enum class Step {
    kNowPlayingPosted,
    kClearButtonArmed,
    kDownloadsQuestionWaiting,
    kClearQuestionWaiting,
    kEmptiedByAClearing,
  };
  for (Step step : {Step::kNowPlayingPosted, Step::kClearButtonArmed,
                    Step::kDownloadsQuestionWaiting,
                    Step::kClearQuestionWaiting, Step::kEmptiedByAClearing}) {
    SCOPED_TRACE(static_cast<int>(step));
    ShellWindow* window = OpenWindow();
    if (step != Step::kNowPlayingPosted) {
      window->EnterPrivateSpace();
    }
    switch (step) {
      case Step::kNowPlayingPosted:
        window->ScheduleNowPlaying();
        break;
      case Step::kClearButtonArmed:
        window->OnPrivateResetClicked();
        break;
      case Step::kDownloadsQuestionWaiting:
        content::DownloadManager::GetForBrowserContext(PrivateProfile())
            ->StartDownload(GURL("https://files.test/c"));
        bridges_.page_overlay->set_confirm_shown(true);
        window->OnPrivateResetClicked();
        break;
      case Step::kClearQuestionWaiting:
        bridges_.sidebar->set_confirmation_shown(true);
        window->ConfirmClearPrivateBrowsing();
        break;
      case Step::kEmptiedByAClearing:
        window->BeginPrivateReset();
        window->ClosePrivateBrowserForReset(window->FindPrivateBrowser());
        window->EndPrivateReset();
        break;
    }
    while (!window->browser_windows().empty()) {
      CloseAlone(window->browser_windows().back());
    }
    // The fixture's list is emptied here, which is expected to take the window with it; the last
    // check confirms that no window remains.
    windows_.clear();
    const size_t browsers = BrowserList::GetInstance()->size();
    // Six seconds is longer than both the 4 s wait for a second click and the 5 s limit of a
    // clearing, so a timer that survived its window would have fired by now.
    task_environment().FastForwardBy(base::Seconds(6));
    EXPECT_FALSE(ShellPrivateSpace::IsResetting());
    // An unchanged number of browsers shows that no late step opened a new private browser.
    EXPECT_EQ(browsers, BrowserList::GetInstance()->size());
    EXPECT_TRUE(ShellWindow::GetAllWindows().empty());
  }
}

}  // namespace
}  // namespace halvex
