/*
 * Drives the session service through whole browser runs over one temporary folder. A test opens
 * windows and tabs, lets the mock clock pass the save delay or ends the run, then either parses
 * the file written so far or starts another run and compares the windows it restores. StartRun has
 * to come first in a test, since env_ is null until then. What carries over from one run to the
 * next is the profile folder on disk, so a restored window proves that its commands reached the
 * file.
 */
#include "chrome/browser/sessions/session_service.h"

#include <memory>
#include <optional>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/file_failure_injector.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/sessions/session_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/test_browser_environment.h"
#include "components/sessions/core/command_storage_backend.h"
#include "components/sessions/core/session_service_commands.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

using sessions::SessionWindow;

class SessionServiceTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }

  base::FilePath profile_dir() const {
    return temp_dir_.GetPath().AppendASCII("Default");
  }

  // The old environment is destroyed before the next is built. A plain assignment would construct
  // the new one first, leaving two of them alive over the same folder.
  void StartRun() {
    env_.reset();
    env_ = std::make_unique<TestBrowserEnvironment>(profile_dir());
  }

  // Looks the service up without making one, so a test sees the service that the run itself
  // brought up, or null.
  SessionService* service() {
    return SessionServiceFactory::GetForProfileIfExisting(env_->profile());
  }

  // What the current run has written so far.
  std::vector<std::unique_ptr<SessionWindow>> ReadCurrentSession() {
    // Goes by the file and not by the service's memory, so commands still waiting for the save
    // delay do not show up here.
    sessions::ParsedSessionFile file =
        sessions::CommandStorageBackend::ReadCommandsFromFile(
            profile_dir()
                .AppendASCII(sessions::kSessionsDirectory)
                .AppendASCII(sessions::kCurrentSessionFileName));
    EXPECT_FALSE(file.damaged);
    std::vector<std::unique_ptr<SessionWindow>> windows;
    SessionID active = SessionID::InvalidValue();
    sessions::RestoreSessionFromCommands(file.commands, &windows, &active);
    return windows;
  }

  // The addresses of the restored windows' tabs, window by window.
  static std::vector<std::vector<std::string>> Urls(
      const std::vector<Browser*>& browsers) {
    std::vector<std::vector<std::string>> urls;
    for (Browser* browser : browsers) {
      // The inner list is added before the tabs are counted, so a browser without tabs still
      // yields an empty list and the outer size matches the number of browsers.
      urls.emplace_back();
      TabStripModel* tabs = browser->tab_strip_model();
      for (int i = 0; i < tabs->count(); ++i) {
        urls.back().push_back(
            tabs->GetWebContentsAt(i)->GetVisibleURL().spec());
      }
    }
    return urls;
  }

  // Declared before env_ and so destroyed after it: the environment is gone before the folder it
  // works in is deleted.
  base::ScopedTempDir temp_dir_;
  std::unique_ptr<TestBrowserEnvironment> env_;
};

TEST_F(SessionServiceTest, OnlyRegularProfilesWithAFolderHaveOne) {
  StartRun();
  EXPECT_TRUE(SessionServiceFactory::GetForProfile(env_->profile()));
  // The argument true has the off-the-record profile made if there is none yet, so the refusal
  // below is tested on a real profile and not on null.
  Profile* otr = env_->profile()->GetPrimaryOTRProfile(true);
  EXPECT_EQ(nullptr, SessionServiceFactory::GetForProfile(otr));
}

TEST_F(SessionServiceTest, ChangesAreSavedAfterTheDelay) {
  StartRun();
  Browser* browser = env_->CreateBrowser();
  env_->AddTab(browser, GURL("https://a.test/"));
  // The mock clock moves only when told to, so this step and the one millisecond after it add up
  // to exactly kSaveDelay. The file must be absent after the first step and present after the
  // second.
  env_->task_environment().FastForwardBy(
      sessions::CommandStorageManager::kSaveDelay - base::Milliseconds(1));
  EXPECT_FALSE(base::PathExists(
      service()->command_storage_manager()->current_session_path()));
  env_->task_environment().FastForwardBy(base::Milliseconds(1));
  auto windows = ReadCurrentSession();
  ASSERT_EQ(1u, windows.size());
  ASSERT_EQ(1u, windows[0]->tabs.size());

  // Later changes are appended to the file.
  env_->AddTab(browser, GURL("https://b.test/"));
  browser->tab_strip_model()
      ->GetWebContentsAt(0)
      ->GetController()
      .LoadURLWithParams(content::NavigationController::LoadURLParams(
          GURL("https://a2.test/")));
  env_->task_environment().FastForwardBy(
      sessions::CommandStorageManager::kSaveDelay);
  windows = ReadCurrentSession();
  ASSERT_EQ(1u, windows.size());
  ASSERT_EQ(2u, windows[0]->tabs.size());
  // Tab 0 now holds a.test at entry 0 and a2.test at entry 1, so its current index is 1. The
  // selected tab is also 1, but for another reason: b.test was added later and took the selection.
  const sessions::SessionTab& first = *windows[0]->tabs[0];
  ASSERT_EQ(2u, first.navigations.size());
  EXPECT_EQ(1, first.current_navigation_index);
  EXPECT_EQ(GURL("https://a2.test/"), first.navigations[1].virtual_url());
  EXPECT_EQ(1, windows[0]->selected_tab_index);
}

