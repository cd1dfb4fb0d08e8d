/*
 * Builds real ShellWindow objects on top of fake views, fake neighbours and fake browser adapters,
 * and checks how they start, lay out, save, react and close. The fakes write the calls they
 * receive as text into a log, so a typical test clears the log, acts on the window and compares
 * the entries. Much of the window's work is posted, above all the reading of the saved layout, so
 * a test must let the tasks run before it looks at the settled state, or hold them back to look at
 * the time before. The layout state is shared by the whole process and is reset around each test.
 */
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/core/tab_identity_data.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/scoped_path_override.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/ui/accelerator_table.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/chrome_paths.h"
#include "chrome/test/base/test_browser_environment.h"
#include "components/zoom/zoom_controller.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_mac_platform.h"
#include "halvex/browser/ui/mac/test/fake_shell_mac_views.h"
#include "halvex/browser/ui/mac/test/fake_shell_page_dialogs_bridge.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_command_result.h"
#include "halvex/browser/window/shell_command_table.h"
#include "halvex/browser/window/shell_devtools_dock.h"
#include "halvex/browser/window/shell_shortcuts.h"
#include "halvex/browser/window/shell_window_layout.h"
#include "halvex/browser/window/shell_window_views.h"
#include "halvex/browser/window/test/fake_shell_browser_window.h"
#include "halvex/browser/window/test/fake_shell_window_neighbours.h"
#include "ui/display/screen.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/widget/widget.h"
#include "ui/views/widget/widget_delegate.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using Entries = std::vector<std::string>;

// Member order matters, since C++ destroys members from last to first: the logs come before the
// fakes that hold pointers to them, and the bridges before the fake views that use them. The
// adapter factory is made with the fixture itself, so it is in place before SetUp creates the
// first browser.
class ShellWindowTest : public testing::Test {
 protected:
  // The temporary directory comes first because the profile, the user data override and the
  // neighbours all take their paths from it. The layout state is reset before a window exists, so
  // a layout loaded by an earlier test cannot leak in.
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    env_ = std::make_unique<TestBrowserEnvironment>(
        temp_.GetPath().Append("Default"));
    user_data_.emplace(chrome::DIR_USER_DATA, temp_.GetPath());
    ResetShellWindowLayoutForTesting();
    neighbours_ =
        std::make_unique<FakeShellWindowNeighbours>(&log_, temp_.GetPath());
    browser_ = env_->CreateBrowser();
    env_->task_environment().RunUntilIdle();  // the library loads
  }

  // The adapter of a new browser (adoption itself is not the window's yet).
  ShellBrowserWindow* NewAdapter() {
    return FakeShellWindowFactory::AdapterOf(env_->CreateBrowser());
  }

  // Windows go first, since they still use the browser and the neighbours. Tasks they leave behind
  // then run while the environment is alive to run them. The environment goes before the adapter
  // factory, and the layout state is reset last, after everything that could still change it.
  void TearDown() override {
    windows_.clear();
    env_->task_environment().RunUntilIdle();
    neighbours_.reset();
    env_.reset();
    adapters_.reset();
    ResetShellWindowLayoutForTesting();
  }

  // The fixture owns the window; the returned pointer is good until DestroyWindow() or TearDown().
  // An empty key makes the window create its own. Windows made here share one browser, so tests
  // that need distinct browsers hand in adapters.
  ShellWindow* MakeWindow(int kind = ShellWindow::kMain,
                          const std::string& key = std::string()) {
    windows_.push_back(std::make_unique<ShellWindow>(browser_, key, kind));
    return windows_.back().get();
  }

  // Erasing the owning pointer runs the window's destructor at once, and the caller's pointer
  // dangles afterwards. A pointer that is not in the list is ignored.
  void DestroyWindow(ShellWindow* window) {
    std::erase_if(windows_, [window](const std::unique_ptr<ShellWindow>& w) {
      return w.get() == window;
    });
  }

  void RunUntilIdle() { env_->task_environment().RunUntilIdle(); }

  base::ScopedTempDir temp_;
  ShellCallLog log_;
  // Kept apart from log_: calls reported through the installed scoped log, such as
  // "ShowSpacesTip()", land here, while the bridges and neighbours write to log_.
  ShellCallLog stub_log_;
  ScopedShellCallLog stub_log_installed_{&stub_log_};
  FakeShellBridges bridges_;
  ScopedFakeShellMacViews fake_views_{&log_, &bridges_};
  ScopedFakeShellPageDialogsBridges page_dialog_bridges_{&log_};
  std::unique_ptr<TestBrowserEnvironment> env_;
  std::unique_ptr<FakeShellWindowFactory> adapters_ =
      std::make_unique<FakeShellWindowFactory>();
  std::optional<base::ScopedPathOverride> user_data_;
  std::unique_ptr<FakeShellWindowNeighbours> neighbours_;
  Browser* browser_ = nullptr;
  std::vector<std::unique_ptr<ShellWindow>> windows_;
};

// The complete lists are compared, so a call that is added, missing or moved fails the test even
// if the window still works. A change of the build order in the window has to be repeated here on
// purpose.
TEST_F(ShellWindowTest, MainWindowIsBuiltAndDestroyedInOrder) {
  ShellWindow* window = MakeWindow();
  EXPECT_EQ(
      log_.entries(),
      (Entries{"CreateOverview", "CreateShellMacViews",
               "sidebar.SetDownloadsDelegate(delegate)",
               "page_overlay.SetDownloadsDelegate(delegate)",
               "CreateCommandBarModel", "toolbar.CreateHostView",
               "page_overlay.CreateBoxHostView", "page_overlay.CreateHostView",
               "command_bar.CreateHostView", "sidebar.CreateHostView",
               "overview.GetNativeView", "sidebar.SetPinned(true)",
               "sidebar.SetLibraryCollapsed(false, false)",
               "CreateDeviceTabsLayer", "ShouldShowWelcome",
               // The widget's first layout refreshes the panes, and
               // with them the find bar.
               "page_overlay.SetFindBar(false, false)",
               "page_overlay.SetFindBar(false, false)",
               "toolbar.SetBrowserView(widget)", "overview.Layout(window)",
               "window_frame.Attach(window)", "CreateModalDialogHost",
               "page_dialogs.SetParentView(window)", "AddWindowObservers",
               "AddPermissionPromptCallback", "AddPageRequestCallback",
               "sidebar.SetNoticesDelegate(delegate)",
               "page_overlay.SetNoticesDelegate(delegate)",
               "CreateNoticesModel", "ScheduleNoticesChanged",
               "ApplyUpdateStatus"}));
  // The bridges report to the window; the overview delegate comes with the
  // overview.
  EXPECT_EQ(bridges_.delegates.sidebar, window);
  // One window object serves as delegate for several bridges; the sidebar and the downloads
  // pointers must both lead back to it.
  EXPECT_EQ(bridges_.delegates.downloads, window);

  EXPECT_EQ(window->widget()->GetName(), "HalvexShellWindow");
  EXPECT_EQ(ShellWindow::ForNativeWindow(window->widget()), window);
  EXPECT_EQ(window->widget()->GetContentsView(), window->root_view());
  EXPECT_TRUE(window->widget()->widget_delegate()->CanMaximize());
  EXPECT_TRUE(IsKeyboardUseMonitorInstalled());

  // The layout reply arrives later.
  log_.Clear();
  RunUntilIdle();
  // (The box refresh after it refreshes the find bar.)
  EXPECT_EQ(log_.entries(),
            (Entries{"sidebar.SetLibraryCollapsed(false, false)",
                     "page_overlay.SetFindBar(false, false)"}));

  log_.Clear();
  // The window observers are removed before the frame and the view bridges go, so no window event
  // reaches a half-destroyed window. The overview's native view goes before the Overview object
  // itself. An empty main window list at the end shows that the destructor also took the window
  // out of the registry.
  DestroyWindow(window);
  EXPECT_EQ(
      log_.entries(),
      (Entries{"~page_dialogs", "~DeviceTabsLayer", "~CommandBarModel",
               "RemoveWindowObservers", "~ModalDialogHost", "~window_frame",
               "~overview", "~page_overlay", "~command_bar", "~toolbar",
               "~sidebar", "~Overview", "~NoticesModel"}));
  EXPECT_TRUE(ShellWindow::GetMainWindows().empty());
}

