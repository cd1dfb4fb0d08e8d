// The session data hooks in the platform's session code: the tab and window
// extra data written with a tab's or a window's commands, the extra data of
// recently closed tabs, the restore bracket and the restoring window data,
// the background restore of tabs and the exit-type watching.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "base/test/scoped_feature_list.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/sessions/exit_type_service.h"
#include "chrome/browser/sessions/session_service.h"
#include "chrome/browser/sessions/session_service_factory.h"
#include "chrome/browser/sessions/tab_restore_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_list_observer.h"
#include "chrome/browser/ui/browser_tabrestore.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/test_browser_environment.h"
#include "components/prefs/pref_service.h"
#include "components/sessions/content/content_live_tab.h"
#include "components/sessions/core/command_storage_backend.h"
#include "components/sessions/core/session_service_commands.h"
#include "components/sessions/core/tab_restore_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using sessions::SessionCommands;

// Flattens the commands to their ids in list order, so that one vector comparison checks which
// commands were built, how many of them there are and in what sequence.
std::vector<int> Ids(const SessionCommands& commands) {
  std::vector<int> ids;
  for (const auto& command : commands) {
    ids.push_back(command->id());
  }
  return ids;
}

// The key and value of an extra-data command.
std::pair<std::string, std::string> KeyAndValue(
    const sessions::SessionCommand& command) {
  std::unique_ptr<base::Pickle> pickle = command.PayloadAsPickle();
  // The iterator reads straight from the pickle's memory, so the pickle has to stay alive beside
  // it. Fields come back in the order they were written: the int id is read just to get past it,
  // then the key, then the value. A failed read stops the chain and records a test failure, but
  // the function still returns a pair.
  base::PickleIterator it(*pickle);
  int id = 0;
  std::string key, value;
  EXPECT_TRUE(it.ReadInt(&id) && it.ReadString(&key) && it.ReadString(&value));
  return {key, value};
}

// Gives every browser the window data of a main shell window keyed by its
// user title ("" for none), with the bar hidden when the title ends in "*".
class ScopedFakeShellWindows {
 public:
  // The provider is set for the whole process, not for one profile, which is why this object pairs
  // the call with a reset in its destructor. The callback captures nothing, so it doesn't depend
  // on the lifetime of this object.
  ScopedFakeShellWindows() {
    SetShellWindowSessionDataProviderForTesting(
        base::BindRepeating([](Browser* browser) {
          std::map<std::string, std::string> data;
          std::string key = browser->user_title();
          // An empty map means the browser has no window data. Returning here also keeps
          // key.back() below from being called on an empty string, which is undefined behavior.
          if (key.empty()) {
            return data;
          }
          // The star is a marker and is stripped before the key is stored: "w_1*" gives the hidden
          // mark "1" and the window key "w_1", while "w_1" gives the window key alone.
          if (key.back() == '*') {
            key.pop_back();
            data[kShellBarHiddenSessionKey] = "1";
          }
          data[kShellWindowSessionKey] = key;
          return data;
        }));
  }
  ~ScopedFakeShellWindows() { SetShellWindowSessionDataProviderForTesting({}); }
};

