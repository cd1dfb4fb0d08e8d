/*
 * Checks window placement in three ways: by calling ChooseShellPlacement() with made-up facts, by
 * creating browsers that pass through a recording factory, and by saving and restoring a session.
 * The factory notes each placement and then carries it out, so a test can compare the rule chosen
 * with the window the browser ended up in. StartRun() and EndRun() bracket one life of the browser
 * environment over a folder that outlasts it, which lets a test simulate a restart. The pending
 * slot and several switches belong to the process and not to the fixture, so SetUp() and
 * TearDown() put them back.
 */
#include "halvex/browser/window/shell_window_placement.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/scoped_path_override.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/sessions/session_service.h"
#include "chrome/browser/sessions/session_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/chrome_paths.h"
#include "chrome/test/base/test_browser_environment.h"
#include "components/sessions/core/command_storage_manager.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/test/fake_shell_mac_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_call_log.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_session_backup.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_layout.h"
#include "halvex/browser/window/test/fake_shell_browser_window.h"
#include "halvex/browser/window/test/fake_shell_window_neighbours.h"

namespace halvex {
namespace {

using Rule = ShellPlacementRule;
using SessionData = std::map<std::string, std::string>;

// Answers the window factory as the shell windows do with the placement it
// is given: the browser joins the chosen window or a new one made under
// the chosen key, through a recording adapter.
class PlacingFactory {
 public:
  // The list belongs to the fixture and must outlive the factory. The unretained pointer in the
  // callback is good for as long as this object lives, because the destructor replaces the
  // callback.
  explicit PlacingFactory(std::vector<std::unique_ptr<ShellWindow>>* windows)
      : windows_(windows) {
    SetShellBrowserWindowFactoryForTesting(
        base::BindRepeating(&PlacingFactory::Create, base::Unretained(this)));
  }
  ~PlacingFactory() {
    SetShellBrowserWindowFactoryForTesting(ShellBrowserWindowFactory());
  }

  const std::vector<ShellPlacement>& placements() const { return placements_; }

 private:
  ShellBrowserWindow* Create(std::unique_ptr<Browser>& browser,
                             const ShellPlacement& placement) {
    // Noted before a window is made, so for a new window the recorded placement still has a null
    // window.
    placements_.push_back(placement);
    ShellWindow* window = placement.window;
    // No window in the placement means a new one under the chosen key and kind. The window is
    // given the raw browser pointer here, before the browser is moved into the adapter below;
    // after the move that pointer would be null.
    if (!window) {
      windows_->push_back(std::make_unique<ShellWindow>(
          browser.get(), placement.new_window_key, placement.new_window_kind));
      window = windows_->back().get();
    }
    const bool popup = window->is_popup();
    auto* adapter = new FakeShellBrowserWindow(std::move(browser), popup);
    // The adapter knows its window and its space before the window adopts it, so whatever adoption
    // triggers can already read both.
    adapter->set_shell_window(window);
    adapter->SetSpaceId(placement.space_id);
    window->AddBrowserWindow(adapter);
    return adapter;
  }

  std::vector<std::unique_ptr<ShellWindow>>* windows_;
  std::vector<ShellPlacement> placements_;
};

class ShellWindowPlacementTest : public testing::Test {
 protected:
  // The order matters: the folder must exist before the user data path is pointed at it, and both
  // must be ready before the run starts. The slot is emptied because a target left by an earlier
  // test would decide where the first browser goes.
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    user_data_.emplace(chrome::DIR_USER_DATA, temp_.GetPath());
    ResetShellWindowLayoutForTesting();
    ClearPendingBrowserTarget();
    ResetSessionsBackupsForTesting();
    // Several browsers of one profile stay in a window here; merging them
    // has tests of its own.
    ShellWindow::SetBrowserMergeEnabledForTesting(false);
    StartRun();
  }

  // The run ends first, while the switches still hold the values it ran with. Merging is turned on
  // again because the switch is shared with the other tests in the process.
  void TearDown() override {
    EndRun(/*crash=*/false);
    ClearPendingBrowserTarget();
    ResetShellWindowLayoutForTesting();
    ShellWindow::SetBrowserMergeEnabledForTesting(true);
  }