TEST_F(ShellWindowTest, PopupWindowHasNoFrameSidebarWelcomeOrLayout) {
  // The welcome is switched on so that its absence proves the popup rule: a popup does not even
  // ask whether it is due. The library state is sent once, while the window is built; a main
  // window sends it again after the layout reply.
  neighbours_->set_show_welcome(true);
  ShellWindow* window = MakeWindow(ShellWindow::kPopup);
  RunUntilIdle();
  const Entries& entries = log_.entries();
  auto has = [&](const std::string& entry) {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
  };
  EXPECT_TRUE(has("toolbar.EnsurePopupBar"));
  EXPECT_FALSE(has("ShouldShowWelcome"));
  EXPECT_FALSE(has("window_frame.Attach(window)"));
  EXPECT_EQ(log_.Matching("sidebar.SetLibraryCollapsed").size(), 1u);
  EXPECT_EQ(window->welcome_profile(), nullptr);
  EXPECT_FALSE(window->sidebar_host()->GetVisible());
  EXPECT_EQ(window->widget()->GetName(), "HalvexPopupWindow");
  EXPECT_EQ(window->page_column()->strip_height(), 28);
  EXPECT_TRUE(ShellWindow::GetMainWindows().empty());
  EXPECT_EQ(ShellWindow::GetPopupWindows(), std::vector<ShellWindow*>{window});
}

// The question is asked anew for each window that is built, so switching the fake's answer between
// two windows changes only the second one.
TEST_F(ShellWindowTest, WelcomeProfileOnlyWhenDue) {
  neighbours_->set_show_welcome(true);
  EXPECT_EQ(MakeWindow()->welcome_profile(), browser_->profile());
  neighbours_->set_show_welcome(false);
  EXPECT_EQ(MakeWindow()->welcome_profile(), nullptr);
}