// A test plays out browser runs as successive environments over one profile directory. What a
// restart has to preserve therefore passes from one run to the next through the files there, not
// through the objects of the previous run.
class SessionDataHooksTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }

  base::FilePath profile_dir() const {
    return temp_dir_.GetPath().AppendASCII("Default");
  }

  // The old environment is destroyed before the new one is built. Assigning the result of
  // make_unique directly would construct the second while the first still had the same profile
  // directory in use. The returned pointer is owned by the fixture and, like all tabs and browsers
  // of the run, dangles after the next StartRun().
  TestBrowserEnvironment* StartRun() {
    env_.reset();
    env_ = std::make_unique<TestBrowserEnvironment>(profile_dir());
    return env_.get();
  }

  // Looks the service up without creating it, so a test notices when the run has none. Needs a
  // StartRun() first, because it reads the current environment's profile.
  SessionService* session_service() {
    return SessionServiceFactory::GetForProfileIfExisting(env_->profile());
  }

  // The title is put in the params rather than set afterwards, so it is already there while the
  // browser is being created. With ScopedFakeShellWindows in force it doubles as the window key.
  Browser* CreateBrowser(const std::string& user_title) {
    Browser::CreateParams params(env_->profile(), /*user_gesture=*/true);
    params.user_title = user_title;
    Browser* browser = Browser::Create(params);
    browser->window()->Show();
    return browser;
  }

  // Leaves |commands| as the session file of a previous run.
  void WritePreviousSession(const SessionCommands& commands) {
    // The header has to precede the commands, which are then appended in the order given. The
    // ASSERT macros leave this helper alone, not the calling test, which would go on without a
    // usable file.
    std::string data = sessions::EncodeSessionFileHeader();
    for (const auto& command : commands) {
      ASSERT_TRUE(sessions::AppendEncodedCommand(*command, &data));
    }
    const base::FilePath dir =
        profile_dir().AppendASCII(sessions::kSessionsDirectory);
    // The directory is made here because this helper is meant to run before the first StartRun(),
    // when no environment has yet created anything under the profile.
    ASSERT_TRUE(base::CreateDirectory(dir));
    ASSERT_TRUE(base::WriteFile(
        dir.AppendASCII(sessions::kCurrentSessionFileName), data));
  }

  // Declared before env_ so that it is destroyed after it: the environment goes away while its
  // profile directory still exists.
  base::ScopedTempDir temp_dir_;
  std::unique_ptr<TestBrowserEnvironment> env_;
};

// The tab's extra data comes after its navigation, selection, index and
// pinned commands and before its last-active time, in key order.
TEST_F(SessionDataHooksTest, TabExtraDataInTheTabsCommands) {
  StartRun();
  Browser* browser = env_->CreateBrowser();
  content::WebContents* tab = env_->AddTab(browser, GURL("https://a.test/"));
  // A second navigation in the same tab gives it two entries, which is why id 6 appears twice in
  // the expected list below and once for the plain tab.
  tab->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(GURL("https://b.test/")));
  SetTabSpaceId(tab, "sp_1");
  SetTabEntryId(tab, "en_1");
  SetTabInBox(tab, true);
  // Asking for the uid is what gives the tab one to save. This test expects a halvex.tab_uid
  // command, whereas the closed-tab test sets other records, doesn't ask for the uid and expects
  // no such key.
  const std::string uid = GetTabUid(tab);

  SessionCommands commands;
  session_service()->BuildCommandsForTab(browser->session_id(), tab, 0,
                                         /*is_pinned=*/true, &commands);
  EXPECT_EQ((std::vector<int>{0, 6, 6, 7, 2, 12, 33, 33, 33, 33, 21}),
            Ids(commands));
  using KV = std::pair<std::string, std::string>;
  // Indexes 6 to 9 are the four commands with id 33. Their order is that of the sorted keys, box,
  // entry_id, space_id, tab_uid, and not the order in which the setters were called above.
  EXPECT_EQ(KV("halvex.box", "1"), KeyAndValue(*commands[6]));
  EXPECT_EQ(KV("halvex.entry_id", "en_1"), KeyAndValue(*commands[7]));
  EXPECT_EQ(KV("halvex.space_id", "sp_1"), KeyAndValue(*commands[8]));
  EXPECT_EQ(KV("halvex.tab_uid", uid), KeyAndValue(*commands[9]));

  // A tab without records adds nothing.
  content::WebContents* plain = env_->AddTab(browser, GURL("https://c.test/"));
  commands.clear();
  session_service()->BuildCommandsForTab(browser->session_id(), plain, 1,
                                         /*is_pinned=*/false, &commands);
  // Compared with the first tab, one 6 is gone because there is a single navigation, 12 is gone
  // because the tab isn't pinned, and there is no 33 because no record was set.
  EXPECT_EQ((std::vector<int>{0, 6, 7, 2, 21}), Ids(commands));
}