// A run that quits comes back as it was: windows, tabs, history, titles,
// pinned and selected tabs.
TEST_F(SessionServiceTest, QuitAndRestart) {
  StartRun();
  Browser* first = env_->CreateBrowser();
  content::WebContents* a = env_->AddTab(first, GURL("https://a.test/1"));
  a->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(GURL("https://a.test/2")));
  // The title goes to a.test/2, the current entry at this point. GoBack then turns that entry into
  // forward history at index 1, so the check after the restart also covers entries ahead of the
  // current page.
  a->UpdateTitleForEntry(nullptr, u"A two");
  a->GetController().GoBack();
  env_->AddTab(first, GURL("https://b.test/"));
  // Pinning moves b.test from index 1 to index 0, ahead of the unpinned tab. That is why the
  // restored order is b.test, a.test/1 and the active index is 0.
  first->tab_strip_model()->SetTabPinned(1, true);
  Browser* popup = env_->CreateBrowser(Browser::TYPE_POPUP);
  env_->AddTab(popup, GURL("https://popup.test/"));
  // Activated after the popup was made, so the last check can tell a remembered active window from
  // the one that was merely created last.
  first->window()->Activate();
  env_->Quit();

  StartRun();
  std::vector<Browser*> restored = env_->RestoreLastSession();
  ASSERT_EQ(2u, restored.size());
  EXPECT_EQ(
      (std::vector<std::vector<std::string>>{
          {"https://b.test/", "https://a.test/1"}, {"https://popup.test/"}}),
      Urls(restored));
  Browser* normal = restored[0];
  EXPECT_TRUE(normal->is_type_normal());
  EXPECT_TRUE(restored[1]->is_type_popup());
  EXPECT_TRUE(normal->tab_strip_model()->IsTabPinned(0));
  EXPECT_EQ(0, normal->tab_strip_model()->active_index());
  content::NavigationController& history =
      normal->tab_strip_model()->GetWebContentsAt(1)->GetController();
  // Both entries return although the tab was left on the first one: a count of 2 with the current
  // index at 0 means that the way forward to a.test/2 is kept.
  ASSERT_EQ(2, history.GetEntryCount());
  EXPECT_EQ(0, history.GetLastCommittedEntryIndex());
  EXPECT_EQ(u"A two", history.GetEntryAtIndex(1)->GetTitle());
  // The window that was active is active again.
  EXPECT_TRUE(normal->window()->IsActive());
}

TEST_F(SessionServiceTest, ClosedTabsAndWindowsStayClosed) {
  StartRun();
  Browser* first = env_->CreateBrowser();
  env_->AddTab(first, GURL("https://a.test/"));
  env_->AddTab(first, GURL("https://closed-tab.test/"));
  Browser* second = env_->CreateBrowser();
  env_->AddTab(second, GURL("https://closed-window.test/"));
  first->tab_strip_model()->CloseWebContentsAt(1, TabStripModel::CLOSE_NONE);
  // The first window is still open, so this is an ordinary close and not the held-back close of a
  // last window.
  second->window()->Close();
  env_->task_environment().FastForwardBy(
      sessions::CommandStorageManager::kSaveDelay);
  env_->Quit();

  StartRun();
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"https://a.test/"}}),
            Urls(env_->RestoreLastSession()));
}