// An adopted key is "w_", any text without a colon, one colon and a whole number of milliseconds
// that fills the rest. The text may be empty and the number may have a sign, so "w_:0" and
// "w_abc:+5" pass. A second colon, a space before the number, trailing letters or a missing number
// make the window create a fresh key.
TEST_F(ShellWindowTest, WindowKeysAdoptedOrMadeAfresh) {
  struct Case {
    std::string key;
    bool adopted;
    int64_t ms;
  } cases[] = {
      {"w_0123456789ab:1700000000123", true, 1700000000123},
      {"w_anything goes here:42", true, 42},
      {"w_:0", true, 0},
      {"w_abc:-5", true, -5},
      {"w_abc:+5", true, 5},
      {"w_abc:12x", false, 0},
      {"x_abc:12", false, 0},
      {"w:12", false, 0},
      {"w_a:1:2", false, 0},
      {"w_abc", false, 0},
      {"w_abc:", false, 0},
      {"w_abc: 12", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    ShellWindow* window = MakeWindow(ShellWindow::kMain, c.key);
    if (c.adopted) {
      EXPECT_EQ(window->window_key(), c.key);
      EXPECT_EQ(window->created(),
                base::Time::FromMillisecondsSinceUnixEpoch(c.ms))
          << c.key;
    } else {
      const std::string& key = window->window_key();
      ASSERT_EQ(key.size() > 15, true) << key;
      EXPECT_EQ(key.substr(0, 2), "w_");
      // A fresh key is "w_", twelve hex digits, a colon and the creation time. The digits fill
      // positions 2 to 13, so the first other character is the colon at 14 and the milliseconds
      // begin at 15. The number must repeat created() exactly, so that the key can be read back to
      // the same time.
      EXPECT_EQ(key.find_first_not_of("0123456789abcdef", 2), 14u) << key;
      EXPECT_EQ(key[14], ':');
      EXPECT_EQ(
          key.substr(15),
          std::to_string(window->created().InMillisecondsSinceUnixEpoch()));
      EXPECT_LE(base::Time::Now() - window->created(), base::Seconds(1));
    }
  }
  // The ends of the range saturate.
  ShellWindow* far = MakeWindow(ShellWindow::kMain, "w_a:9223372036854775807");
  EXPECT_EQ(far->created(), base::Time::Max());
  // Fresh keys differ.
  EXPECT_NE(MakeWindow()->window_key(), MakeWindow()->window_key());
}

// The windows are registered out of time order so that registry order and creation order can be
// told apart. The one without browsers has the earliest time, 500, and would come first in the
// sorted list if it were not left out.
TEST_F(ShellWindowTest, RegistryLookups) {
  ShellWindow* popup = MakeWindow(ShellWindow::kPopup);
  ShellWindow* late = MakeWindow(ShellWindow::kMain, "w_late:2000");
  ShellWindow* early = MakeWindow(ShellWindow::kMain, "w_early:1000");
  ShellWindow* same_ms = MakeWindow(ShellWindow::kMain, "w_same:1000");
  ShellWindow* empty = MakeWindow(ShellWindow::kMain, "w_empty:500");
  late->SetBrowserWindowsForTesting({NewAdapter()});
  early->SetBrowserWindowsForTesting({NewAdapter()});
  same_ms->SetBrowserWindowsForTesting({NewAdapter()});
  popup->SetBrowserWindowsForTesting({NewAdapter()});

  EXPECT_EQ(ShellWindow::GetMainWindows(),
            (std::vector<ShellWindow*>{late, early, same_ms, empty}));
  EXPECT_EQ(ShellWindow::GetPopupWindows(), std::vector<ShellWindow*>{popup});
  // By creation time; equal milliseconds keep registry order; the window
  // without browsers is left out.
  EXPECT_EQ(ShellWindow::GetMainWindowsWithBrowsers(),
            (std::vector<ShellWindow*>{early, same_ms, late}));

  // Activated at the same instant: the later one in the registry wins.
  late->widget()->Show();
  early->widget()->Show();
  same_ms->widget()->Show();
  empty->widget()->Show();
  EXPECT_EQ(ShellWindow::GetLastActive(), same_ms);
  // Time is moved on before early is activated again, which gives it a strictly later activation
  // than the others. The popup shown afterwards is newer still but does not count for
  // GetLastActive().
  env_->task_environment().FastForwardBy(base::Seconds(1));
  early->widget()->Deactivate();
  early->widget()->Activate();
  EXPECT_EQ(ShellWindow::GetLastActive(), early);
  popup->widget()->Show();
  EXPECT_EQ(ShellWindow::GetLastActive(), early);

  struct Case {
    std::string key;
    // The lookup wants the whole key: a trailing space is enough to miss. A popup is not found
    // even by its own key, and an empty key finds nothing.
    ShellWindow* expected;
  } keys[] = {{"w_late:2000", late},     {"w_early:1000", early},
              {"w_empty:500", empty},    {popup->window_key(), nullptr},
              {"w_late:2000 ", nullptr}, {"", nullptr}};
  for (const Case& c : keys) {
    EXPECT_EQ(ShellWindow::FindByKey(c.key), c.expected) << c.key;
  }

  // A destroyed window drops out of the lookups at once, and the next most recently active main
  // window takes its place.
  DestroyWindow(early);
  EXPECT_EQ(ShellWindow::GetLastActive(), same_ms);
  EXPECT_EQ(ShellWindow::FindByKey("w_early:1000"), nullptr);
}

TEST_F(ShellWindowTest, ForNativeWindowKnowsOnlyShellWindows) {
  EXPECT_EQ(ShellWindow::ForNativeWindow(nullptr), nullptr);
  // Declared before the widget, so that the delegate outlives the widget that points to it. The
  // lookup is tried on a null pointer, a widget that was never initialised and one with a foreign
  // delegate; it must give null for each without treating the delegate as its own kind.
  views::WidgetDelegate delegate;
  views::Widget plain;
  EXPECT_EQ(ShellWindow::ForNativeWindow(&plain), nullptr);
  views::Widget::InitParams params;
  params.delegate = &delegate;
  plain.Init(std::move(params));
  EXPECT_EQ(ShellWindow::ForNativeWindow(&plain), nullptr);
  ShellWindow* window = MakeWindow();
  EXPECT_EQ(ShellWindow::ForNativeWindow(window->widget()), window);
}

// The numbers follow from a window of 1000 by 700. The pinned sidebar takes 280, leaving 720 for
// the page column; the strip takes 24 of the height, leaving 676. Child bounds are relative to
// their parent, so the page area starts at x 0, while the anchor is checked in screen coordinates:
// 280 + 720 - 12 = 988 and 24 + 8 = 32.
TEST_F(ShellWindowTest, ViewTreeLayout) {
  ShellWindow* window = MakeWindow();
  window->widget()->SetBounds(gfx::Rect(0, 0, 1000, 700));
  // Pinned sidebar: 280 wide, the page column beside it.
  EXPECT_EQ(window->sidebar_host()->bounds(), gfx::Rect(0, 0, 280, 700));
  EXPECT_EQ(window->page_column()->bounds(), gfx::Rect(280, 0, 720, 700));
  // The strip above the page area.
  EXPECT_EQ(window->toolbar_host()->bounds(), gfx::Rect(0, 0, 720, 24));
  EXPECT_EQ(window->page_area()->bounds(), gfx::Rect(0, 24, 720, 676));
  EXPECT_EQ(window->overlay_host()->bounds(), gfx::Rect(0, 0, 720, 676));
  EXPECT_EQ(window->box_container()->bounds(), gfx::Rect(0, 0, 720, 676));
  EXPECT_FALSE(window->right_page_view()->parent()->GetVisible());
  // The anchors take no events and are left out of accessibility.
  EXPECT_FALSE(window->page_anchor()->GetCanProcessEventsWithinSubtree());
  EXPECT_TRUE(window->action_anchor()->GetIsIgnoredByAccessibility());
  EXPECT_EQ(window->page_anchor()->GetAnchorBoundsInScreen(),
            gfx::Rect(280 + 720 - 12, 24 + 8, 0, 0));

  // Split: halves with a one-point gap.
  window->page_area()->set_split(true);
  window->page_area()->DeprecatedLayoutImmediately();
  EXPECT_EQ(window->left_page_view()->parent()->bounds(),
            gfx::Rect(0, 0, 360, 676));
  EXPECT_EQ(window->right_page_view()->parent()->bounds(),
            gfx::Rect(361, 0, 359, 676));

  // Unpinned: the sidebar floats over the page.
  window->SetSidebarPinned(false);
  EXPECT_EQ(window->sidebar_host()->bounds(), gfx::Rect(0, 0, 292, 700));
  EXPECT_EQ(window->page_column()->bounds(), gfx::Rect(0, 0, 1000, 700));

  // The box dock shows only with a card.
  ShellBoxContainerView* box = window->box_container();
  EXPECT_FALSE(box->box_dock()->GetVisible());
  box->set_card(gfx::Rect(100, 50, 400, 300));
  box->DeprecatedLayoutImmediately();
  EXPECT_TRUE(box->box_dock()->GetVisible());
  EXPECT_EQ(box->box_dock()->bounds(), gfx::Rect(100, 50, 400, 300));
  // Showing a card does not by itself make the container catch events; the hit rectangle decides
  // that. The point (110, 60) lies in the card but passes through until the rectangle is set, and
  // (10, 10) passes through even then.
  EXPECT_FALSE(box->HitTestRect(gfx::Rect(110, 60, 1, 1)));
  box->set_hit_rect(gfx::Rect(100, 50, 400, 300));
  EXPECT_TRUE(box->HitTestRect(gfx::Rect(110, 60, 1, 1)));
  EXPECT_FALSE(box->HitTestRect(gfx::Rect(10, 10, 1, 1)));
}

// Covers the time before and after the layout is loaded. A change made earlier is applied to the
// views but not saved, and the loaded values then replace it: with no file the sidebar goes back
// to pinned and the empty page's inset from 292 to 0.
TEST_F(ShellWindowTest, PinningTellsSidebarOverlayAndSavesOnceLoaded) {
  ShellWindow* window = MakeWindow();
  window->SetEmptyStateForTesting(true);
  // Before the layout is loaded nothing is written.
  window->SetSidebarPinned(false);
  EXPECT_EQ(log_.Matching("sidebar.SetPinned").back(),
            "sidebar.SetPinned(false)");
  EXPECT_EQ(log_.Matching("page_overlay.SetEmptyState").back(),
            "page_overlay.SetEmptyState(true, 292)");
  env_->task_environment().RunUntilIdle();
  // The loaded layout (no file) pins the sidebar again.
  EXPECT_TRUE(window->sidebar_pinned());
  EXPECT_EQ(log_.Matching("page_overlay.SetEmptyState").back(),
            "page_overlay.SetEmptyState(true, 0)");
  EXPECT_FALSE(base::PathExists(GetShellWindowLayoutPath()));

  // An override holds the sidebar unpinned without changing the setting.
  log_.Clear();
  // The override wins over the setting while it is on. The second update sends nothing, because
  // the resulting state has not changed; the log holds one entry for two calls.
  window->SetPinOverrideForTesting(true, false);
  window->UpdateSidebarPinned();
  window->UpdateSidebarPinned();
  EXPECT_EQ(log_.Matching("sidebar.SetPinned"),
            Entries{"sidebar.SetPinned(false)"});
  window->SetPinOverrideForTesting(false, false);

  // The layout is loaded by now, so this change reaches the file. The write is posted, hence the
  // run before each read. The pin request then flips the setting back, and that is saved as well.
  window->SetSidebarPinned(false);
  RunUntilIdle();
  EXPECT_FALSE(ReadShellWindowLayoutFile(GetShellWindowLayoutPath()).pinned);
  window->OnSidebarPinRequested();
  RunUntilIdle();
  EXPECT_TRUE(ReadShellWindowLayoutFile(GetShellWindowLayoutPath()).pinned);
}

TEST_F(ShellWindowTest, HostileLayoutFileIsNeverWrittenBeforeTheLoad) {
  const base::FilePath path = GetShellWindowLayoutPath();
  ASSERT_TRUE(base::CreateDirectory(path.DirName()));
  // Cut off in the middle of nested lists, so it does not parse as JSON. Both writing paths are
  // tried before the load and the bytes must stay as they are: saving that early would replace the
  // user's file with values that were never read from it.
  const std::string hostile = "{\"sidebar\": {\"pinned\": [[[[";
  ASSERT_TRUE(base::WriteFile(path, hostile));
  ShellWindow* window = MakeWindow();
  window->SetSidebarPinned(false);
  window->SaveLayout();
  std::string text;
  ASSERT_TRUE(base::ReadFileToString(path, &text));
  EXPECT_EQ(text, hostile);
  RunUntilIdle();
  // Read as the defaults.
  EXPECT_TRUE(window->sidebar_pinned());
  EXPECT_FALSE(window->library_collapsed());
}

TEST_F(ShellWindowTest, LayoutStateIsSharedAndSetByTheFirstReplyOnly) {
  // Holds values that differ from the defaults, so a field that is not read shows up. The negative
  // box width is taken as 0 while the height of 500 is kept, which shows that each size is checked
  // by itself.
  ShellWindowLayout saved;
  saved.pinned = false;
  saved.library_collapsed = true;
  saved.tabs_collapsed = true;
  saved.box_width = -3;
  saved.box_height = 500;
  saved.spaces = {{"sp_gone", false}};
  ASSERT_TRUE(WriteShellWindowLayoutFile(GetShellWindowLayoutPath(), saved));

  ShellWindow* first = MakeWindow();
  RunUntilIdle();
  EXPECT_FALSE(first->sidebar_pinned());
  EXPECT_TRUE(first->library_collapsed());  // the process-wide value
  EXPECT_TRUE(first->tabs_collapsed());
  EXPECT_EQ(first->box_size(), gfx::Size(0, 500));
  EXPECT_EQ(log_.Matching("sidebar.SetLibraryCollapsed").back(),
            "sidebar.SetLibraryCollapsed(true, true)");
  ShellWindowLayoutState& state = GetShellWindowLayoutState();
  EXPECT_TRUE(state.loaded);
  // Changes the shared state after the first load. If the second window's reply were applied too,
  // the file would set the library back to collapsed and remove the added space.
  state.library_collapsed = false;
  state.spaces["sp_later"] = true;

  // A second window keeps the state the process has now.
  ShellWindow* second = MakeWindow();
  RunUntilIdle();
  EXPECT_FALSE(second->library_collapsed());
  EXPECT_TRUE(state.spaces.contains("sp_later"));

  // Saving drops the spaces the loaded library does not have.
  ASSERT_TRUE(neighbours_->library()->loaded());
  const std::string kept =
      neighbours_->library()->CreateSpace(u"Work", "Default", "", "");
  RunUntilIdle();
  // Three spaces are in the state now: one from the file, one added above and this one, the only
  // one the library knows. Saving keeps just that one. The filter relies on the library being
  // loaded, as asserted above; an unloaded library would look as if it had no spaces.
  state.spaces[kept] = true;
  second->SaveLayout();
  RunUntilIdle();
  const ShellWindowLayout written =
      ReadShellWindowLayoutFile(GetShellWindowLayoutPath());
  EXPECT_EQ(written.spaces, (std::map<std::string, bool>{{kept, true}}));
  EXPECT_FALSE(written.library_collapsed);
  EXPECT_TRUE(written.tabs_collapsed);
  EXPECT_EQ(written.box_height, 500);
}

TEST_F(ShellWindowTest, LayoutReplyToADestroyedWindowIsDropped) {
  // The window is destroyed before the tasks run, so its layout reply is still on the way. It must
  // neither touch the bridges of the destroyed window nor mark the shared state as loaded, or the
  // next window would skip its own load.
  DestroyWindow(MakeWindow());
  log_.Clear();
  RunUntilIdle();
  EXPECT_TRUE(log_.Matching("sidebar.").empty());
  // The reply went nowhere, so the process state was not loaded by it.
  EXPECT_FALSE(GetShellWindowLayoutState().loaded);
}

// Two requests before the tasks run must lead to one refresh. For the sidebar rows this is read
// from the log; for the now-playing refresh the number of waiting tasks is compared, which rises
// by one for two calls. The later rounds show that the pending mark is cleared once the task has
// run.
TEST_F(ShellWindowTest, CoalescedRefreshesRunOnceAndNotAfterTheWindow) {
  ShellWindow* window = MakeWindow();
  RunUntilIdle();
  stub_log_.Clear();
  log_.Clear();
  window->ScheduleSidebarRows();
  window->ScheduleSidebarRows();
  base::test::TaskEnvironment& tasks = env_->task_environment();
  const size_t pending = tasks.GetPendingMainThreadTaskCount();
  window->ScheduleNowPlaying();
  window->ScheduleNowPlaying();
  EXPECT_EQ(pending + 1, tasks.GetPendingMainThreadTaskCount());
  RunUntilIdle();
  EXPECT_EQ(log_.Matching("sidebar.SetEntryRows").size(), 1u);
  // Once it ran, the next one is posted again.
  const size_t after_run = tasks.GetPendingMainThreadTaskCount();
  window->ScheduleNowPlaying();
  EXPECT_EQ(after_run + 1, tasks.GetPendingMainThreadTaskCount());
  RunUntilIdle();
  // Again after the first ran.
  window->ScheduleSidebarRows();
  RunUntilIdle();
  EXPECT_EQ(log_.Matching("sidebar.SetEntryRows").size(), 2u);

  // Posted work is bound to the window and dropped with it.
  window->ScheduleSidebarRows();
  window->ScheduleNowPlaying();
  // Three kinds of posted work are waiting when the window goes. The logs are cleared after the
  // destruction, so entries written by the destructor itself are not mistaken for late tasks.
  window->OnLibraryChanged();
  DestroyWindow(window);
  stub_log_.Clear();
  log_.Clear();
  RunUntilIdle();
  EXPECT_TRUE(stub_log_.entries().empty());
  EXPECT_TRUE(log_.entries().empty());

  // A popup window has no sidebar rows.
  ShellWindow* popup = MakeWindow(ShellWindow::kPopup);
  popup->ScheduleSidebarRows();
  RunUntilIdle();
  EXPECT_TRUE(log_.Matching("sidebar.SetEntryRows").empty());
}

// Two library changes in a row must give one tip check and one build of the sync notices, in that
// order. The first run of the tasks clears the start-up work out of the way, so that only the two
// changes are counted.
TEST_F(ShellWindowTest, LibraryChangesRunTipAndSyncNoticesOnce) {
  ShellWindow* window = MakeWindow();
  RunUntilIdle();
  stub_log_.Clear();
  window->OnLibraryChanged();
  window->OnLibraryChanged();
  RunUntilIdle();
  EXPECT_EQ(stub_log_.entries(),
            (Entries{"ShowSpacesTip()", "BuildSyncNotices()"}));
}

// Ids count up from 1 even when the sidebar does not show the question: the first call returns 0
// but used id 1, so the next one is 2. A stored answer is dropped by the first close report for
// its id, accepted or not, and runs only when that report says accepted. Unknown ids leave the
// waiting answer in place.
TEST_F(ShellWindowTest, ConfirmationsAnswerOnceAndOnlyWhenAccepted) {
  ShellWindow* window = MakeWindow();
  int answers = 0;
  auto answer = [&answers] { ++answers; };
  ShellSidebarConfirmation question;
  question.title = u"Delete?";

  // Not shown: the answer is forgotten again.
  EXPECT_EQ(window->AskConfirmation(question, base::BindOnce(answer)), 0);
  EXPECT_EQ(bridges_.sidebar->last_confirmation().id, 1);
  window->OnMenuClosed(1, true);
  EXPECT_EQ(answers, 0);

  bridges_.sidebar->set_confirmation_shown(true);
  const int declined =
      window->AskConfirmation(question, base::BindOnce(answer));
  EXPECT_EQ(declined, 2);
  window->OnMenuClosed(declined, false);
  window->OnMenuClosed(declined, true);  // already answered
  EXPECT_EQ(answers, 0);

  const int accepted =
      window->AskConfirmation(question, base::BindOnce(answer));
  window->OnMenuClosed(99, true);  // unknown id
  window->OnMenuClosed(accepted, true);
  window->OnMenuClosed(accepted, true);
  EXPECT_EQ(answers, 1);
}

TEST_F(ShellWindowTest, DownloadsConfirmationAnswerRunsOnce) {
  ShellWindow* window = MakeWindow();
  window->OnDownloadsConfirmAnswered(true);  // nothing pending
  std::vector<bool> answers;
  // Unlike the sidebar question, this callback also runs for a refusal and is handed the choice.
  // It is used up by the first answer, so the following true is dropped and the list stays at one
  // false.
  window->SetConfirmCallbackForTesting(base::BindOnce(
      [](std::vector<bool>* out, bool confirmed) { out->push_back(confirmed); },
      &answers));
  window->OnDownloadsConfirmAnswered(false);
  window->OnDownloadsConfirmAnswered(true);
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(ShellWindowTest, ToastsAreCompletedAndSentOnlyWhenChanged) {
  ShellWindow* window = MakeWindow();
  FakePageOverlayBridge* overlay = bridges_.page_overlay;
  ShellToastRequest request;
  request.text = SplitToastText(u"Link copied");
  request.tab_id = 7;
  const int serial = window->toasts().Show(std::move(request));
  EXPECT_EQ(overlay->toasts_sent(), 1);
  EXPECT_EQ(overlay->toast().serial, serial);
  EXPECT_EQ(overlay->toast().edge, 1);
  EXPECT_EQ(overlay->toast().offset, 16);
  EXPECT_FALSE(overlay->toast().dark);
  EXPECT_TRUE(overlay->toast().spoken_hint.empty());
  // The finished toast is compared with the one sent last, and an equal one is not sent again.
  // Without this, each refresh would pass the overlay the same toast once more.
  window->toasts().Refresh();
  EXPECT_EQ(overlay->toasts_sent(), 1);

  // Full screen: dark, no pane.
  window->SetFullscreenForTesting(true);
  window->toasts().Refresh();
  EXPECT_EQ(overlay->toasts_sent(), 2);
  EXPECT_TRUE(overlay->toast().dark);
  EXPECT_EQ(overlay->toast().pane, gfx::Rect());
  window->SetFullscreenForTesting(false);

  // An action names its shortcut; a held toast also names Escape and takes
  // the Escape key.
  views::FocusManager* focus = window->widget()->GetFocusManager();
  const ui::Accelerator escape(ui::VKEY_ESCAPE, ui::EF_NONE);
  const ui::Accelerator action_key(ui::VKEY_RETURN,
                                   ui::EF_SHIFT_DOWN | ui::EF_COMMAND_DOWN);
  ShellToastRequest with_action;
  with_action.text = SplitToastText(u"Removed");
  with_action.action_text = u"Undo";
  with_action.action = base::BindOnce([] {});
  window->toasts().Show(std::move(with_action));
  EXPECT_EQ(overlay->toast().spoken_hint, u"Press ⇧⌘↩ to Undo");
  EXPECT_TRUE(focus->IsAcceleratorRegistered(action_key));
  EXPECT_FALSE(focus->IsAcceleratorRegistered(escape));

  // VoiceOver is on only while Show() runs, and the checks afterwards still see a held toast:
  // whether it is held is settled when it is shown. The Escape key is registered just for a held
  // toast, so ordinary toasts leave that key to the page.
  SetVoiceOverEnabledForTesting(true);
  ShellToastRequest held;
  held.text = SplitToastText(u"Removed");
  held.action_text = u"Undo";
  held.action = base::BindOnce([] {});
  held.tab_id = 9;
  const int held_serial = window->toasts().Show(std::move(held));
  SetVoiceOverEnabledForTesting(false);
  EXPECT_EQ(overlay->toast().spoken_hint, u"Press ⇧⌘↩ to Undo, Esc to dismiss");
  EXPECT_EQ(window->toast_key_serial(), held_serial);
  EXPECT_TRUE(focus->IsAcceleratorRegistered(escape));

  // Another page committed in the toast's tab: the held toast goes.
  window->SetToastKeysForTesting(held_serial, 9, 4);
  window->ApplyTabChangeToToastKeys(8, 5);  // another tab
  window->ApplyTabChangeToToastKeys(9, 4);  // the same entry
  window->ApplyTabChangeToToastKeys(9, 0);  // no committed entry
  EXPECT_TRUE(window->toasts().IsCurrent(held_serial));
  window->ApplyTabChangeToToastKeys(9, 5);
  EXPECT_FALSE(window->toasts().IsCurrent(held_serial));
  EXPECT_EQ(overlay->toast().serial, 0);
  EXPECT_EQ(window->toast_key_serial(), 0);
  EXPECT_FALSE(focus->IsAcceleratorRegistered(escape));
  EXPECT_FALSE(focus->IsAcceleratorRegistered(action_key));
}

// No duration is set, so the default one applies, and it must be over within three mock seconds.
TEST_F(ShellWindowTest, ToastsTimeOutUnderMockTime) {
  ShellWindow* window = MakeWindow();
  ShellToastRequest request;
  request.text = SplitToastText(u"Copied");
  window->toasts().Show(std::move(request));
  env_->task_environment().FastForwardBy(base::Seconds(3));
  EXPECT_EQ(bridges_.page_overlay->toast().serial, 0);
}

TEST_F(ShellWindowTest, AcceleratorsRegisteredFromBothTables) {
  ShellWindow* window = MakeWindow();
  views::FocusManager* focus = window->widget()->GetFocusManager();
  for (const AcceleratorMapping& mapping : GetAcceleratorList()) {
    const ui::Accelerator accelerator(mapping.keycode, mapping.modifiers);
    // Checked both ways: a supported command's key is registered and remembered with its command,
    // and an unsupported one's key is free. The second half also means that no shell shortcut may
    // take the key of an unsupported command.
    EXPECT_EQ(focus->IsAcceleratorRegistered(accelerator),
              !IsUnsupportedBrowserCommand(mapping.command_id));
    if (!IsUnsupportedBrowserCommand(mapping.command_id)) {
      EXPECT_EQ(window->browser_accelerators().at(accelerator),
                mapping.command_id);
    }
  }
  for (const ShellAcceleratorEntry& entry : ShellShortcutAccelerators()) {
    EXPECT_TRUE(focus->IsAcceleratorRegistered(entry.accelerator));
    // A shell shortcut on a platform key was not registered a second time:
    // the platform's registration is the only one.
    const bool platform =
        window->browser_accelerators().contains(entry.accelerator);
    EXPECT_EQ(focus->HasPriorityHandler(entry.accelerator),
              entry.high_priority && !platform);
  }
  // Nothing runs while no browser is active.
  EXPECT_FALSE(window->CanHandleAccelerators());
  DestroyWindow(window);
}

// The first value sent to the frame is true only when the frame is both enabled in the preferences
// and revealed; the next two are the style and the width. Setting a preference is enough to
// refresh the frame without another call. Switching it off turns the first value false but keeps
// style 2 and width 16.
TEST_F(ShellWindowTest, FrameFollowsThePrefsAndTheReveal) {
  ShellWindow* window = MakeWindow();
  log_.Clear();
  window->widget()->Show();
  EXPECT_EQ(log_.Matching("window_frame.SetFrame"),
            Entries{"window_frame.SetFrame(false, 1, 8, )"});
  window->SetRevealedForTesting(true);
  neighbours_->local_state().SetUserPref(prefs::kWindowFrameWidth,
                                         base::Value(16));
  neighbours_->local_state().SetUserPref(prefs::kWindowFrameStyle,
                                         base::Value("telemetry"));
  EXPECT_EQ(log_.Matching("window_frame.SetFrame").back(),
            "window_frame.SetFrame(true, 2, 16, )");
  neighbours_->local_state().SetUserPref(prefs::kWindowFrameEnabled,
                                         base::Value(false));
  EXPECT_EQ(log_.Matching("window_frame.SetFrame").back(),
            "window_frame.SetFrame(false, 2, 16, )");
  EXPECT_EQ(window->widget()->window_title(), window->GetWindowTitle());

  // A popup window has no frame to refresh.
  ShellWindow* popup = MakeWindow(ShellWindow::kPopup);
  log_.Clear();
  popup->widget()->Show();
  popup->UpdateTitleAndFrame();
  EXPECT_TRUE(log_.Matching("window_frame.").empty());
}

// The first adapter in the list is the active one. Text from another browser, or from none, is
// dropped and not kept for later, so a page behind cannot overwrite the status of the page in
// view.
TEST_F(ShellWindowTest, StatusTextOnlyFromTheActiveBrowser) {
  ShellWindow* window = MakeWindow();
  ShellBrowserWindow* active = NewAdapter();
  ShellBrowserWindow* behind = NewAdapter();
  window->SetBrowserWindowsForTesting({active, behind});
  window->SetStatusText(behind, u"behind");
  window->SetStatusText(nullptr, u"none");
  EXPECT_TRUE(bridges_.page_overlay->status().empty());
  window->SetStatusText(active, u"https://example.com/");
  EXPECT_EQ(bridges_.page_overlay->status(), u"https://example.com/");
}

TEST_F(ShellWindowTest, FindBarRefreshIsPostedOnceForTheActiveBrowser) {
  ShellWindow* window = MakeWindow();
  ShellBrowserWindow* active = NewAdapter();
  ShellBrowserWindow* behind = NewAdapter();
  window->SetBrowserWindowsForTesting({active, behind});
  // The layout reply and its box refresh come first.
  RunUntilIdle();
  log_.Clear();
  window->UpdateFindBar(behind);
  EXPECT_TRUE(log_.Matching("page_overlay.SetFindBar").empty());
  window->UpdateFindBar(active);
  window->UpdateFindBar(active);
  // Each call for the active browser refreshes the find bar at once and also asks for a posted
  // refresh. Two calls give two direct refreshes, and the posted ones are merged into one, which
  // makes three. A call for a browser behind adds nothing.
  EXPECT_EQ(log_.Matching("page_overlay.SetFindBar").size(), 2u);
  RunUntilIdle();
  // One posted refresh; without a find bar the record is empty.
  EXPECT_EQ(log_.Matching("page_overlay.SetFindBar").size(), 3u);
  EXPECT_EQ(bridges_.page_overlay->find_bar(), ShellFindBarState());
}

// Critical notices move to the front while the others keep their order: a, b, c with b critical
// becomes b, a, c. The expanded state lasts only while the stack is big enough, so removing the
// notices folds it without a call to SetNoticesExpanded().
TEST_F(ShellWindowTest, NoticesCriticalFirstAndStackFoldsWhenSmall) {
  ShellWindow* window = MakeWindow();
  std::vector<ShellNotice> notices(3);
  notices[0].id = "a";
  notices[1].id = "b";
  notices[1].critical = true;
  notices[2].id = "c";
  neighbours_->set_notices(notices);
  window->SetNoticesExpanded(true);
  EXPECT_TRUE(window->notices_expanded());
  const std::vector<ShellNotice>& shown = bridges_.sidebar->notices();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].id, "b");
  EXPECT_EQ(shown[1].id, "a");
  EXPECT_EQ(shown[2].id, "c");
  // The pinned sidebar lists them; once it is unpinned the page shows the
  // notice button.
  EXPECT_FALSE(bridges_.page_overlay->notices_corner_shown());
  window->SetPinOverrideForTesting(true, false);
  window->UpdateSidebarPinned();
  EXPECT_TRUE(bridges_.page_overlay->notices_corner_shown());

  neighbours_->set_notices({});
  window->UpdateNotices();
  EXPECT_FALSE(bridges_.page_overlay->notices_corner_shown());
  // A short stack folds again.
  EXPECT_FALSE(window->notices_expanded());
  // The window's notices model reports changes through the window.
  const int panes_sent = bridges_.toolbar->panes_sent();
  // Runs the callback the window gave to its notices model, as the model would on a change. More
  // panes sent to the toolbar proves that the report reaches the window and refreshes it.
  neighbours_->notices_changed().Run(nullptr);
  EXPECT_GT(bridges_.toolbar->panes_sent(), panes_sent);
  EXPECT_TRUE(neighbours_->notice_pages().Run().empty());
}