// The window's extra data comes after its bounds, type and name commands
// and before its workspace, tabs and selected tab.
TEST_F(SessionDataHooksTest, WindowExtraDataInTheWindowsCommands) {
  ScopedFakeShellWindows shell_windows;
  StartRun();
  Browser::CreateParams params(env_->profile(), /*user_gesture=*/true);
  // The title serves two purposes: it produces the name command, 31, and through the fake provider
  // the two extra-data commands, 34. The workspace accounts for 23.
  params.user_title = "w_1*";
  params.initial_workspace = "desk 2";
  Browser* browser = Browser::Create(params);
  env_->AddTab(browser, GURL("https://a.test/"));

  SessionCommands commands;
  session_service()->BuildCommandsForBrowser(browser, &commands);
  EXPECT_EQ((std::vector<int>{14, 9, 31, 34, 34, 23, 0, 6, 7, 2, 21, 8}),
            Ids(commands));
  using KV = std::pair<std::string, std::string>;
  EXPECT_EQ(KV("halvex.bar_hidden", "1"), KeyAndValue(*commands[3]));
  EXPECT_EQ(KV("halvex.window", "w_1"), KeyAndValue(*commands[4]));

  // A browser outside a main shell window adds nothing.
  Browser* other = env_->CreateBrowser();
  env_->AddTab(other, GURL("https://b.test/"));
  commands.clear();
  session_service()->BuildCommandsForBrowser(other, &commands);
  // This browser has neither a title nor a workspace, so 31, both 34s and 23 drop out and the rest
  // keeps its order.
  EXPECT_EQ((std::vector<int>{14, 9, 0, 6, 7, 2, 21, 8}), Ids(commands));
}

// A tab's records survive a restart, with the feature on or off; so do
// values that only reached the file through the immediate writes.
TEST_F(SessionDataHooksTest, RecordsSurviveARestart) {
  for (bool feature_on : {true, false}) {
    SCOPED_TRACE(feature_on);
    // Declared outside the if so that the override lasts for the whole pass, including both
    // restarts. The "on" pass sets nothing and so relies on the feature being enabled by default.
    base::test::ScopedFeatureList features;
    if (!feature_on) {
      features.InitAndDisableFeature(kHalvexOneWindow);
    }
    // Gives the second pass an empty profile, so that it can't succeed on the session files of the
    // first. The environment must be gone by now, which the reset at the end of the loop body
    // ensures.
    ASSERT_TRUE(base::DeletePathRecursively(profile_dir()));
    StartRun();
    Browser* browser = env_->CreateBrowser();
    content::WebContents* favorite =
        env_->AddTab(browser, GURL("https://favorite.test/"));
    SetTabEntryId(favorite, "en_fav");
    SetTabSpaceId(favorite, "sp_work");
    const std::string favorite_uid = GetTabUid(favorite);
    content::WebContents* boxed =
        env_->AddTab(browser, GURL("https://boxed.test/"));
    // The whole session is written; the mark only by its immediate write.
    env_->task_environment().FastForwardBy(
        sessions::CommandStorageManager::kSaveDelay);
    SetTabInBox(boxed, true);
    // Lets the save delay pass once more after the mark was set. Without this the mark could still
    // be waiting in memory when the run crashes, and the restart would have nothing to find.
    env_->task_environment().FastForwardBy(
        sessions::CommandStorageManager::kSaveDelay);
    env_->Crash();

    StartRun();
    std::vector<Browser*> restored = env_->RestoreLastSession();
    ASSERT_EQ(1u, restored.size());
    TabStripModel* tabs = restored[0]->tab_strip_model();
    // An ASSERT, since the lookups below index tabs 0 and 1 and would go out of range on a shorter
    // strip.
    ASSERT_EQ(2, tabs->count());
    content::WebContents* favorite_again = tabs->GetWebContentsAt(0);
    EXPECT_EQ("en_fav", GetTabEntryId(favorite_again));
    EXPECT_EQ("sp_work", GetTabSpaceId(favorite_again));
    EXPECT_EQ(favorite_uid, GetTabUid(favorite_again));
    EXPECT_FALSE(IsTabInBox(favorite_again));
    EXPECT_TRUE(IsTabInBox(tabs->GetWebContentsAt(1)));

    // The restored session is written anew with the records.
    env_->Quit();
    StartRun();
    restored = env_->RestoreLastSession();
    ASSERT_EQ(1u, restored.size());
    // Compared with the uid from the first run, not the second: the tab has to keep its identity
    // across two restarts instead of receiving a new one on restore.
    EXPECT_EQ(favorite_uid,
              GetTabUid(restored[0]->tab_strip_model()->GetWebContentsAt(0)));
    EXPECT_TRUE(
        IsTabInBox(restored[0]->tab_strip_model()->GetWebContentsAt(1)));
    env_.reset();
  }
}