  // The profile folder is the same on every call, so a second run finds what the first one saved.
  // The factory is installed before the first browser is made, and start-up tasks are run to the
  // end so that they do not mix with what a test does.
  void StartRun() {
    env_ = std::make_unique<TestBrowserEnvironment>(
        temp_.GetPath().Append("Default"));
    neighbours_ =
        std::make_unique<FakeShellWindowNeighbours>(&log_, temp_.GetPath());
    factory_ = std::make_unique<PlacingFactory>(&windows_);
    env_->task_environment().RunUntilIdle();
  }

  // Ends the run; the windows let their browsers go first.
  void EndRun(bool crash) {
    // TearDown() runs even when SetUp() stopped at a failed check, and then there is no run to
    // end.
    if (!env_) {
      return;
    }
    // Each pass removes the last window from the list, so the loop comes to an end.
    while (!windows_.empty()) {
      DestroyWindow(windows_.back().get());
    }
    // Uninstalls the callback before the environment goes, so no browser can be placed through it
    // during the shutdown.
    factory_.reset();
    if (crash) {
      env_->Crash();
    }
    env_.reset();
    neighbours_.reset();
  }

  // Destroys |window| once it let its browsers go.
  void DestroyWindow(ShellWindow* window) {
    // The adapter lets go of its window before it is removed, so it keeps no pointer to a window
    // about to be destroyed. The browsers live on: the adoption test still reads the tabs of one
    // after its window is gone.
    while (!window->browser_windows().empty()) {
      ShellBrowserWindow* adapter = window->browser_windows().back();
      static_cast<FakeShellBrowserWindow*>(adapter)->set_shell_window(nullptr);
      window->RemoveBrowserWindow(adapter);
    }
    // Erasing the owning pointer is what destroys the window.
    std::erase_if(windows_, [window](const std::unique_ptr<ShellWindow>& w) {
      return w.get() == window;
    });
  }

  // A member cannot serve as a default argument, so a null profile stands for the profile of the
  // current run.
  Browser* CreateBrowser(Browser::Type type = Browser::TYPE_NORMAL,
                         Profile* profile = nullptr) {
    Browser::CreateParams params(type, profile ? profile : env_->profile(),
                                 /*user_gesture=*/true);
    return Browser::Create(params);
  }

  // A browser in a window of its own.
  Browser* CreateBrowserInNewWindow() {
    // The flag outranks the last active window, so this makes a new window even when others are
    // open. Creating the browser uses the target up.
    SetPendingBrowserTarget(nullptr, /*new_window=*/true, "");
    return CreateBrowser();
  }

  // Null for a browser that has no shell adapter, such as DevTools, so tests can compare the
  // result directly.
  ShellWindow* WindowOf(Browser* browser) {
    ShellBrowserWindow* adapter = ShellBrowserWindow::FromBrowser(browser);
    return adapter ? adapter->GetShellWindow() : nullptr;
  }

  void SaveSession() {
    // Moves the test clock past the save delay, so the delayed write runs without a real wait.
    env_->task_environment().FastForwardBy(
        sessions::CommandStorageManager::kSaveDelay);
  }