// Runs the callbacks that the window gave to the command bar model. One results report turns into
// two bridge calls, the results first and the completion after them. The window needs no name
// here, because the fixture's list keeps it alive.
TEST_F(ShellWindowTest, CommandBarModelReportsReachTheBridge) {
  MakeWindow();
  log_.Clear();
  neighbours_->command_bar_callbacks().state.Run(2, u"chip");
  neighbours_->command_bar_callbacks().results.Run(
      std::vector<ShellCommandResult>(1), {}, u"ty", u"typed");
  EXPECT_EQ(log_.entries(),
            (Entries{"command_bar.SetState(2, chip)", "command_bar.SetResults",
                     "command_bar.SetCompletion(ty, typed)"}));
}

// A close request hides the window but does not close the widget, so the ShellWindow still has a
// live widget to work with. The second round shows that a repeated request takes the same path
// again, including the hiding of the overview, though closing() is already true.
TEST_F(ShellWindowTest, CloseRequestGoesThroughTheWindowEveryTime) {
  ShellWindow* window = MakeWindow();
  for (int i = 0; i < 2; ++i) {
    log_.Clear();
    stub_log_.Clear();
    window->widget()->Close();
    EXPECT_FALSE(window->widget()->IsClosed());
    EXPECT_EQ(log_.Matching("overview.Hide").size(), 1u);
    // Nothing to ask about and no browser to wait for: it closes.
    EXPECT_TRUE(window->closing());
    EXPECT_FALSE(window->widget()->IsVisible());
  }
}