// Builds a session file by hand with the norvik.* keys and checks that a restore delivers their
// values through the same getters that serve the halvex.* keys. Dropping support for the older
// prefix would lose these records for existing profiles.
TEST_F(SessionDataHooksTest, LegacyKeysRestoreTheRecords) {
  SessionCommands commands;
  // The ids have no meaning outside this file; they tie the commands together. The window's type
  // and the tab's membership name the window, and the navigation and extra data name the tab.
  const SessionID window = SessionID::NewUnique();
  const SessionID tab = SessionID::NewUnique();
  sessions::SerializedNavigationEntry navigation;
  navigation.set_index(0);
  navigation.set_virtual_url(GURL("https://old.test/"));
  commands.push_back(sessions::CreateSetWindowTypeCommand(
      window, sessions::SessionWindow::TYPE_NORMAL));
  commands.push_back(sessions::CreateSetTabWindowCommand(window, tab));
  commands.push_back(
      sessions::CreateUpdateTabNavigationCommand(tab, navigation));
  for (const auto& [key, value] :
       std::map<std::string, std::string>{{"norvik.entry_id", "en_old"},
                                          {"norvik.space_id", "sp_old"},
                                          {"norvik.tab_uid", "tb_00000000abcd"},
                                          {"norvik.box", "1"}}) {
    commands.push_back(sessions::CreateAddTabExtraDataCommand(tab, key, value));
  }
  // Has to come before StartRun(), so that the run finds the file as its last session.
  WritePreviousSession(commands);

  StartRun();
  std::vector<Browser*> restored = env_->RestoreLastSession();
  ASSERT_EQ(1u, restored.size());
  content::WebContents* contents =
      restored[0]->tab_strip_model()->GetWebContentsAt(0);
  EXPECT_EQ("en_old", GetTabEntryId(contents));
  EXPECT_EQ("sp_old", GetTabSpaceId(contents));
  EXPECT_EQ("tb_00000000abcd", GetTabUid(contents));
  EXPECT_TRUE(IsTabInBox(contents));
}

// What each restored browser's creation sees of the restore.
class RestoreWatcher : public BrowserListObserver {
 public:
  RestoreWatcher() { BrowserList::AddObserver(this); }
  ~RestoreWatcher() override { BrowserList::RemoveObserver(this); }

  // Samples the restore state at the moment the browser is added, since it changes from window to
  // window. A window with the key w_b and a hidden bar is recorded as "running w_b hidden"; one
  // without a key leaves "running " with its trailing space.
  void OnBrowserAdded(Browser* browser) override {
    seen.push_back(
        std::string(IsShellSessionRestoreRunning() ? "running " : "idle ") +
        RestoringWindowKey() + (IsRestoringWindowBarHidden() ? " hidden" : ""));
  }
  std::vector<std::string> seen;
};

TEST_F(SessionDataHooksTest, RestoreBracketAndRestoringWindowData) {
  {
    // The fake lives for the first run only. In the second run no provider turns titles into keys,
    // so the keys the watcher sees must have come from the saved session.
    ScopedFakeShellWindows shell_windows;
    StartRun();
    env_->AddTab(CreateBrowser("w_a"), GURL("https://1.test/"));
    env_->AddTab(CreateBrowser("w_b*"), GURL("https://2.test/"));
    env_->AddTab(CreateBrowser(""), GURL("https://3.test/"));
    env_->Quit();
  }

  int errors = 0;
  // Counts messages of error severity or higher during the restart and the restore. The handler
  // writes to a local by reference, so the previous handler is put back right after the restore,
  // before that local can go out of scope.
  logging::LogMessageHandler previous = logging::SetLogMessageHandler(
      [&](logging::LogSeverity severity, const std::string& message) {
        if (severity >= logging::LOGGING_ERROR) {
          ++errors;
        }
      });
  StartRun();
  // Registered after the run starts but before the restore, so that it witnesses the creation of
  // all three restored browsers.
  RestoreWatcher watcher;
  std::vector<Browser*> restored = env_->RestoreLastSession();
  logging::SetLogMessageHandler(previous);
  EXPECT_EQ(3u, restored.size());
  EXPECT_EQ((std::vector<std::string>{"running w_a", "running w_b hidden",
                                      "running "}),
            watcher.seen);
  // Ended once, and the restoring data is back to none.
  EXPECT_FALSE(IsShellSessionRestoreRunning());
  EXPECT_EQ("", RestoringWindowKey());
  EXPECT_FALSE(IsRestoringWindowBarHidden());
  EXPECT_EQ(0, errors);
}