// The last window's close is held back: a session that ends that way comes
// back with the window, unless another window opened after it.
TEST_F(SessionServiceTest, LastWindowCloseIsHeldBack) {
  StartRun();
  Browser* browser = env_->CreateBrowser();
  env_->AddTab(browser, GURL("https://last.test/"));
  // Four runs follow one another here. The first closes its only window and quits, the second gets
  // last.test back and quits with it open, the third closes it and opens next.test, and the fourth
  // must find next.test alone.
  browser->window()->Close();
  env_->Quit();
  StartRun();
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"https://last.test/"}}),
            Urls(env_->RestoreLastSession()));
  env_->Quit();

  StartRun();
  std::vector<Browser*> restored = env_->RestoreLastSession();
  ASSERT_EQ(1u, restored.size());
  restored[0]->window()->Close();
  // Opening a window after the close is what makes that close final; without this step last.test
  // would come back once more.
  Browser* next = env_->CreateBrowser();
  env_->AddTab(next, GURL("https://next.test/"));
  env_->Quit();
  StartRun();
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"https://next.test/"}}),
            Urls(env_->RestoreLastSession()));
}

TEST_F(SessionServiceTest, CrashKeepsWhatWasSaved) {
  StartRun();
  Browser* browser = env_->CreateBrowser();
  env_->AddTab(browser, GURL("https://saved.test/"));
  env_->task_environment().FastForwardBy(
      sessions::CommandStorageManager::kSaveDelay);
  // No time passes between adding this tab and the crash, so its commands are still pending and
  // are lost, while those saved by the earlier delay survive.
  env_->AddTab(browser, GURL("https://unsaved.test/"));
  env_->Crash();

  StartRun();
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"https://saved.test/"}}),
            Urls(env_->RestoreLastSession()));
}

// A failed append leaves the file with a partial command at most; the next
// save writes the whole session anew.
TEST_F(SessionServiceTest, FailedWriteIsFollowedByAFullRewrite) {
  StartRun();
  Browser* browser = env_->CreateBrowser();
  env_->AddTab(browser, GURL("https://a.test/"));
  // This first save creates the file, so the next one is an append, the kind of operation the
  // injector makes fail.
  env_->task_environment().FastForwardBy(
      sessions::CommandStorageManager::kSaveDelay);
  {
    // Failures last as long as this block. Once the injector is destroyed, the save that follows
    // can write again.
    base::test::ScopedFileFailureInjector injector;
    injector.FailOperationsMatching(base::FileOperation::kAppend, "Session");
    env_->AddTab(browser, GURL("https://b.test/"));
    env_->task_environment().FastForwardBy(
        sessions::CommandStorageManager::kSaveDelay);
    // Makes sure a failure was really met; otherwise the test could pass without an append having
    // been tried.
    EXPECT_GT(injector.failure_count(), 0);
  }
  // The failed save leaves a full rewrite pending. One more delay carries it out, and the file
  // then holds both tabs, b.test included, although its own append was lost.
  EXPECT_TRUE(service()->command_storage_manager()->pending_reset());
  env_->task_environment().FastForwardBy(
      sessions::CommandStorageManager::kSaveDelay);
  auto windows = ReadCurrentSession();
  ASSERT_EQ(1u, windows.size());
  EXPECT_EQ(2u, windows[0]->tabs.size());
}

TEST_F(SessionServiceTest, BrowsersLeftOutOfTheSession) {
  StartRun();
  // This browser has the default normal type, so the flag alone keeps it out of the session. The
  // app browser below has no flag and is left out for its type.
  Browser::CreateParams omitted(env_->profile(), true);
  omitted.omit_from_session_restore = true;
  Browser* omitted_browser = Browser::Create(omitted);
  env_->AddTab(omitted_browser, GURL("https://omitted.test/"));
  Browser* app = env_->CreateBrowser(Browser::TYPE_APP);
  env_->AddTab(app, GURL("https://app.test/"));
  Browser* normal = env_->CreateBrowser();
  env_->AddTab(normal, GURL("https://normal.test/"));
  EXPECT_FALSE(service()->ShouldTrackBrowser(omitted_browser));
  EXPECT_FALSE(service()->ShouldTrackBrowser(app));
  EXPECT_TRUE(service()->ShouldTrackBrowser(normal));
  env_->Quit();

  // The restart checks that the file agrees with ShouldTrackBrowser: of the three windows, just
  // the normal one comes back.
  StartRun();
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"https://normal.test/"}}),
            Urls(env_->RestoreLastSession()));
}

}  // namespace