TEST_F(ShellWindowTest, ActiveTabAndAcceleratorCommandsOfTheActiveBrowser) {
  ShellWindow* window = MakeWindow();
  // Without a browser the active tab id is 0, and a command with a null adapter is refused. That
  // is why the id of a real tab is checked further down to differ from 0.
  EXPECT_EQ(window->ActiveTabId(), 0);
  EXPECT_FALSE(window->RunAcceleratorCommand(nullptr, IDC_RELOAD));
  ShellBrowserWindow* adapter = NewAdapter();
  content::WebContents* first =
      env_->AddTab(adapter->browser(), GURL("https://a.example/"));
  content::WebContents* second =
      env_->AddTab(adapter->browser(), GURL("https://b.example/"));
  window->SetBrowserWindowsForTesting({adapter});
  const int second_id =
      tabs::TabInterface::MaybeGetFromContents(second)->GetHandle().raw_value();
  EXPECT_NE(second_id, 0);
  EXPECT_EQ(window->ActiveTabId(), second_id);
  EXPECT_NE(first, second);
  EXPECT_TRUE(window->RunAcceleratorCommand(adapter, IDC_RELOAD));
  // Print is a platform command the window does not carry out; the false result tells the caller
  // that it was not handled.
  EXPECT_FALSE(window->RunAcceleratorCommand(adapter, IDC_PRINT));

  // A toast of the active tab keeps the keys until that tab commits another
  // page.
  SetVoiceOverEnabledForTesting(true);
  ShellToastRequest held;
  held.text = SplitToastText(u"Copied");
  held.action_text = u"Undo";
  held.action = base::BindOnce([] {});
  const int serial = window->toasts().Show(std::move(held));
  SetVoiceOverEnabledForTesting(false);
  EXPECT_EQ(window->toast_key_serial(), serial);
  const int index = adapter->browser()->tab_strip_model()->active_index();
  window->TabChangedAt(second, index, TabChangeType::kAll);
  EXPECT_TRUE(window->toasts().IsCurrent(serial));
  // Commits another page in the active tab. The toast survives until the tab's own change is
  // reported: a report about the first tab does not drop it, though the new entry is already
  // there. Before the load, the same kind of report for the second tab kept the toast, as the
  // entry was unchanged.
  second->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(GURL("https://c.example/")));
  env_->task_environment().RunUntilIdle();
  window->TabChangedAt(first, 0, TabChangeType::kAll);
  EXPECT_TRUE(window->toasts().IsCurrent(serial));
  window->TabChangedAt(second, index, TabChangeType::kAll);
  EXPECT_FALSE(window->toasts().IsCurrent(serial));
}