// The fresh profile has no session, so the restore yields no windows inside a bracket the test
// opened itself. An extra end in that path would turn the first check false; a begin without its
// end would leave the last check true. Passing both shows that the path is balanced.
TEST_F(SessionDataHooksTest, RestoreWithoutWindowsLeavesTheCounter) {
  StartRun();
  BeginShellSessionRestore();
  EXPECT_TRUE(env_->RestoreLastSession().empty());
  EXPECT_TRUE(IsShellSessionRestoreRunning());
  EndShellSessionRestore();
  EXPECT_FALSE(IsShellSessionRestoreRunning());
}

// Records the visibility of each tab as it joins a tab strip.
class InsertedVisibility : public TabStripModelObserver,
                           public BrowserListObserver {
 public:
  InsertedVisibility() { BrowserList::AddObserver(this); }
  ~InsertedVisibility() override { BrowserList::RemoveObserver(this); }

  // A browser is announced before the restore puts tabs in it, so observing the strip from here
  // catches the first insertion as well.
  void OnBrowserAdded(Browser* browser) override {
    browser->tab_strip_model()->AddObserver(this);
  }
  void OnBrowserRemoved(Browser* browser) override {
    browser->tab_strip_model()->RemoveObserver(this);
  }
  void OnTabStripModelChanged(
      TabStripModel* model,
      const TabStripModelChange& change,
      const TabStripSelectionChange& selection) override {
    // GetInsert() returns null for other kinds of change, such as removals and pure selection
    // changes. One insertion can carry several tabs, hence the loop.
    if (const auto* insert = change.GetInsert()) {
      for (const auto& inserted : insert->contents) {
        // The visibility is taken at insertion rather than after the restore, because a tab that
        // was shown briefly and then hidden would look correct by then.
        hidden.push_back(inserted.contents->GetVisibility() ==
                         content::Visibility::HIDDEN);
      }
    }
  }
  std::vector<bool> hidden;
};

// Each window has a single tab, which is thus its selected one. With the feature on, the tabs of
// the first and third windows must join their strips already hidden and the active middle one
// visible; with it off, all three join visible. Which window ends up active is the same in both
// passes.
TEST_F(SessionDataHooksTest, SelectedTabsOfInactiveWindowsRestoreHidden) {
  for (bool feature_on : {true, false}) {
    SCOPED_TRACE(feature_on);
    base::test::ScopedFeatureList features;
    if (!feature_on) {
      features.InitAndDisableFeature(kHalvexOneWindow);
    }
    ASSERT_TRUE(base::DeletePathRecursively(profile_dir()));
    StartRun();
    for (const char* url :
         {"https://one.test/", "https://two.test/", "https://three.test/"}) {
      env_->AddTab(CreateBrowser("w_shared"), GURL(url));
    }
    // The middle window is the active one.
    BrowserList::GetInstance()->get(1)->window()->Activate();
    env_->Quit();

    StartRun();
    InsertedVisibility visibility;
    std::vector<Browser*> restored = env_->RestoreLastSession();
    ASSERT_EQ(3u, restored.size());
    if (feature_on) {
      EXPECT_EQ((std::vector<bool>{true, false, true}), visibility.hidden);
    } else {
      EXPECT_EQ((std::vector<bool>{false, false, false}), visibility.hidden);
    }
    EXPECT_FALSE(restored[0]->window()->IsActive());
    EXPECT_TRUE(restored[1]->window()->IsActive());
    EXPECT_FALSE(restored[2]->window()->IsActive());
    env_.reset();
  }
}