  base::ScopedTempDir temp_;
  // The two logs are separate: this one gets the calls on the fake views and neighbours, while the
  // other is installed for the calls that the shell's stubs record.
  ShellCallLog log_;
  ShellCallLog stub_log_;
  ScopedShellCallLog stub_log_installed_{&stub_log_};
  FakeShellBridges bridges_;
  ScopedFakeShellMacViews fake_views_{&log_, &bridges_};
  // Optional because the override needs the path of the temporary folder, which is known only once
  // SetUp() has made it.
  std::optional<base::ScopedPathOverride> user_data_;
  std::unique_ptr<TestBrowserEnvironment> env_;
  std::unique_ptr<FakeShellWindowNeighbours> neighbours_;
  std::vector<std::unique_ptr<ShellWindow>> windows_;
  // Declared after the window list it points to, so it would be destroyed before the list.
  std::unique_ptr<PlacingFactory> factory_;
};

TEST_F(ShellWindowPlacementTest, PrecedenceTable) {
  // Three real windows, each different, so the pointer in a result shows which of the facts won.
  ShellWindow* pending = WindowOf(CreateBrowserInNewWindow());
  ShellWindow* restored = WindowOf(CreateBrowserInNewWindow());
  ShellWindow* last_active = WindowOf(CreateBrowserInNewWindow());
  ASSERT_TRUE(pending && restored && last_active);
  ASSERT_EQ(windows_.size(), 3u);

  const ShellBrowserKind kMain = ShellBrowserKind::kMain;
  // The facts are listed in field order: kind, private, pending window, new window wanted, pending
  // space, restoring key, restoring window, last active window, application opening a window. Rows
  // that leave out trailing values get the defaults. Most rows fill in facts of lower rank too, so
  // that a wrong order shows up: the pending row also has a restoring key and a last active
  // window, and must still pick the pending one.
  struct Case {
    const char* name;
    ShellPlacementFacts facts;
    Rule rule;
    ShellWindow* window;
    std::string new_key;
    std::string space_id;
  } cases[] = {
      {"feature off or not hosted",
       {ShellBrowserKind::kNotHosted, false, pending, true, "sp", "w_k:1",
        restored, last_active},
       Rule::kNotHosted,
       nullptr},
      {"popup, whatever is pending or restoring",
       {ShellBrowserKind::kPopup, false, pending, true, "sp", "w_k:1", restored,
        last_active},
       Rule::kPopupWindow,
       nullptr},
      {"pending target first",
       {kMain, false, pending, true, "sp", "w_k:1", restored, last_active},
       Rule::kPendingWindow,
       pending,
       "",
       "sp"},
      {"private keeps its space in the pending target",
       {kMain, true, pending, false, "sp", "", nullptr, last_active},
       Rule::kPendingWindow,
       pending,
       "",
       ShellWindow::kPrivateSpaceId},
      {"a fresh window asked for",
       {kMain, false, nullptr, true, "sp", "w_k:1", restored, last_active},
       Rule::kNewWindowWanted,
       nullptr,
       "",
       "sp"},
      {"private joins the last active, even while restoring",
       {kMain, true, nullptr, false, "", "w_k:1", restored, last_active},
       Rule::kPrivateJoinsLastActive,
       last_active,
       "",
       ShellWindow::kPrivateSpaceId},
      {"private without windows: the restoring key's",
       {kMain, true, nullptr, false, "", "w_k:1", restored, nullptr},
       Rule::kRestoredWindow,
       restored,
       "",
       ShellWindow::kPrivateSpaceId},
      {"restored joins the window of its key",
       {kMain, false, nullptr, false, "", "w_k:1", restored, last_active},
       Rule::kRestoredWindow,
       restored},
      {"restored key of no open window: a new window under it",
       {kMain, false, nullptr, false, "", "w_k:1", nullptr, last_active},
       Rule::kNewRestoredWindow,
       nullptr,
       "w_k:1"},
      {"last active",
       {kMain, false, nullptr, false, "", "", nullptr, last_active},
       Rule::kLastActive,
       last_active},
      {"the application opens a new window",
       {kMain, false, nullptr, false, "", "", nullptr, last_active, true},
       Rule::kNewWindow,
       nullptr},
      {"private while the application opens a new window",
       {kMain, true, nullptr, false, "", "", nullptr, last_active, true},
       Rule::kNewWindow,
       nullptr,
       "",
       ShellWindow::kPrivateSpaceId},
      {"no window at all",
       {kMain, false, nullptr, false, "", "", nullptr, nullptr},
       Rule::kNewWindow,
       nullptr},
  };
  // The row with a restoring key but no window for it runs past the pending, new-window and
  // private checks. It then finds a null restoring window, so it yields kNewRestoredWindow and
  // hands on w_k:1 as the key of the window to make.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShellPlacement placement = ChooseShellPlacement(c.facts);
    EXPECT_EQ(placement.rule, c.rule);
    EXPECT_EQ(placement.window, c.window);
    EXPECT_EQ(placement.new_window_key, c.new_key);
    EXPECT_EQ(placement.space_id, c.space_id);
    // A browser that is not hosted returns before a kind is set, so its row relies on the default
    // kind being the same as kMain.
    EXPECT_EQ(placement.new_window_kind, c.rule == Rule::kPopupWindow
                                             ? ShellWindow::kPopup
                                             : ShellWindow::kMain);
  }
}