TEST_F(ShellWindowTest, ZoomNoticesOfTheActivePage) {
  ShellWindow* window = MakeWindow();
  ShellBrowserWindow* adapter = NewAdapter();
  content::WebContents* page =
      env_->AddTab(adapter->browser(), GURL("https://z.example/"));
  zoom::ZoomController::CreateForWebContents(page);
  window->SetBrowserWindowsForTesting({adapter});
  const int tab_id =
      tabs::TabInterface::MaybeGetFromContents(page)->GetHandle().raw_value();
  log_.Clear();
  // The second call finds the same page already watched and does nothing. If each pane update
  // started over, it would also wipe a zoom notice the user is still reading.
  window->UpdatePanes();
  window->UpdatePanes();
  // Watching a new page clears the notice on screen, once.
  EXPECT_EQ(log_.Matching("page_overlay.SetZoomNotice"),
            Entries{"page_overlay.SetZoomNotice(0, 0, 100, true)"});
  zoom::ZoomController* zoom = zoom::ZoomController::FromWebContents(page);
  // A zoom level stands for the factor 1.2 to that power, so level 1 is reported as 120 percent
  // and level 0 as 100, marked as the default. The silent change to level 2 sends no notice and
  // uses up no serial: the next one is numbered 2.
  zoom->SetZoomLevel(1);
  zoom->SetZoomLevelSilently(2);
  zoom->SetZoomLevel(0);
  const std::string id = std::to_string(tab_id);
  EXPECT_EQ(log_.Matching("page_overlay.SetZoomNotice"),
            (Entries{"page_overlay.SetZoomNotice(0, 0, 100, true)",
                     "page_overlay.SetZoomNotice(1, " + id + ", 120, false)",
                     "page_overlay.SetZoomNotice(2, " + id + ", 100, true)"}));
  // Full screen: nothing is watched and nothing reaches the overlay.
  window->SetFullscreenForTesting(true);
  window->UpdatePanes();
  log_.Clear();
  zoom->SetZoomLevel(1);
  EXPECT_TRUE(log_.Matching("page_overlay.SetZoomNotice").empty());
}