// Of the five rows, one expects a hidden tab: the feature is on and session restore says that the
// browser isn't the active one. A true or absent value, or the feature being off, gives a visible
// tab.
TEST_F(SessionDataHooksTest, BackgroundRestoreOfOneTab) {
  struct Case {
    bool feature_on;
    std::optional<bool> is_active_browser;
    bool hidden;
  } cases[] = {
      {true, false, true},          {true, true, false},
      {true, std::nullopt, false},  {false, false, false},
      {false, std::nullopt, false},
  };
  // One run serves all rows while the feature changes per row, so the code under test has to
  // consult the feature when a tab is restored and not once at start-up.
  StartRun();
  sessions::SerializedNavigationEntry navigation;
  navigation.set_index(0);
  navigation.set_virtual_url(GURL("https://restored.test/"));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.feature_on << " "
                 << (c.is_active_browser ? *c.is_active_browser ? 1 : 0 : -1));
    base::test::ScopedFeatureList features;
    if (!c.feature_on) {
      features.InitAndDisableFeature(kHalvexOneWindow);
    }
    // The other window holds the activation, so that the target window being active afterwards can
    // be put down to the restore call.
    Browser* other = env_->CreateBrowser();
    Browser* browser = env_->CreateBrowser();
    browser->window()->Deactivate();
    other->window()->Activate();
    content::WebContents* contents = chrome::AddRestoredTab(
        browser, {navigation}, 0, 0, /*select=*/true, /*pin=*/false,
        base::Time(), {},
        // Session restore tells whether the browser restores the active
        // window; tab restore does not.
        /*from_session_restore=*/c.is_active_browser.has_value(),
        c.is_active_browser);
    EXPECT_EQ(c.hidden,
              contents->GetVisibility() == content::Visibility::HIDDEN);
    // Hidden or not, the tab is still selected in its strip; the background restore affects
    // visibility, not selection.
    EXPECT_EQ(contents, browser->tab_strip_model()->GetActiveWebContents());
    // Only a tab restore (not a session restore) of a shown tab activates
    // the window.
    EXPECT_EQ(!c.is_active_browser.has_value() && !c.hidden,
              browser->window()->IsActive());
    // Both windows are closed because the next row shares this run and expects to start from its
    // own pair.
    browser->window()->Close();
    other->window()->Close();
  }
}

TEST_F(SessionDataHooksTest, ClosedTabsCarryTheRecordsWithTheFeatureOn) {
  for (bool feature_on : {true, false}) {
    SCOPED_TRACE(feature_on);
    base::test::ScopedFeatureList features;
    if (!feature_on) {
      features.InitAndDisableFeature(kHalvexOneWindow);
    }
    StartRun();
    Browser* browser = env_->CreateBrowser();
    // Keeps the browser populated when the other tab closes, so that what gets recorded is the
    // closing of a tab at index 1 and not of a whole window.
    env_->AddTab(browser, GURL("https://keep.test/"));
    content::WebContents* tab =
        env_->AddTab(browser, GURL("https://closed.test/"));
    SetTabEntryId(tab, "en_closed");
    SetTabInBox(tab, true);
    browser->tab_strip_model()->CloseWebContentsAt(
        1, TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);

    sessions::TabRestoreService* service =
        TabRestoreServiceFactory::GetForProfile(env_->profile());
    ASSERT_EQ(1u, service->entries().size());
    // The cast is unchecked. It holds because the single entry comes from closing one tab; an
    // entry for a window or group would be a different type.
    const auto& entry = static_cast<const sessions::tab_restore::Tab&>(
        *service->entries().front());
    if (feature_on) {
      EXPECT_EQ((std::map<std::string, std::string>{
                    {"halvex.box", "1"}, {"halvex.entry_id", "en_closed"}}),
                entry.extra_data);
    } else {
      EXPECT_TRUE(entry.extra_data.empty());
    }
    std::vector<sessions::LiveTab*> reopened =
        service->RestoreMostRecentEntry(nullptr);
    ASSERT_EQ(1u, reopened.size());
    content::WebContents* again =
        static_cast<sessions::ContentLiveTab*>(reopened[0])->web_contents();
    // With the feature off the closed entry had no extra data, so the reopened tab must have no
    // entry id at all, not an empty one.
    EXPECT_EQ(feature_on, GetTabEntryId(again).has_value());
    EXPECT_EQ(feature_on, IsTabInBox(again));
    env_.reset();
  }
}