TEST_F(ShellWindowPlacementTest, BrowsersArePlacedThroughTheWindowFactory) {
  Browser* first = CreateBrowser();
  ShellWindow* main = WindowOf(first);
  ASSERT_TRUE(main);
  // No window exists yet and nothing is pending or restoring, so the choice falls through to the
  // last rule.
  EXPECT_EQ(factory_->placements().back().rule, Rule::kNewWindow);
  main->widget()->Show();

  // The next browser joins the last active window; a popup never does.
  EXPECT_EQ(WindowOf(CreateBrowser()), main);
  EXPECT_EQ(factory_->placements().back().rule, Rule::kLastActive);
  Browser* popup = CreateBrowser(Browser::TYPE_POPUP);
  ASSERT_TRUE(WindowOf(popup));
  EXPECT_TRUE(WindowOf(popup)->is_popup());
  EXPECT_EQ(factory_->placements().back().rule, Rule::kPopupWindow);

  // The private browser joins the last active window with its own space.
  Browser* private_browser = CreateBrowser(
      Browser::TYPE_NORMAL, env_->profile()->GetPrimaryOTRProfile(true));
  // The popup created just before did not become the window to join: the last active window still
  // means the main one.
  EXPECT_EQ(WindowOf(private_browser), main);
  EXPECT_EQ(factory_->placements().back().space_id,
            ShellWindow::kPrivateSpaceId);

  // DevTools keep the platform's window.
  const size_t placed = factory_->placements().size();
  // The count of placements shows that the factory was not asked at all, which is stronger than a
  // kNotHosted answer from it.
  Browser* devtools = CreateBrowser(Browser::TYPE_DEVTOOLS);
  EXPECT_EQ(WindowOf(devtools), nullptr);
  EXPECT_EQ(factory_->placements().size(), placed);
}

TEST_F(ShellWindowPlacementTest, PendingTargetIsOneSlotClearedOnEveryPath) {
  ShellWindow* first = WindowOf(CreateBrowserInNewWindow());
  ShellWindow* second = WindowOf(CreateBrowserInNewWindow());
  ASSERT_TRUE(first && second);
  ASSERT_NE(first, second);

  // A second writer overwrites the first; a popup leaves it for the next
  // main browser, which consumes it.
  SetPendingBrowserTarget(first, false, "sp_one");
  SetPendingBrowserTarget(second, false, "sp_two");
  CreateBrowser(Browser::TYPE_POPUP);
  // The slot went from the first window to the second, and the popup in between left it alone, so
  // this browser joins the second window with the second space.
  EXPECT_EQ(WindowOf(CreateBrowser()), second);
  EXPECT_EQ(factory_->placements().back().space_id, "sp_two");
  EXPECT_EQ(factory_->placements().back().rule, Rule::kPendingWindow);
  // The browser before it emptied the slot, so this one is placed by some other rule.
  CreateBrowser();
  EXPECT_NE(factory_->placements().back().rule, Rule::kPendingWindow);
  EXPECT_EQ(factory_->placements().back().space_id, "");

  // A space id alone is no target; a window gone is none either.
  SetPendingBrowserTarget(nullptr, false, "sp_alone");
  // With neither a window nor the new-window flag, taking the target drops the space id.
  PendingBrowserTarget taken = TakePendingBrowserTarget();
  EXPECT_FALSE(taken.window);
  EXPECT_EQ(taken.space_id, "");
  SetPendingBrowserTarget(second, false, "sp_gone");
  // The slot holds a weak pointer, so destroying the window turns the target into one with no
  // window. The space id then goes as well, as in the case above.
  DestroyWindow(second);
  taken = TakePendingBrowserTarget();
  EXPECT_FALSE(taken.window);
  EXPECT_FALSE(taken.new_window);
  EXPECT_EQ(taken.space_id, "");

  // A writer whose browser was never made (creation failed, or a nested
  // writer ran in between) leaves nothing behind.
  {
    ScopedPendingBrowserTarget outer(first, false, "sp_outer");
    { ScopedPendingBrowserTarget inner(nullptr, true, "sp_inner"); }
    // The inner object overwrote the outer target and emptied the slot when it went. It did not
    // put the outer target back, so there is nothing to take here.
    EXPECT_FALSE(TakePendingBrowserTarget().new_window);
    // Fills the slot again by hand while the outer object still lives. Its destructor at the
    // closing brace empties the slot whoever filled it.
    SetPendingBrowserTarget(first, true, "sp_again");
  }
  taken = TakePendingBrowserTarget();
  EXPECT_FALSE(taken.window);
  EXPECT_FALSE(taken.new_window);
  // The second window was destroyed above and the slot is empty, so the last active window is the
  // first one.
  EXPECT_EQ(WindowOf(CreateBrowser()), first);
  EXPECT_EQ(factory_->placements().back().rule, Rule::kLastActive);
}