// Adds the box page last, so it is also the active tab of the strip. The watchers are set by hand
// because these pages are not shown through the normal pane update. Focus on the box and its first
// paint each send the box state once more.
TEST_F(ShellWindowTest, PageFocusMovesBetweenBoxAndPanes) {
  ShellWindow* window = MakeWindow();
  ShellBrowserWindow* adapter = NewAdapter();
  content::WebContents* left =
      env_->AddTab(adapter->browser(), GURL("https://l.example/"));
  content::WebContents* right =
      env_->AddTab(adapter->browser(), GURL("https://r.example/"));
  content::WebContents* box =
      env_->AddTab(adapter->browser(), GURL("https://b.example/"));
  window->SetBrowserWindowsForTesting({adapter});
  const int box_id =
      tabs::TabInterface::MaybeGetFromContents(box)->GetHandle().raw_value();
  SetTabInBox(box, true);
  window->SetBoxStateForTesting(1, box_id);
  window->box_watcher().Watch(box);
  window->left_watcher().Watch(left);
  window->right_watcher().Watch(right);
  const int boxes_sent = bridges_.page_overlay->boxes_sent();
  static_cast<content::WebContentsImpl*>(box)->NotifyWebContentsFocused(
      nullptr);
  EXPECT_TRUE(window->box_focused());
  EXPECT_EQ(window->ActiveTabId(), box_id);
  EXPECT_EQ(bridges_.page_overlay->boxes_sent(), boxes_sent + 1);
  static_cast<content::WebContentsImpl*>(box)->DidFirstVisuallyNonEmptyPaint();
  EXPECT_EQ(bridges_.page_overlay->boxes_sent(), boxes_sent + 2);

  // The left pane takes the focus back; without a split nothing else moves.
  TabStripModel* strip = adapter->browser()->tab_strip_model();
  static_cast<content::WebContentsImpl*>(left)->NotifyWebContentsFocused(
      nullptr);
  EXPECT_FALSE(window->box_focused());
  // Focus in a pane changes the strip's active tab only while both page views show a page. With
  // one pane there is nothing to choose between, so the box page stays active in the strip
  // although the box has lost the focus.
  EXPECT_EQ(strip->GetActiveWebContents(), box);
  // With a split shown, the focused pane's tab becomes the active tab.
  window->left_page_view()->SetWebContents(left);
  window->right_page_view()->SetWebContents(right);
  static_cast<content::WebContentsImpl*>(right)->NotifyWebContentsFocused(
      nullptr);
  EXPECT_EQ(strip->GetActiveWebContents(), right);
  // Takes the pages out of the views before the fixture is torn down, so the views do not hold
  // pages that the strip owns.
  window->left_page_view()->SetWebContents(nullptr);
  window->right_page_view()->SetWebContents(nullptr);
}