// After a crash, a tab added to a browser the start-up made ends the
// crashed state only with the feature on.
TEST_F(SessionDataHooksTest, ExitTypeWatchesStartupBrowsersWithTheFeatureOn) {
  // The crash is acknowledged when the feature is on, the browser is a normal or popup one and it
  // isn't omitted from session restore. The rows turn these conditions off one at a time.
  struct Case {
    bool feature_on;
    Browser::Type type;
    bool omitted;
    bool acked;
  } cases[] = {
      {true, Browser::TYPE_NORMAL, false, true},
      {false, Browser::TYPE_NORMAL, false, false},
      {true, Browser::TYPE_POPUP, false, true},
      {true, Browser::TYPE_APP, false, false},
      {true, Browser::TYPE_NORMAL, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.feature_on << " " << c.type << " " << c.omitted);
    base::test::ScopedFeatureList features;
    if (!c.feature_on) {
      features.InitAndDisableFeature(kHalvexOneWindow);
    }
    ASSERT_TRUE(base::DeletePathRecursively(profile_dir()));
    StartRun();
    // Called for its side effect: it makes the service exist in this run, so that the crash below
    // is recorded for the profile.
    ExitTypeService::GetInstanceForProfile(env_->profile());
    env_->Crash();

    StartRun();
    ExitTypeService* service =
        ExitTypeService::GetInstanceForProfile(env_->profile());
    EXPECT_EQ(ExitType::kCrashed, service->last_session_exit_type());
    EXPECT_TRUE(service->waiting_for_user_to_ack_crash());
    Browser::CreateParams params(c.type, env_->profile(), false);
    // The source is what makes the feature matter here. A browser from session restore ends the
    // crashed state even with the feature off, as the last test checks.
    params.creation_source = Browser::CreationSource::kStartupCreator;
    params.omit_from_session_restore = c.omitted;
    Browser* browser = Browser::Create(params);
    env_->AddTab(browser, GURL("https://after-crash.test/"));
    EXPECT_EQ(!c.acked, service->waiting_for_user_to_ack_crash());
    env_->Quit();

    // A clean end leaves the crash for the next run unless it was acked.
    StartRun();
    EXPECT_EQ(c.acked ? ExitType::kClean : ExitType::kCrashed,
              ExitTypeService::GetLastSessionExitType(env_->profile()));
    env_.reset();
  }
}

TEST_F(SessionDataHooksTest, ExitTypeCleanRunStaysClean) {
  StartRun();
  ExitTypeService* service =
      ExitTypeService::GetInstanceForProfile(env_->profile());
  EXPECT_EQ(ExitType::kClean, service->last_session_exit_type());
  EXPECT_FALSE(service->waiting_for_user_to_ack_crash());
  // The preference reads "Crashed" while the run is still going, and a clean end replaces it. A
  // run that dies without reaching that point therefore leaves the right value behind with no work
  // at the time of the crash.
  EXPECT_EQ("Crashed", env_->profile()->GetPrefs()->GetString(
                           ExitTypeService::kPrefExitType));
  env_->Quit();
  StartRun();
  EXPECT_EQ(ExitType::kClean,
            ExitTypeService::GetLastSessionExitType(env_->profile()));
  // A browser of the session restore ends the crashed state either way.
  env_->Crash();
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(kHalvexOneWindow);
  StartRun();
  // Fetched again because the earlier pointer belonged to the profile of a previous environment,
  // which StartRun() destroyed.
  service = ExitTypeService::GetInstanceForProfile(env_->profile());
  Browser::CreateParams params(env_->profile(), false);
  params.creation_source = Browser::CreationSource::kSessionRestore;
  env_->AddTab(Browser::Create(params), GURL("https://restored.test/"));
  EXPECT_FALSE(service->waiting_for_user_to_ack_crash());
}

}  // namespace
}  // namespace halvex