TEST_F(ShellWindowPlacementTest, AdoptionAndRelease) {
  // Two browsers adopted in one turn: one clean-up, the follow-ups of a
  // main window each time, none for a popup.
  // The follow-up shows up as the downloads button's state.
  const auto follow_ups = [this] {
    // Counts the entries since the log was last cleared, so each step below clears it before
    // acting.
    return log_.Matching("page_overlay.SetDownloadButtonShown").size();
  };
  stub_log_.Clear();
  log_.Clear();
  Browser* first = CreateBrowser();
  ShellWindow* main = WindowOf(first);
  Browser* second = CreateBrowser();
  ASSERT_EQ(WindowOf(second), main);
  // (Asking for the waiting links is the links queue's, tested there.)
  EXPECT_TRUE(stub_log_.entries().empty());
  // Two browsers were adopted since the log was cleared, with one follow-up for each.
  EXPECT_EQ(follow_ups(), 2u);
  log_.Clear();
  Browser* popup = CreateBrowser(Browser::TYPE_POPUP);
  EXPECT_TRUE(stub_log_.entries().empty());
  EXPECT_EQ(follow_ups(), 0u);
  // The posted clean-up leaves one placeholder behind the real tab.
  env_->AddTab(first, GURL("https://a.example/"));
  // The tabs are added before the posted clean-up has run. It therefore meets one real tab and two
  // placeholders, and three tabs become two.
  env_->AddTab(first, GURL(kShellEmptyTabUrl));
  env_->AddTab(first, GURL(kShellEmptyTabUrl));
  env_->task_environment().RunUntilIdle();
  TabStripModel* first_tabs = first->tab_strip_model();
  ASSERT_EQ(first_tabs->count(), 2);
  EXPECT_FALSE(IsShellEmptyTab(first_tabs->GetWebContentsAt(0)));
  EXPECT_TRUE(IsShellEmptyTab(first_tabs->GetWebContentsAt(1)));

  // The first browser adopted is the active one; adoption order is kept.
  EXPECT_EQ(main->active_browser_window(),
            ShellBrowserWindow::FromBrowser(first));
  EXPECT_EQ(main->browser_windows(),
            (std::vector<ShellBrowserWindow*>{
                ShellBrowserWindow::FromBrowser(first),
                ShellBrowserWindow::FromBrowser(second)}));
  // The popup is the active browser of its own window and does not appear in the main window's
  // list.
  EXPECT_EQ(WindowOf(popup)->active_browser_window(),
            ShellBrowserWindow::FromBrowser(popup));

  // Releasing the active browser activates the first one left; the last
  // one leaves the window empty and hidden.
  main->widget()->Show();
  stub_log_.Clear();
  log_.Clear();
  ShellBrowserWindow* first_adapter = ShellBrowserWindow::FromBrowser(first);
  // Here the removal comes first and the adapter's pointer is cleared afterwards. The checks in
  // between look at the window while the second browser is still in it.
  main->RemoveBrowserWindow(first_adapter);
  EXPECT_EQ(main->active_browser_window(),
            ShellBrowserWindow::FromBrowser(second));
  // Two refreshes of the rows when another browser takes over, against one further down when the
  // last browser leaves.
  EXPECT_EQ(log_.Matching("sidebar.SetSpaceRows").size(), 2u);
  EXPECT_TRUE(main->widget()->IsVisible());
  static_cast<FakeShellBrowserWindow*>(first_adapter)
      ->set_shell_window(nullptr);
  stub_log_.Clear();
  log_.Clear();
  ShellBrowserWindow* second_adapter = ShellBrowserWindow::FromBrowser(second);
  main->RemoveBrowserWindow(second_adapter);
  static_cast<FakeShellBrowserWindow*>(second_adapter)
      ->set_shell_window(nullptr);
  EXPECT_EQ(stub_log_.Matching("UpdateDownloadButton"),
            std::vector<std::string>());
  EXPECT_EQ(log_.Matching("sidebar.SetSpaceRows").size(), 1u);
  EXPECT_FALSE(main->widget()->IsVisible());
  EXPECT_EQ(main->active_browser_window(), nullptr);

  // A window destroyed before its clean-up ran runs nothing: the browser
  // it let go keeps its tab alone.
  Browser* third = CreateBrowserInNewWindow();
  // The browser has just been adopted, so its clean-up is posted but has not run. Destroying the
  // window before the tasks run must cancel it, and the single tab left at the end shows that no
  // placeholder was added.
  env_->AddTab(third, GURL("https://c.example/"));
  DestroyWindow(WindowOf(third));
  env_->task_environment().RunUntilIdle();
  EXPECT_EQ(third->tab_strip_model()->count(), 1);
}