// The context is built anew on each call and so follows the window: it has no browser before one
// is set or once the window is closing, and it lists the browsers without those that are leaving.
// The stored callback can therefore be run again after each change.
TEST_F(ShellWindowTest, CommandBarContextOfTheWindow) {
  ShellWindow* window = MakeWindow();
  const ShellCommandBarModelCallbacks& callbacks =
      neighbours_->command_bar_callbacks();
  EXPECT_EQ(callbacks.context.Run().browser, nullptr);  // no browser yet
  ShellBrowserWindow* active = NewAdapter();
  ShellBrowserWindow* other = NewAdapter();
  ShellBrowserWindow* leaving = NewAdapter();
  content::WebContents* page =
      env_->AddTab(active->browser(), GURL("https://a.example/"));
  window->SetBrowserWindowsForTesting({active, other, leaving});
  window->SetLeavingBrowserWindowsForTesting({leaving});
  const ShellCommandBarContext context = callbacks.context.Run();
  EXPECT_EQ(context.browser, active->browser());
  EXPECT_EQ(context.browsers,
            (std::vector<Browser*>{active->browser(), other->browser()}));
  EXPECT_EQ(
      context.active_tab_id,
      tabs::TabInterface::MaybeGetFromContents(page)->GetHandle().raw_value());
  // Commands of platform commands that are not enabled are left out.
  for (const ShellCommandChoice& choice : context.commands) {
    EXPECT_EQ(choice.result.kind, kCommandResultCommand);
    const ShellCommandSpec* spec = nullptr;
    for (const ShellCommandItem& item :
         BuildShellCommandItems(ShellCommandState())) {
      // Finds the table entry behind each offered command. No platform command is enabled in the
      // test, so what is left must be the shell's own, with 0 as platform command. The entry is
      // read after the loop, so it must not live in the temporary item list.
      if (item.command == choice.result.command) {
        spec = item.spec;
      }
    }
    ASSERT_NE(spec, nullptr) << choice.result.command;
    EXPECT_EQ(spec->platform_command, 0) << choice.result.command;
  }
  window->SetClosingForTesting(true);
  EXPECT_EQ(callbacks.context.Run().browser, nullptr);
  // Set back before the fixture destroys the window, so that teardown starts from the normal
  // state.
  window->SetClosingForTesting(false);
}

// The work area spans y 25 to 800. A page height of 300 plus the strip of 28 makes 328. Centring
// gives x (1000 - 400) / 2 = 300 and y 25 + (775 - 328) / 2, rounded down to 248. A window
// reaching over the edge is moved back, to x 1000 - 400 = 600 and y 800 - 328 = 472; one that is
// too large takes the whole work area.
TEST_F(ShellWindowTest, PopupAskedSizeIsThePageSizeInsideTheWorkArea) {
  display::Screen::GetScreen()->SetDisplaysForTesting({display::Display(
      gfx::Rect(0, 0, 1000, 800), gfx::Rect(0, 25, 1000, 775))});
  struct Case {
    gfx::Rect asked;
    gfx::Rect placed;
  } cases[] = {
      // The strip (28) is added to the page's height.
      {gfx::Rect(100, 100, 400, 300), gfx::Rect(100, 100, 400, 328)},
      // No position: centred in the work area.
      {gfx::Rect(0, 0, 400, 300), gfx::Rect(300, 248, 400, 328)},
      // Kept inside the work area, shrunk when too large.
      {gfx::Rect(900, 700, 400, 300), gfx::Rect(600, 472, 400, 328)},
      {gfx::Rect(10, 10, 3000, 3000), gfx::Rect(0, 25, 1000, 775)},
  };
  for (const Case& c : cases) {
    Browser::CreateParams params(Browser::TYPE_POPUP, env_->profile(), true);
    params.initial_bounds = c.asked;
    Browser* popup = Browser::Create(params);
    neighbours_->set_saved_bounds(c.asked);
    // Built directly instead of through MakeWindow(), which would use the fixture's normal
    // browser. Here the size asked for belongs to the popup browser created just above.
    windows_.push_back(std::make_unique<ShellWindow>(popup, std::string(),
                                                     ShellWindow::kPopup));
    EXPECT_EQ(windows_.back()->widget()->GetWindowBoundsInScreen(), c.placed)
        << c.asked;
  }
  // A normal browser keeps the saved bounds as they are.
  neighbours_->set_saved_bounds(gfx::Rect(0, 0, 3000, 3000));
  EXPECT_EQ(MakeWindow()->widget()->GetWindowBoundsInScreen(),
            gfx::Rect(0, 0, 3000, 3000));
  // The screen is shared by the process, so the test display is removed again; later tests would
  // otherwise be laid out on it.
  display::Screen::GetScreen()->ResetForTesting();
}

}  // namespace
}  // namespace halvex
