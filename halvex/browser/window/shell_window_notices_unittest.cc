/*
 * Drives a shell window's own notices from their sources (the update model, the library, the
 * importer) and checks what window->notices() holds and what a pressed button or link does. The
 * window runs over fake neighbours that write to a log, and a recording update driver writes its
 * calls to calls_. The update model, the importer, the tips, the sync mute and the list of opened
 * items outlive a single test, so the fixtures reset them around each one. A second fixture starts
 * its windows on a library whose sync folder is missing.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/platform_util.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/test/testing_pref_service.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/import/shell_browser_importer.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/update/shell_update.h"
#include "halvex/browser/update/test/recording_update_driver.h"
#include "halvex/browser/window/shell_sync_notices.h"
#include "halvex/browser/window/shell_tips.h"
#include "halvex/browser/window/shell_view_records.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using Ids = std::vector<std::string>;

// Gives each test one main window, in adapter_ and window_. Tests that need the update model call
// RegisterDriver themselves, so the others run without a driver.
class ShellWindowOwnNoticesTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    // An earlier test may have registered a driver on the process's model.
    ShellUpdate::ResetForTesting();
    ShellWindowTestBase::SetUp();
    ShellTips::StartNewRunForTesting();
    // A pref has to be registered before it can be set, and RegisterDriver sets one. Both steps
    // come before the window is made, so the window starts with the local state in place.
    RegisterShellUpdatePrefs(local_state_.registry());
    process_->SetLocalState(&local_state_);
    adapter_ = CreateAdapter(nullptr, std::string());
    window_ = adapter_->GetShellWindow();
    RunUntilIdle();
  }

  // Windows close first, while the state they read still exists. The update model is reset next
  // because its driver holds a pointer to this fixture's calls_.
  void TearDown() override {
    CloseAllWindows();
    ShellUpdate::ResetForTesting();
    // A test that switches the UI language replaces the browser process.
    if (TestingBrowserProcess::GetGlobal()) {
      // local_state_ is declared after process_ and so is destroyed before it; the process must
      // not keep the pointer.
      process_->SetLocalState(nullptr);
    }
    ShellBrowserImporter::Get()->ResetForTesting();
    ResetSyncFolderNoticeMuteForTesting();
    // Taking the list empties it, so a folder opened here doesn't turn up in a later test.
    platform_util::TakeOpenedItemsForTesting();
    ShellWindowTestBase::TearDown();
  }

  // Keeps the order of the window's list, so comparing against Ids checks the sorting as well as
  // the presence of notices.
  static Ids WindowNoticeIds(ShellWindow* window) {
    Ids ids;
    for (const ShellNotice& notice : window->notices()) {
      ids.push_back(notice.id);
    }
    return ids;
  }

  // The result points into the window's notices. Look it up again after a press, a link or a
  // rebuild, any of which may change them.
  static const ShellNotice* FindNotice(ShellWindow* window,
                                       const std::string& id) {
    for (const ShellNotice& notice : window->notices()) {
      if (notice.id == id) {
        return &notice;
      }
    }
    return nullptr;
  }

  // The address of the Temporary Box's page, empty when the box is shut.
  GURL BoxUrl() {
    // Pending tasks run first, since the box may open its page from one. A handle whose tab has
    // gone resolves to null and gives an empty address too.
    RunUntilIdle();
    const tabs::TabInterface* tab =
        window_->box_tab() ? tabs::TabHandle(window_->box_tab()).Get()
                           : nullptr;
    return tab ? tab->GetContents()->GetVisibleURL() : GURL();
  }

  // Compared before and after a step; the total itself depends on how the window was set up.
  size_t NoticeSends() { return log_.Matching("sidebar.SetNotices").size(); }

  // Registers the recording driver, after a run of `last_version`.
  void RegisterDriver(const std::string& last_version = "0.1.0") {
    // The version goes into the pref before the driver is registered. With the default "0.1.0"
    // there is no "shell.updated" notice, while "0.0.9" counts as a first run after an update and
    // brings one.
    local_state_.SetString(prefs::kUpdateLastVersion, last_version);
    ShellUpdate::Get()->RegisterDriver(
        std::make_unique<RecordingUpdateDriver>(&calls_));
  }

  ScopedTestingBrowserProcess process_;
  TestingPrefServiceSimple local_state_;
  std::vector<std::string> calls_;
  // Not owned here: TearDown closes the windows through CloseAllWindows.
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

// An update is announced once to the model and must appear in both main windows, while the popup,
// whose BuildUpdateNotices returns early, stays empty.
TEST_F(ShellWindowOwnNoticesTest, UpdateNoticesReachEveryMainWindowButPopups) {
  ShellBrowserWindow* second = CreateAdapter(nullptr, std::string());
  ShellWindow* other = second->GetShellWindow();
  ASSERT_NE(other, window_);
  ShellWindow popup(adapter_->browser(), std::string(), ShellWindow::kPopup);

  RegisterDriver();
  ShellUpdate::Get()->OnUpdateFound("2.0.0", 0);
  EXPECT_EQ(WindowNoticeIds(window_), Ids{"shell.update"});
  EXPECT_EQ(WindowNoticeIds(other), Ids{"shell.update"});
  EXPECT_TRUE(WindowNoticeIds(&popup).empty());

  // A change that gives the same notice does not refresh the views.
  const size_t sends = NoticeSends();
  // The model changes, but the notice built from it is equal to the stored one, so SetWindowNotice
  // reports no change and UpdateNotices isn't called.
  ShellUpdate::Get()->SetAutoDownloadEnabled(true);
  EXPECT_EQ(NoticeSends(), sends);

  // "Later" hides it in every window and tells the driver.
  calls_.clear();
  window_->PressNoticeButton("shell.update", 1);
  EXPECT_TRUE(WindowNoticeIds(window_).empty());
  EXPECT_TRUE(WindowNoticeIds(other).empty());
  EXPECT_EQ(calls_, std::vector<std::string>{"Dismiss"});
}

// The two update notices live side by side under their own ids, and a press on one must leave the
// other alone.
TEST_F(ShellWindowOwnNoticesTest, UpdatedNoticeBesideAFailedDownload) {
  ShellWindow* other = CreateAdapter(nullptr, std::string())->GetShellWindow();
  // The first run after an update, beside a failed download, which sorts
  // first.
  RegisterDriver("0.0.9");
  ShellUpdate::Get()->OnUpdateFound("2.0.0", 0);
  ShellUpdate::Get()->OnDownloadFailed();
  ShellUpdate::Get()->OnDownloadFailed();
  EXPECT_EQ(WindowNoticeIds(window_), (Ids{"shell.update", "shell.updated"}));
  // After a failed download, button 0 starts the download again.
  window_->PressNoticeButton("shell.update", 0);
  EXPECT_EQ(calls_, std::vector<std::string>{"Download"});
  window_->PressNoticeButton("shell.updated", 1);
  // The press in window_ clears the flag in the shared model, so the other window loses its
  // "shell.updated" notice as well and keeps the update notice.
  EXPECT_FALSE(ShellUpdate::Get()->just_updated());
  EXPECT_EQ(WindowNoticeIds(other), Ids{"shell.update"});
}

TEST_F(ShellWindowOwnNoticesTest, UpdateButtonsAndLinksReachTheUpdate) {
  RegisterDriver();
  ShellUpdate::Get()->OnReadyToInstall("2.0.0");
  // The link opens this version's release notes in the box; the notice
  // stays.
  window_->OpenNoticeLink("shell.update");
  EXPECT_EQ(BoxUrl(), ReleaseNotesUrl("2.0.0"));
  EXPECT_TRUE(FindNotice(window_, "shell.update"));

  // A page plays sound: "Restart and Update" asks first, "Restart" then
  // installs.
  content::WebContents* page = AddTab(adapter_, GURL("https://a.test/"));
  // Marks the page as audible directly, with no real sound needed. The update model learns of it
  // when the button is pressed.
  static_cast<content::WebContentsImpl*>(page)->OnAudioStateChanged(true);
  window_->PressNoticeButton("shell.update", 0);
  // The first press must not reach the driver; it only moves the status to waiting and swaps the
  // notice's buttons.
  EXPECT_TRUE(calls_.empty());
  ASSERT_TRUE(ShellUpdate::Get()->status().waiting_for_downloads);
  EXPECT_TRUE(ShellUpdate::Get()->status().audio_playing);
  ASSERT_EQ(FindNotice(window_, "shell.update")->buttons.size(), 2u);
  // The same index as before, but RunUpdateAction reads the new status, so this press installs.
  window_->PressNoticeButton("shell.update", 0);
  EXPECT_EQ(calls_, std::vector<std::string>{"InstallAndRelaunch"});
  EXPECT_EQ(ShellUpdate::Get()->status().state, 10);

  ShellUpdate::Get()->OnUpdateUnusable("2.0.0");
  // For an update that can't be used, button 1 opens the download page in the box. Only the path
  // is compared, which leaves the host out of the test.
  window_->PressNoticeButton("shell.update", 1);
  EXPECT_EQ(BoxUrl().path(), "/en/download/");
}

// The same page is checked while silent and again after it is marked audible, so the result can't
// come from the tab merely existing.
TEST_F(ShellWindowOwnNoticesTest, AudibleTabsOfTheWindowsBrowsers) {
  content::WebContents* page = AddTab(adapter_, GURL("https://a.test/"));
  EXPECT_FALSE(window_->HasAudibleTab());
  static_cast<content::WebContentsImpl*>(page)->OnAudioStateChanged(true);
  EXPECT_TRUE(window_->HasAudibleTab());
}

TEST_F(ShellWindowOwnNoticesTest, SpacesTipOnlyFromOneSpaceToMore) {
  ASSERT_TRUE(library().loaded());
  // Start from exactly one space.
  while (library().spaces().size() > 1) {
    library().RemoveSpace(library().spaces().back().id);
  }
  // The loop above stops at one space or none, so an empty library still needs one.
  if (library().spaces().empty()) {
    library().CreateSpace(u"One", std::string(), std::string(), std::string());
  }
  // Records 1 as the window's known count. The tip depends on that number, and this call itself
  // shows nothing because one space isn't enough.
  window_->ShowSpacesTip();
  EXPECT_FALSE(FindNotice(window_, "shell.tip.spaces"));

  // One to three in one change: shown once.
  library().CreateSpace(u"Two", std::string(), std::string(), std::string());
  library().CreateSpace(u"Three", std::string(), std::string(), std::string());
  window_->ShowSpacesTip();
  const ShellNotice* tip = FindNotice(window_, "shell.tip.spaces");
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->text,
            u"Two spaces now: swipe in the sidebar, or click the icons below, "
            u"to switch.");
  EXPECT_EQ(tip->link_text, u"Learn More");
  // An assertion that stops the test, because the lines after it read the first button.
  ASSERT_EQ(tip->buttons.size(), 1u);
  EXPECT_EQ(tip->buttons[0].text, u"Got It");
  EXPECT_TRUE(tip->buttons[0].primary);
  EXPECT_TRUE(tip->closeable);

  // "Got It" removes it; three to four, or a new run, shows nothing again.
  window_->PressNoticeButton("shell.tip.spaces", 0);
  EXPECT_FALSE(FindNotice(window_, "shell.tip.spaces"));
  library().CreateSpace(u"Four", std::string(), std::string(), std::string());
  // The known count is 3 by now, and only a step up from exactly 1 can show the tip.
  window_->ShowSpacesTip();
  EXPECT_FALSE(FindNotice(window_, "shell.tip.spaces"));
  ShellTips::StartNewRunForTesting();
  while (library().spaces().size() > 1) {
    library().RemoveSpace(library().spaces().back().id);
  }
  // Brings the known count back down to 1. Without this call it would stay at 4, and the last
  // check would pass because of the count and not because the tip was already taken.
  window_->ShowSpacesTip();
  library().CreateSpace(u"Again", std::string(), std::string(), std::string());
  window_->ShowSpacesTip();
  // Shown before for this profile.
  EXPECT_FALSE(FindNotice(window_, "shell.tip.spaces"));
}

TEST_F(ShellWindowOwnNoticesTest, SpacesTipLinkOpensHelpAndRemovesIt) {
  while (library().spaces().size() > 1) {
    library().RemoveSpace(library().spaces().back().id);
  }
  // As in the test above, the window must have seen one space before the second is made.
  window_->ShowSpacesTip();
  library().CreateSpace(u"Two", std::string(), std::string(), std::string());
  window_->ShowSpacesTip();
  ASSERT_TRUE(FindNotice(window_, "shell.tip.spaces"));
  window_->OpenNoticeLink("shell.tip.spaces");
  // Following the link removes the tip just as "Got It" does.
  EXPECT_FALSE(FindNotice(window_, "shell.tip.spaces"));
  EXPECT_EQ(BoxUrl(), GetHelpPageUrl("sidebar-and-spaces"));
  // Links of other window notices do nothing.
  window_->OpenNoticeLink("shell.import.done");
}

// The library must find its sync folder missing when it loads, so the files are written first and
// the window is made last. TearDown is inherited and resets the sync mute between tests.
class ShellWindowSyncNoticesTest : public ShellWindowOwnNoticesTest {
 protected:
  // A library whose sync folder is gone, for windows made from now on.
  void SetUp() override {
    // Calls the base fixture and skips the parent's SetUp, which would make a window on the
    // ordinary library.
    ShellWindowTestBase::SetUp();
    ShellTips::StartNewRunForTesting();
    gone_ = temp_.GetPath().Append("Gone");
    // Lets go of the first fake neighbours, and the library with them, before the location file is
    // written. The new ones made below read that file.
    neighbours_.reset();
    const base::FilePath folder = temp_.GetPath().Append(kLibraryFolderName);
    ASSERT_TRUE(base::CreateDirectory(folder));
    // Points the library at a folder that was never created. The path goes into the JSON
    // unescaped, so it must hold no quotes or backslashes.
    ASSERT_TRUE(
        base::WriteFile(folder.Append(kLocationFileName),
                        "{\"folder\":\"" + gone_.value() + "\",\"layout\":2}"));
    neighbours_ =
        std::make_unique<FakeShellWindowNeighbours>(&log_, temp_.GetPath());
    RunUntilIdle();
    // Both tests rest on this state, so setup stops here if the library didn't reach it.
    ASSERT_TRUE(library().sync_folder_missing());
    adapter_ = CreateAdapter(nullptr, std::string());
    window_ = adapter_->GetShellWindow();
    RunUntilIdle();
  }

  // The path the library is told to sync with. It is never created, and tests compare it with the
  // notice text and the opened item.
  base::FilePath gone_;
};

TEST_F(ShellWindowSyncNoticesTest, NotNowMutesTheMissingFolderEverywhere) {
  ShellWindow* other = CreateAdapter(nullptr, std::string())->GetShellWindow();
  // Built directly on both windows, so the checks don't depend on when a library change reaches
  // them.
  window_->BuildSyncNotices();
  other->BuildSyncNotices();
  const ShellNotice* notice = FindNotice(window_, "shell.error.sync-folder");
  ASSERT_TRUE(notice);
  // Short enough to be shown whole.
  EXPECT_EQ(notice->text, u"Can't sync: “" + base::UTF8ToUTF16(gone_.value()) +
                              u"” is missing. Your favorites are still here; "
                              u"changes wait on this Mac.");
  ASSERT_TRUE(FindNotice(other, "shell.error.sync-folder"));

  // "Choose Folder Again…" opens the settings and leaves the notice.
  window_->PressNoticeButton("shell.error.sync-folder", 0);
  // The settings open as the active tab of the window's browser, not in the Temporary Box.
  content::WebContents* shown =
      adapter_->browser()->tab_strip_model()->GetActiveWebContents();
  ASSERT_TRUE(shown);
  EXPECT_EQ("settings", shown->GetVisibleURL().host());
  EXPECT_TRUE(FindNotice(window_, "shell.error.sync-folder"));

  window_->PressNoticeButton("shell.error.sync-folder", 1);
  // Only window_ was pressed; the other window loses its notice because the press rebuilds the
  // sync notices of all main windows.
  EXPECT_FALSE(FindNotice(window_, "shell.error.sync-folder"));
  EXPECT_FALSE(FindNotice(other, "shell.error.sync-folder"));
  // For the rest of the run.
  window_->OnLibraryChanged();
  RunUntilIdle();
  EXPECT_FALSE(FindNotice(window_, "shell.error.sync-folder"));
}

TEST_F(ShellWindowSyncNoticesTest, ShowInFinderOpensTheSyncFolder) {
  // The router goes by the id alone, so the press works without a cloud download notice on show.
  // The folder doesn't exist, and the test reads the recorded request.
  window_->PressNoticeButton("shell.error.cloud-download", 0);
  EXPECT_EQ(platform_util::TakeOpenedItemsForTesting(),
            std::vector<base::FilePath>{gone_});
}

// A non-empty message makes the result a failure. An empty space id means there is no space to
// show, so the notice gets no button.
ShellImportResult ImportResult(const std::u16string& label,
                               int32_t favorites,
                               int32_t history,
                               const std::u16string& message,
                               const std::string& space_id) {
  ShellImportResult result;
  result.label = label;
  result.favorites = favorites;
  result.history = history;
  result.message = message;
  result.space_id = space_id;
  return result;
}

// Stands in for an import page. Being registered is what matters; the count proves that the result
// went to it.
class NullImportObserver : public ShellImportObserver {
 public:
  void OnImportProgress(const ShellImportProgress&) override {}
  void OnImportDone(const ShellImportResult& result) override { ++done; }
  int done = 0;
};

TEST_F(ShellWindowOwnNoticesTest, ImportResultTextsAndTheirButton) {
  // An id of a real space, so the cases with a button name a space that exists.
  const std::string space = library().spaces().front().id;
  // The failure case carries favorites and a space on purpose: neither the count nor the button
  // may show once there is a message. The huge count is the largest 32-bit value and must be
  // printed whole, without grouping.
  const struct {
    const char* name;
    ShellImportResult result;
    bool critical;
    const char16_t* english;
    const char16_t* chinese;
    bool button;
  } cases[] = {
      {"favorites only", ImportResult(u"Safari", 12, 0, u"", space), false,
       u"Imported 12 favorites from Safari.", u"已从 Safari 导入 12 个收藏。",
       true},
      {"with history", ImportResult(u"Safari", 12, 340, u"", ""), false,
       u"Imported 12 favorites and 340 history items from Safari.",
       u"已从 Safari 导入 12 个收藏和 340 条浏览历史。", false},
      {"huge counts", ImportResult(u"bookmarks.html", 2147483647, 1, u"", ""),
       false,
       u"Imported 2147483647 favorites and 1 history items from "
       u"bookmarks.html.",
       u"已从 bookmarks.html 导入 2147483647 个收藏和 1 条浏览历史。", false},
      {"failure", ImportResult(u"Safari", 3, 0, u"the file is locked", space),
       true, u"Could not import from Safari: the file is locked",
       u"没能从 Safari 导入：the file is locked", false},
  };
  test::ScopedUiLocale ui_locale;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* locale : {"en-US", "zh-CN"}) {
      // Switched before the notice is built, because its texts are chosen at that moment.
      ui_locale.Use(locale);
      // Given straight to the window, past the importer. Each round uses the same notice id, so
      // the new notice replaces the last.
      window_->OnImportFinished(c.result);
      const ShellNotice* notice = FindNotice(window_, "shell.import.done");
      ASSERT_TRUE(notice);
      EXPECT_EQ(notice->text, std::string(locale) == "zh-CN"
                                  ? std::u16string(c.chinese)
                                  : std::u16string(c.english));
      EXPECT_EQ(notice->critical, c.critical);
      EXPECT_TRUE(notice->closeable);
      EXPECT_EQ(notice->progress, -1);
      ASSERT_EQ(notice->buttons.size(), c.button ? 1u : 0u);
      if (c.button) {
        EXPECT_EQ(notice->buttons[0].text, std::string(locale) == "zh-CN"
                                               ? u"在侧栏中显示"
                                               : u"Show in Sidebar");
        EXPECT_FALSE(notice->buttons[0].primary);
      }
    }
  }
}

// Order is the point here: a success goes after the notices already present, and a failure, being
// critical, moves ahead of them.
TEST_F(ShellWindowOwnNoticesTest, ImportResultComesLastAndAFailureSortsFirst) {
  // True because the id is new to the window. The empty notice is just something to sort against.
  EXPECT_TRUE(window_->SetWindowNotice("shell.tip.spaces", ShellNotice()));
  ShellBrowserImporter::Get()->FinishForTesting(
      ImportResult(u"Safari", 1, 0, u"", ""));
  EXPECT_EQ(WindowNoticeIds(window_),
            (Ids{"shell.tip.spaces", "shell.import.done"}));
  ShellBrowserImporter::Get()->FinishForTesting(
      ImportResult(u"Safari", 0, 0, u"broken", ""));
  EXPECT_EQ(WindowNoticeIds(window_),
            (Ids{"shell.import.done", "shell.tip.spaces"}));
  // The second result took the place of the first under the same id; otherwise there would be
  // three.
  ASSERT_EQ(window_->notices().size(), 2u);

  // While an import page observes the importer it shows the result itself.
  window_->RemoveNotice("shell.import.done");
  NullImportObserver page;
  ShellBrowserImporter::Get()->AddObserver(&page);
  ShellBrowserImporter::Get()->FinishForTesting(
      ImportResult(u"Safari", 1, 0, u"", ""));
  ShellBrowserImporter::Get()->RemoveObserver(&page);
  EXPECT_EQ(page.done, 1);
  EXPECT_FALSE(FindNotice(window_, "shell.import.done"));
}

// One finished import puts its notice in both main windows, including the one made after setup.
TEST_F(ShellWindowOwnNoticesTest, ImportResultReachesEveryMainWindow) {
  ShellWindow* second = CreateAdapter(nullptr, std::string())->GetShellWindow();
  RunUntilIdle();
  ShellBrowserImporter::Get()->FinishForTesting(
      ImportResult(u"Chrome", 2, 0, u"", ""));
  for (ShellWindow* window : {window_, second}) {
    const ShellNotice* notice = FindNotice(window, "shell.import.done");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text, u"Imported 2 favorites from Chrome.");
  }
}

TEST_F(ShellWindowOwnNoticesTest, ShowInSidebarSwitchesToTheImportedSpace) {
  const std::string work =
      library().CreateSpace(u"Work", "Default", std::string(), std::string());
  // Not the space the window starts in, so the switch can be seen.
  const std::string imported = library().CreateSpace(
      u"Imported", "Default", std::string(), std::string());
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, work);
  ShellWindow* window = adapter->GetShellWindow();
  RunUntilIdle();
  // If the window had started elsewhere, the final check would prove less.
  ASSERT_EQ(window->GetActiveSpaceId(), work);
  // Goes through the importer and not OnImportFinished, because PressNoticeButton takes the space
  // from the importer's stored result.
  ShellBrowserImporter::Get()->FinishForTesting(
      ImportResult(u"Safari", 4, 0, u"", imported));
  window->PressNoticeButton("shell.import.done", 0);
  RunUntilIdle();
  EXPECT_EQ(window->GetActiveSpaceId(), imported);
  // The notice has done its work once the space is shown, so the press removes it too.
  EXPECT_FALSE(FindNotice(window, "shell.import.done"));
}

}  // namespace
}  // namespace halvex