TEST_F(ShellWindowPlacementTest, NewWindowGetsItsSpaceAndItsPlaceholder) {
  ShellWindow* main = WindowOf(CreateBrowser());
  main->widget()->Show();
  const std::string space =
      neighbours_->library()->CreateSpace(u"New", "Default", "", "");
  main->OpenNewWindow(env_->profile(), space);
  // A reference into the factory's list, which holds because no other browser is created before
  // its last use.
  const ShellPlacement& placement = factory_->placements().back();
  EXPECT_EQ(placement.rule, Rule::kNewWindowWanted);
  EXPECT_EQ(placement.space_id, space);
  ASSERT_EQ(windows_.back()->browser_windows().size(), 1u);
  ShellBrowserWindow* adapter = windows_.back()->browser_windows().front();
  ASSERT_TRUE(adapter);
  EXPECT_NE(adapter->GetShellWindow(), main);
  EXPECT_EQ(adapter->space_id(), space);
  TabStripModel* tabs = adapter->browser()->tab_strip_model();
  // A new window starts with the placeholder as its one tab, and that tab is active.
  ASSERT_EQ(tabs->count(), 1);
  EXPECT_TRUE(IsShellEmptyTab(tabs->GetActiveWebContents()));
  // Nothing is left pending for the next browser.
  EXPECT_FALSE(TakePendingBrowserTarget().new_window);
}

TEST_F(ShellWindowPlacementTest, AdoptionBacksUpTheSessionsOncePerProfile) {
  const base::FilePath profile_dir = env_->profile()->GetPath();
  ASSERT_TRUE(base::CreateDirectory(profile_dir.Append(kSessionsFolderName)));
  // The file has to be there before the first browser is made, because adopting that browser is
  // what starts the copy. The copy is finished once the tasks have run.
  ASSERT_TRUE(base::WriteFile(
      profile_dir.Append(kSessionsFolderName).Append("Session_1"), "before"));
  CreateBrowser();
  env_->task_environment().RunUntilIdle();
  const base::FilePath backup =
      profile_dir.Append(kSessionsBackupFolderName).Append("Session_1");
  std::string contents;
  ASSERT_TRUE(base::ReadFileToString(backup, &contents));
  EXPECT_EQ(contents, "before");

  // A second browser of the profile copies nothing again.
  ASSERT_TRUE(base::WriteFile(
      profile_dir.Append(kSessionsFolderName).Append("Session_1"), "after"));
  ASSERT_TRUE(base::DeletePathRecursively(
      profile_dir.Append(kSessionsBackupFolderName)));
  // The backup folder was deleted and the source changed, so a second copy would make the file
  // appear again. A new window is used here to show that the limit goes by profile and not by
  // window.
  CreateBrowserInNewWindow();
  env_->task_environment().RunUntilIdle();
  EXPECT_FALSE(base::PathExists(backup));
}

// A simulated restart over one folder: the browsers of each main window
// come back together in a window of the same key, with the bar state.
TEST_F(ShellWindowPlacementTest, SessionRoundTripKeepsWindowsAndBarState) {
  Browser* a1 = CreateBrowser();
  ShellWindow* a = WindowOf(a1);
  // Names the window outright, so the browser joins it whichever window was active last. The same
  // is done for the second window below.
  SetPendingBrowserTarget(a, false, "");
  Browser* a2 = CreateBrowser();
  Browser* b1 = CreateBrowserInNewWindow();
  ShellWindow* b = WindowOf(b1);
  SetPendingBrowserTarget(b, false, "");
  // This browser gets no tab, and the checks after the restart do not count how many browsers come
  // back under the second key.
  CreateBrowser();
  Browser* popup = CreateBrowser(Browser::TYPE_POPUP);
  ASSERT_EQ(WindowOf(a2), a);
  ASSERT_NE(a, b);
  for (Browser* browser : {a1, b1, popup}) {
    env_->AddTab(browser, GURL("https://page.test/"));
  }
  env_->AddTab(a2, GURL("https://other.test/"));
  // Hidden on one window and not on the other, so a restore that mixed up the two keys would be
  // noticed.
  b->SetBarHidden(true);
  // The keys are copied now because the windows are destroyed at the end of this run.
  const std::string key_a = a->window_key();
  const std::string key_b = b->window_key();

  // The bar entry is written only for the window whose bar is hidden, and a popup stores nothing,
  // not even a key.
  EXPECT_EQ(GetShellWindowSessionData(a1),
            (SessionData{{kShellWindowSessionKey, key_a}}));
  EXPECT_EQ(GetShellWindowSessionData(b1),
            (SessionData{{kShellWindowSessionKey, key_b},
                         {kShellBarHiddenSessionKey, "1"}}));
  EXPECT_EQ(GetShellWindowSessionData(popup), SessionData());
  // The save is delayed, so it has to be let through before the crash.
  SaveSession();
  EndRun(/*crash=*/true);

  // Starts over in the same folder with new windows. Pointers from the first run are dead, so from
  // here on the two runs are matched by key alone.
  StartRun();
  std::vector<Browser*> restored = env_->RestoreLastSession();
  std::map<std::string, std::vector<Browser*>> by_key;
  int popups = 0;
  for (Browser* browser : restored) {
    ShellWindow* window = WindowOf(browser);
    ASSERT_TRUE(window);
    // Popups carry no saved key, so they are counted apart and kept out of the grouping.
    if (window->is_popup()) {
      ++popups;
      continue;
    }
    by_key[window->window_key()].push_back(browser);
  }
  EXPECT_EQ(popups, 1);
  // Exactly two keys came back, so no browser was put in a main window under some third key.
  ASSERT_EQ(by_key.size(), 2u);
  ASSERT_EQ(by_key.count(key_a), 1u);
  ASSERT_EQ(by_key.count(key_b), 1u);
  // Fatal, because the next line reads both entries. Both browsers must share one window object,
  // not just have equal keys.
  ASSERT_EQ(by_key[key_a].size(), 2u);
  EXPECT_EQ(WindowOf(by_key[key_a][0]), WindowOf(by_key[key_a][1]));
  EXPECT_FALSE(WindowOf(by_key[key_a][0])->bar_hidden());
  EXPECT_TRUE(WindowOf(by_key[key_b][0])->bar_hidden());
  EXPECT_EQ(RestoringWindowKey(), "");
}

}  // namespace
}  // namespace halvex
