#include "halvex/browser/window/shell_browser_window.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/scoped_path_override.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/devtools/devtools_contents_resizing_strategy.h"
#include "chrome/browser/devtools/devtools_ui_controller.h"
#include "chrome/browser/devtools/devtools_window.h"
#include "chrome/browser/lifetime/browser_shutdown.h"
#include "chrome/browser/ui/accelerator_table.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/exclusive_access/exclusive_access_context.h"
#include "chrome/browser/ui/find_bar/find_bar_controller.h"
#include "chrome/browser/ui/side_panel/side_panel_ui_base.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/toasts/api/toast_id.h"
#include "chrome/browser/ui/toasts/api/toast_specification.h"
#include "chrome/browser/ui/toasts/toast_controller.h"
#include "chrome/browser/ui/unload_controller.h"
#include "chrome/common/chrome_paths.h"
#include "chrome/common/pref_names.h"
#include "chrome/test/base/test_browser_environment.h"
#include "components/prefs/pref_service.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/visibility.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_command_bar_bridge.h"
#include "halvex/browser/ui/mac/shell_headless_bridges.h"
#include "halvex/browser/ui/mac/test/fake_shell_mac_views.h"
#include "halvex/browser/window/shell_autofill_bubbles.h"
#include "halvex/browser/window/shell_call_log.h"
#include "halvex/browser/window/shell_command_table.h"
#include "halvex/browser/window/shell_devtools_dock.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_extensions_toolbar.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "halvex/browser/window/shell_side_panel_ui.h"
#include "halvex/browser/window/shell_toast_hook.h"
#include "halvex/browser/window/shell_toasts.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_layout.h"
#include "halvex/browser/window/shell_window_placement.h"
#include "halvex/browser/window/test/shell_adapter_harness.h"
#include "ui/events/event_constants.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/widget/widget_observer.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace halvex {
namespace {

using Entries = std::vector<std::string>;

using ShellBrowserWindowTest = ShellAdapterTest;

// Follows the window's list of adapters through a whole life: the list grows in the order of
// creation, a popup goes to a window of its own and leaves the list alone, and a destroyed adapter
// drops out while the other keeps its place.
TEST_F(ShellBrowserWindowTest, AdoptedAtConstructionAndReleasedAtDestruction) {
  ShellBrowserWindow* first = CreateAdapterInNewWindow();
  ASSERT_TRUE(first);
  ShellWindow* window = first->GetShellWindow();
  ASSERT_TRUE(window);
  // The pending target's space is not in the library: the browser gets a
  // space made for its profile.
  LibraryModel* library = neighbours_->library();
  // An assertion rather than an expectation, because the next lines index the first space and
  // would read past the end of an empty list.
  ASSERT_EQ(library->spaces().size(), 1u);
  EXPECT_EQ(first->space_id(), library->spaces()[0].id);
  EXPECT_EQ(library->spaces()[0].profile, "Default");
  EXPECT_FALSE(first->IsInPopupWindow());
  EXPECT_EQ(first->browser()->window(), first);
  EXPECT_EQ(window->browser_windows(), std::vector<ShellBrowserWindow*>{first});

  // No target is set for this one, so its placement has to find the window that is already there
  // instead of making another.
  ShellBrowserWindow* second = CreateAdapter();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->GetShellWindow(), window);
  // A browser of the same profile without a space shares it.
  EXPECT_EQ(second->space_id(), first->space_id());
  EXPECT_EQ(window->browser_windows(),
            (std::vector<ShellBrowserWindow*>{first, second}));

  ShellBrowserWindow* popup = CreateAdapter(Browser::TYPE_POPUP);
  ASSERT_TRUE(popup);
  EXPECT_NE(popup->GetShellWindow(), window);
  EXPECT_TRUE(popup->IsInPopupWindow());
  EXPECT_FALSE(popup->IsToolbarVisible());
  EXPECT_FALSE(popup->IsLocationBarVisible());
  EXPECT_TRUE(first->IsToolbarVisible());
  EXPECT_TRUE(first->IsLocationBarVisible());

  // Destroying the adapter lets the window go of it before the browser
  // goes; the browser has no adapter afterwards.
  Browser* second_browser = second->browser();
  // The adapter is gone after this call, so the browser's pointer was read from it beforehand and
  // now serves as the key of the lookup.
  CloseAlone(second);
  EXPECT_EQ(ShellBrowserWindow::FromBrowser(second_browser), nullptr);
  EXPECT_EQ(window->browser_windows(), std::vector<ShellBrowserWindow*>{first});
}

// Sets state through one adapter, or on the widget directly, and reads it through both. An adapter
// that kept its own copy of the bounds or the show state would pass for itself and fail for its
// neighbour.
TEST_F(ShellBrowserWindowTest, WindowStateIsTheSharedWidgets) {
  ShellBrowserWindow* first = CreateAdapterInNewWindow();
  ShellBrowserWindow* second = CreateAdapter();
  views::Widget* widget = first->GetShellWindow()->widget();

  const gfx::Rect bounds(20, 30, 900, 700);
  second->SetBounds(bounds);
  EXPECT_EQ(first->GetBounds(), bounds);
  EXPECT_EQ(widget->GetWindowBoundsInScreen(), bounds);
  EXPECT_EQ(first->GetWorkspace(), "");
  EXPECT_TRUE(first->IsOnCurrentWorkspace());

  struct Case {
    const char* name;
    void (*apply)(views::Widget*);
    bool maximized;
    bool minimized;
    // The two states answer different questions. A minimized window reports minimized as its show
    // state but normal as the state it would come back to, and a plain window reports default for
    // the first and normal for the second.
    ui::WindowShowState restored_state;
    ui::WindowShowState show_state;
  } cases[] = {
      {"normal", [](views::Widget* w) { w->Restore(); }, false, false,
       ui::SHOW_STATE_NORMAL, ui::SHOW_STATE_DEFAULT},
      {"maximized", [](views::Widget* w) { w->Maximize(); }, true, false,
       ui::SHOW_STATE_MAXIMIZED, ui::SHOW_STATE_MAXIMIZED},
      {"minimized", [](views::Widget* w) { w->Minimize(); }, false, true,
       ui::SHOW_STATE_NORMAL, ui::SHOW_STATE_MINIMIZED},
      {"fullscreen",
       [](views::Widget* w) {
         // The row before leaves the widget minimized. Without this restore the fullscreen row
         // would start from there, while it expects a window that is not minimized and is visible
         // on screen.
         w->Restore();
         w->SetFullscreen(true);
       },
       false, false, ui::SHOW_STATE_NORMAL, ui::SHOW_STATE_FULLSCREEN},
  };
  widget->Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows run on the same widget and inherit its state, so full screen is left first. The
    // minimized row does follow the maximized one with no restore between them, and must still
    // report that it is not maximized.
    widget->SetFullscreen(false);
    c.apply(widget);
    for (ShellBrowserWindow* adapter : {first, second}) {
      EXPECT_EQ(adapter->IsMaximized(), c.maximized);
      EXPECT_EQ(adapter->IsMinimized(), c.minimized);
      EXPECT_EQ(adapter->GetRestoredState(), c.restored_state);
      EXPECT_EQ(adapter->GetWindowShowState(), c.show_state);
      EXPECT_EQ(adapter->IsVisibleOnScreen(), !c.minimized);
      // Full screen is what takes the toolbar away. A minimized window still counts its toolbar as
      // visible, although the window itself is not visible on screen.
      EXPECT_EQ(adapter->IsToolbarVisible(),
                c.show_state != ui::SHOW_STATE_FULLSCREEN);
    }
  }
  // The last row ends in full screen. The checks below minimize, restore and maximize, so they
  // start from a plain window.
  widget->SetFullscreen(false);
  widget->Restore();

  // Only the window's active browser is active, and only while the widget
  // is.
  widget->Activate();
  ASSERT_EQ(first->GetShellWindow()->active_browser_window(), first);
  EXPECT_TRUE(first->IsActive());
  EXPECT_FALSE(second->IsActive());
  // Called on the browser that is not active, on purpose: deactivating acts on the shared widget,
  // so the active browser loses its active state too. The minimize and restore below cross over in
  // the same way.
  second->Deactivate();
  EXPECT_FALSE(widget->IsActive());
  EXPECT_FALSE(first->IsActive());
  second->Minimize();
  EXPECT_TRUE(widget->IsMinimized());
  first->Restore();
  EXPECT_FALSE(widget->IsMinimized());
  first->Maximize();
  EXPECT_TRUE(widget->IsMaximized());
  widget->Hide();
  EXPECT_FALSE(first->IsVisible());
  EXPECT_FALSE(first->IsVisibleOnScreen());
}

// Walks one window through two browsers of different spaces. A switch has to change several things
// together: the active adapter, the page in the left pane, the library's active space, the status
// text and the remembered tab of the space that was left.
TEST_F(ShellBrowserWindowTest, ShowingMakesTheBrowserActiveAndParksTheOther) {
  LibraryModel* library = neighbours_->library();
  ASSERT_TRUE(library && library->loaded());
  const std::string work = library->CreateSpace(u"Work", "Default", "", "");
  const std::string home = library->CreateSpace(u"Home", "Default", "", "");
  ShellBrowserWindow* first = CreateAdapterInNewWindow();
  first->SetSpaceId(work);
  ShellBrowserWindow* second = CreateAdapter();
  second->SetSpaceId(home);
  ShellWindow* window = first->GetShellWindow();
  views::Widget* widget = window->widget();
  content::WebContents* work_page =
      env_->AddTab(first->browser(), GURL("https://work.example/"));
  // The page carries the id of its browser's space. That ties it to the space, whose last tab is
  // remembered when the browser goes behind and looked up again when it returns.
  SetTabSpaceId(work_page, work);
  content::WebContents* home_page =
      env_->AddTab(second->browser(), GURL("https://home.example/"));
  SetTabSpaceId(home_page, home);

  // Shown without activation: the window appears inactive with the page.
  log_.Clear();
  first->ShowInactive();
  EXPECT_TRUE(widget->IsVisible());
  EXPECT_FALSE(widget->IsActive());
  EXPECT_FALSE(first->IsActive());
  EXPECT_EQ(window->left_page_view()->GetWebContents(), work_page);
  EXPECT_EQ(window->right_page_view()->GetWebContents(), nullptr);
  EXPECT_EQ(library->active_space(), work);
  EXPECT_EQ(log_.Matching("page_overlay.SetStatus"),
            Entries{"page_overlay.SetStatus()"});

  // Showing the other browser makes it the active one, in the foreground;
  // the first remembers its space's tab and parks on its placeholder.
  second->status_bubble()->SetStatus(u"home status");
  // Cleared after the text was set, so the entry checked below can come from Show alone. The
  // bubble keeps a text that arrives while its browser is behind, and showing the browser sends it
  // to the overlay.
  log_.Clear();
  second->Show();
  EXPECT_EQ(window->active_browser_window(), second);
  EXPECT_TRUE(widget->IsActive());
  EXPECT_TRUE(second->IsActive());
  EXPECT_FALSE(first->IsActive());
  EXPECT_EQ(window->left_page_view()->GetWebContents(), home_page);
  EXPECT_EQ(work_page->GetVisibility(), content::Visibility::HIDDEN);
  EXPECT_EQ(library->active_space(), home);
  EXPECT_EQ(BrowserList::GetInstance()->GetLastActive(), second->browser());
  EXPECT_EQ(log_.Matching("page_overlay.SetStatus"),
            Entries{"page_overlay.SetStatus(home status)"});
  EXPECT_EQ(window->last_tab_per_space().at(work),
            ShellWindow::TabIdOf(work_page));
  TabStripModel* first_tabs = first->browser()->tab_strip_model();
  // The work page is still open but is no longer the active tab of its browser, so the pane cannot
  // simply take the active tab when this browser returns. The remembered id is what leads back to
  // the page.
  EXPECT_TRUE(IsShellEmptyTab(first_tabs->GetActiveWebContents()));

  // Back again: the browser brings its space's last tab to the front.
  first->Activate();
  EXPECT_EQ(window->active_browser_window(), first);
  EXPECT_EQ(window->left_page_view()->GetWebContents(), work_page);
  EXPECT_EQ(window->last_tab_per_space().at(home),
            ShellWindow::TabIdOf(home_page));
  EXPECT_EQ(library->active_space(), work);

  // The private browser leaves the library's space alone.
  ShellBrowserWindow* third = CreateAdapter();
  third->SetSpaceId(ShellWindow::kPrivateSpaceId);
  third->Show();
  EXPECT_EQ(window->active_browser_window(), third);
  EXPECT_EQ(library->active_space(), work);

  // A window destroyed does nothing more.
  window->SetClosingForTesting(true);
  // With the window marked as closing, Show leaves the active browser as it was, so the third one
  // stays in front even though the second asked for it.
  second->Show();
  EXPECT_EQ(window->active_browser_window(), third);
  window->SetClosingForTesting(false);
}

// Which pages fill the panes follows from the split the given page belongs to: two panes for a
// page in a split, one for a page on its own.
TEST_F(ShellBrowserWindowTest, ASplitShowsInBothPanesAndRestoreShowsNothing) {
  ShellBrowserWindow* adapter = CreateAdapterInNewWindow();
  ShellWindow* window = adapter->GetShellWindow();
  content::WebContents* left =
      env_->AddTab(adapter->browser(), GURL("https://left.example/"));
  content::WebContents* right =
      env_->AddTab(adapter->browser(), GURL("https://right.example/"));
  TabStripModel* tabs = adapter->browser()->tab_strip_model();
  // The new split is given the right page's index and nothing else, so its partner is the active
  // tab. The page added last need not be the left one, hence the explicit activation.
  tabs->ActivateTabAt(tabs->GetIndexOfWebContents(left));
  ASSERT_NE(tabs->AddToNewSplit(tabs->GetIndexOfWebContents(right)), 0);
  // The right page is the one passed in, yet it must not land in the left pane: the split's own
  // order decides the sides, whichever half asks to be shown.
  window->ShowActiveContents(right);
  EXPECT_EQ(window->left_page_view()->GetWebContents(), left);
  EXPECT_EQ(window->right_page_view()->GetWebContents(), right);

  content::WebContents* alone =
      env_->AddTab(adapter->browser(), GURL("https://alone.example/"));
  // A page outside the split replaces both halves. The right pane must be emptied as well, or the
  // old right page would stay on view beside a page it does not belong to.
  window->ShowActiveContents(alone);
  EXPECT_EQ(window->left_page_view()->GetWebContents(), alone);
  EXPECT_EQ(window->right_page_view()->GetWebContents(), nullptr);
  EXPECT_EQ(left->GetVisibility(), content::Visibility::HIDDEN);
  EXPECT_EQ(right->GetVisibility(), content::Visibility::HIDDEN);

  // While a session restores, the panes are left alone.
  BeginShellSessionRestore();
  window->ShowActiveContents(left);
  EndShellSessionRestore();
  // Read after the restore has ended, so it shows two things: the request made during the restore
  // changed nothing, and ending the restore does not replay it.
  EXPECT_EQ(window->left_page_view()->GetWebContents(), alone);
}

// Runs the refresh calls as a table. Each row names the adapter, the call and the effects it may
// have, and the effects it leaves out are checked to be absent, so a refresh that reaches too far
// fails as well as one that does nothing.
TEST_F(ShellBrowserWindowTest, PageStateRefreshesOnlyForTheActiveBrowser) {
  ShellBrowserWindow* first = CreateAdapterInNewWindow();
  ShellBrowserWindow* second = CreateAdapter();
  ShellBrowserWindow* popup = CreateAdapter(Browser::TYPE_POPUP);
  ASSERT_EQ(first->GetShellWindow()->active_browser_window(), first);

  // What the adapter's window sent: pane bars or the popup bar, and title
  // refreshes.
  struct Refreshes : public views::WidgetObserver {
    void OnWidgetTitleChanged(views::Widget*) override { ++titles; }
    int titles = 0;
  };
  // A main window sends pane bars and a popup sends its own bar, so the two counters are added and
  // one number serves both kinds. The cast relies on the toolbar bridge being the headless one.
  auto bars_sent = [](ShellBrowserWindow* adapter) {
    auto* toolbar = static_cast<HeadlessToolbarBridge*>(
        adapter->GetShellWindow()->mac_views().toolbar.get());
    return toolbar->panes_sent() + toolbar->popup_bars_sent();
  };
  struct Case {
    const char* name;
    ShellBrowserWindow* adapter;
    void (*call)(ShellBrowserWindow*);
    // The calls expected in the stub log once the background ones are filtered out. A list with no
    // entries means that the row must cause no such call.
    Entries stubs;
    bool bars = false;
    bool title = false;
    // The command bar opens; caret browsing is turned on.
    bool command_bar = false;
    bool caret = false;
  } cases[] = {
      {"toolbar of the active browser",
       first,
       [](ShellBrowserWindow* a) { a->UpdateToolbar(); },
       {},
       /*bars=*/true},
      {"toolbar of another browser",
       second,
       [](ShellBrowserWindow* a) { a->UpdateToolbar(); },
       {}},
      {"title of a main window",
       second,
       [](ShellBrowserWindow* a) { a->UpdateTitleBar(); },
       {},
       /*bars=*/false,
       /*title=*/true},
      {"title of a popup window",
       popup,
       [](ShellBrowserWindow* a) { a->UpdateTitleBar(); },
       {},
       /*bars=*/true,
       /*title=*/true},
      {"location bar on the user's request",
       first,
       [](ShellBrowserWindow* a) { a->SetFocusToLocationBar(true); },
       {},
       /*bars=*/false,
       /*title=*/false,
       /*command_bar=*/true},
      {"location bar on the page's request",
       first,
       [](ShellBrowserWindow* a) { a->SetFocusToLocationBar(false); },
       {}},
      {"location bar of another browser",
       second,
       [](ShellBrowserWindow* a) { a->SetFocusToLocationBar(true); },
       {}},
      {"focus location shortcut",
       first,
       [](ShellBrowserWindow* a) { a->FocusLocationBar(); },
       {},
       /*bars=*/false,
       /*title=*/false,
       /*command_bar=*/true},
      {"caret browsing turned on at once",
       second,
       [](ShellBrowserWindow* a) { a->ShowCaretBrowsingDialog(); },
       {},
       /*bars=*/false,
       /*title=*/false,
       /*command_bar=*/false,
       /*caret=*/true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stub_log_.Clear();
    ShellCommandBarBridge* command_bar =
        c.adapter->GetShellWindow()->mac_views().command_bar.get();
    // The rows share a window, so a bar left open would leak into the next row. The user's request
    // for the location bar opens it, and the page's request right after expects it closed, which
    // would fail without this.
    command_bar->Dismiss();
    // Turned off before the call for the same reason. The last row can then put the preference's
    // change down to ShowCaretBrowsingDialog, which switches it on without waiting for an answer.
    c.adapter->browser()->profile()->GetPrefs()->SetBoolean(
        prefs::kCaretBrowsingEnabled, false);
    Refreshes refreshes;
    views::Widget* widget = c.adapter->GetShellWindow()->widget();
    widget->AddObserver(&refreshes);
    const int bars_before = bars_sent(c.adapter);
    c.call(c.adapter);
    // The observer lives on the stack of this pass, so it has to leave the widget before the pass
    // ends. Otherwise the next title change would call an object that no longer exists.
    widget->RemoveObserver(&refreshes);
    Entries acting;
    for (const std::string& entry : stub_log_.entries()) {
      // These two calls do not count as effects of the row, so they are dropped before the
      // comparison and a row neither passes nor fails by them.
      if (entry != "UpdateNowPlaying()" && entry != "UpdateTemporaryBox()") {
        acting.push_back(entry);
      }
    }
    EXPECT_EQ(acting, c.stubs);
    // Compared as more than before, not as an exact count: a row says whether bars were sent, and
    // one call may send several.
    EXPECT_EQ(bars_sent(c.adapter) > bars_before, c.bars);
    EXPECT_EQ(refreshes.titles > 0, c.title);
    EXPECT_EQ(command_bar->IsShown(), c.command_bar);
    EXPECT_EQ(c.adapter->browser()->profile()->GetPrefs()->GetBoolean(
                  prefs::kCaretBrowsingEnabled),
              c.caret);
  }
}

// The second browser is behind, so its text must stay in its bubble and not reach the overlay. The
// first one's text must then arrive as the sole entry, which also proves that the text kept behind
// was not sent along with it.
TEST_F(ShellBrowserWindowTest, StatusTextShowsOnlyForTheActiveBrowser) {
  ShellBrowserWindow* first = CreateAdapterInNewWindow();
  ShellBrowserWindow* second = CreateAdapter();
  std::vector<StatusBubble*> bubbles = second->GetStatusBubbles();
  ASSERT_EQ(bubbles, std::vector<StatusBubble*>{second->status_bubble()});
  log_.Clear();
  second->status_bubble()->SetStatus(u"behind");
  EXPECT_EQ(log_.Matching("page_overlay.SetStatus"), Entries());
  EXPECT_EQ(second->status_bubble()->GetText(), u"behind");
  first->status_bubble()->SetStatus(u"Loading");
  EXPECT_EQ(log_.Matching("page_overlay.SetStatus"),
            Entries{"page_overlay.SetStatus(Loading)"});
}

// Close has two paths. A browser with company in its window, or one marked as leaving, goes by
// itself; the last ordinary one goes through the window's own close. The test takes each path and
// looks at what is left of the window.
TEST_F(ShellBrowserWindowTest, CloseClosesTheWindowOnlyForItsLastBrowser) {
  ShellBrowserWindow* first = CreateAdapterInNewWindow();
  ShellBrowserWindow* second = CreateAdapter();
  ShellWindow* window = first->GetShellWindow();
  Browser* second_browser = second->browser();

  // One of two: that browser alone closes.
  stub_log_.Clear();
  second->Close();
  EXPECT_EQ(ShellBrowserWindow::FromBrowser(second_browser), nullptr);
  EXPECT_EQ(window->browser_windows(), std::vector<ShellBrowserWindow*>{first});
  EXPECT_EQ(stub_log_.Matching("TryCloseWindow"), Entries());

  // A browser a merge is retiring closes alone even when it is the last.
  window->SetLeavingBrowserWindowsForTesting({first});
  EXPECT_TRUE(window->IsLeavingBrowserWindow(first));
  // The mark is taken off again so that the close below counts as that of an ordinary last
  // browser. Left on, the browser would go alone and the window's close flow would not be tried.
  window->SetLeavingBrowserWindowsForTesting({});

  // The last one: the window's close flow decides. With no page to lose it
  // asks nothing and closes the browser, which empties the window.
  first->Close();
  // The window object outlives its last browser for now, so it can still be asked: it is marked as
  // closing, holds no adapters and is hidden.
  EXPECT_TRUE(window->closing());
  EXPECT_TRUE(window->browser_windows().empty());
  EXPECT_FALSE(window->widget()->IsVisible());

  ShellBrowserWindow* retired = CreateAdapterInNewWindow();
  ShellWindow* retired_window = retired->GetShellWindow();
  retired_window->SetLeavingBrowserWindowsForTesting({retired});
  Browser* retired_browser = retired->browser();
  stub_log_.Clear();
  retired->Close();
  EXPECT_EQ(ShellBrowserWindow::FromBrowser(retired_browser), nullptr);
  EXPECT_TRUE(retired_window->browser_windows().empty());
  // The mark has to go together with the adapter. A list that kept it would hold a pointer to a
  // destroyed object.
  EXPECT_FALSE(retired_window->IsLeavingBrowserWindow(retired));
  EXPECT_EQ(stub_log_.Matching("TryCloseWindow"), Entries());
}

// Closing with a page that has a say takes two steps: Close starts the question and returns with
// the browser still in place, then the page's answer decides. The test supplies the answer itself,
// first no and then yes.
TEST_F(ShellBrowserWindowTest, ABrowserClosingAloneAsksItsPagesFirst) {
  // Held for the whole test so that the two browsers stay apart. The second one's disappearance
  // can then be put down to its own close and not to a merge.
  ScopedBrowserMergeOff apart;
  ShellBrowserWindow* first = CreateAdapterInNewWindow();
  ShellBrowserWindow* second = CreateAdapter();
  ShellWindow* window = first->GetShellWindow();
  Browser* second_browser = second->browser();
  content::WebContents* page =
      env_->AddTab(second_browser, GURL("https://a.example/"));
  // The page has no script that would register such a handler, so the flag is set on the
  // implementation class. Without it there would be nothing to ask and the first Close would
  // finish at once.
  static_cast<content::WebContentsImpl*>(page)->SetHasBeforeUnloadHandler(true);
  chrome::UnloadController* unload = second_browser->unload_controller();

  // The page refuses: the browser stays and can be closed again.
  second->Close();
  EXPECT_EQ(ShellBrowserWindow::FromBrowser(second_browser), second);
  // The refusal must also reset the closing state. If the browser still thought it was closing,
  // the second Close further down could be ignored and the test would end with both browsers in
  // the list.
  unload->BeforeUnloadFired(page, /*proceed=*/false);
  EXPECT_EQ(window->browser_windows(),
            (std::vector<ShellBrowserWindow*>{first, second}));
  EXPECT_EQ(second_browser->tab_strip_model()->count(), 1);
  // This time it agrees, and the browser goes alone.
  second->Close();
  EXPECT_EQ(ShellBrowserWindow::FromBrowser(second_browser), second);
  unload->BeforeUnloadFired(page, /*proceed=*/true);
  // The browser does not have to be gone when the answer returns, so the posted steps run before
  // the window's list is read.
  env_->task_environment().RunUntilIdle();
  EXPECT_EQ(window->browser_windows(), std::vector<ShellBrowserWindow*>{first});
  EXPECT_FALSE(window->closing());
}

// The wanted contents size is turned into window bounds by difference: the window grows or shrinks
// by as much as the contents should, and its origin stays put.
TEST_F(ShellBrowserWindowTest, ContentsSizeMovesNothingAndNeverGoesNegative) {
  ShellBrowserWindow* adapter = CreateAdapterInNewWindow();
  ShellWindow* window = adapter->GetShellWindow();
  window->widget()->SetBounds(gfx::Rect(100, 50, 1000, 800));
  // The pane is sized by hand so that the sums are known: 700 by 600 of contents in a window of
  // 1000 by 800.
  window->left_page_view()->SetBoundsRect(gfx::Rect(200, 40, 700, 600));
  const gfx::Size contents = adapter->GetContentsSize();
  EXPECT_EQ(contents, window->FocusedPaneBounds().size());
  EXPECT_EQ(contents, gfx::Size(700, 600));

  // Contents of 750 by 500 are 50 wider and 100 lower than now, so the window goes from 1000 by
  // 800 to 1050 by 700 and stays at 100, 50.
  adapter->SetContentsSize(gfx::Size(750, 500));
  EXPECT_EQ(adapter->GetBounds(), gfx::Rect(100, 50, 1050, 700));

  // A wanted size beyond what an int holds saturates instead of wrapping.
  const gfx::Size now = adapter->GetContentsSize();
  // The width would become 1050 plus the largest int less the present contents width, which
  // overflows when the contents are narrower than the window, so it stops at the largest int. The
  // height loses all of the contents height, 700 less that height, and may not fall below zero.
  adapter->SetContentsSize(gfx::Size(std::numeric_limits<int>::max(), 0));
  EXPECT_EQ(adapter->GetBounds(),
            gfx::Rect(100, 50, std::numeric_limits<int>::max(),
                      std::max(0, 700 - now.height())));
}

TEST_F(ShellBrowserWindowTest, AcceleratorTableAndLookup) {
  ShellBrowserWindow* adapter = CreateAdapterInNewWindow();
  const std::map<ui::Accelerator, int>& table = adapter->accelerator_table();

  // Every platform shortcut but the withheld commands' is in the table.
  for (const AcceleratorMapping& mapping : GetAcceleratorList()) {
    const ui::Accelerator accelerator(mapping.keycode, mapping.modifiers);
    auto it = table.find(accelerator);
    if (IsUnsupportedBrowserCommand(mapping.command_id)) {
      // A withheld command's shortcut may still be in the table when another command uses the same
      // keys, so the check is that it does not lead to the withheld command, not that the keys are
      // missing.
      EXPECT_TRUE(it == table.end() || it->second != mapping.command_id);
    } else {
      // Checks that the keys are present but not which command they run: when the platform's list
      // names the same keys twice, the first entry wins and the later mapping finds another
      // command here.
      ASSERT_NE(it, table.end()) << mapping.command_id;
    }
  }
  for (const auto& [accelerator, command_id] : table) {
    EXPECT_FALSE(IsUnsupportedBrowserCommand(command_id));
    EXPECT_EQ(accelerator.key_state(), ui::Accelerator::KeyState::PRESSED);
  }

  // The shortcut shown for a command is its first in table order, not in
  // the platform's list order.
  struct Case {
    int command_id;
    // No value means that the lookup must answer false. The command id -1 stands for a command
    // with no shortcut at all.
    std::optional<ui::Accelerator> expected;
  } cases[] = {
      {IDC_RELOAD, ui::Accelerator(ui::VKEY_R, ui::EF_COMMAND_DOWN)},
      {IDC_BACK, ui::Accelerator(ui::VKEY_LEFT, ui::EF_COMMAND_DOWN)},
      {IDC_FIND, ui::Accelerator(ui::VKEY_F, ui::EF_COMMAND_DOWN)},
      {-1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command_id);
    ui::Accelerator found;
    EXPECT_EQ(adapter->GetAcceleratorForCommandId(c.command_id, &found),
              c.expected.has_value());
    if (c.expected) {
      EXPECT_EQ(found, *c.expected);
    }
  }

  // A shortcut of the table runs its command on the browser; a key the
  // table lacks runs nothing.
  env_->AddTab(adapter->browser(), GURL("https://a.example/"));
  // The page opened just before gives the reload something to act on. The return value tells that
  // a command ran, not that the page finished reloading.
  EXPECT_TRUE(adapter->HandleAccelerator(
      ui::Accelerator(ui::VKEY_R, ui::EF_COMMAND_DOWN)));
  EXPECT_FALSE(adapter->HandleAccelerator(
      ui::Accelerator(ui::VKEY_Q, ui::EF_CONTROL_DOWN | ui::EF_ALT_DOWN)));
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// Without a test factory, the browser process's shell windows answer.
class ShellBrowserWindowLiveTest : public ShellAdapterTest {
 protected:
  // The base set-up goes first, so a factory it installs is removed here and the requests reach
  // the real shell windows. Setting the null callback before it could be undone by the base class.
  void SetUp() override {
    ShellAdapterTest::SetUp();
    SetShellBrowserWindowFactoryForTesting(ShellBrowserWindowFactory());
  }
  // The started state outlives a single test. It is undone here, before the base class takes its
  // environment down, because a test of this fixture may expect to begin with the shell windows
  // not yet started.
  void TearDown() override {
    StopShellBrowserWindowsForTesting();
    ShellAdapterTest::TearDown();
  }
};

// Follows live windows from the first refusal to the last clean-up. A window that owns itself is
// destroyed in a posted step after it was emptied, so the test looks both before and after running
// the tasks to tell emptied from gone.
TEST_F(ShellBrowserWindowLiveTest, BrowsersLiveInSelfOwnedShellWindows) {
  ScopedBrowserMergeOff apart;
  // Before the start, and with the feature off, the platform's windows.
  ShellBrowserWindow* before = CreateAdapter();
  EXPECT_EQ(before, nullptr);
  StartShellBrowserWindows();
  {
    // The override lasts for this block only. The next browser is made with the feature on again
    // and does get a window.
    base::test::ScopedFeatureList features;
    features.InitAndDisableFeature(kHalvexOneWindow);
    EXPECT_EQ(CreateAdapter(), nullptr);
  }

  ShellBrowserWindow* first = CreateAdapter();
  ASSERT_TRUE(first);
  ShellWindow* window = first->GetShellWindow();
  ASSERT_TRUE(window);
  EXPECT_EQ(ShellWindow::ForNativeWindow(window->widget()), window);
  // Made active before the next browser asks for a place, which is then expected to be this same
  // window and not a new one.
  window->widget()->Activate();
  ShellBrowserWindow* second = CreateAdapter();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->GetShellWindow(), window);
  ShellBrowserWindow* popup = CreateAdapter(Browser::TYPE_POPUP);
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->IsInPopupWindow());
  ShellBrowserWindow* devtools = CreateAdapter(Browser::TYPE_DEVTOOLS);
  EXPECT_EQ(devtools, nullptr);
  EXPECT_EQ(ShellWindow::GetMainWindows(), std::vector<ShellWindow*>{window});
  EXPECT_EQ(ShellWindow::GetPopupWindows().size(), 1u);

  // A window emptied goes soon after; one that got a browser back stays.
  CloseAlone(popup);
  env_->task_environment().RunUntilIdle();
  EXPECT_TRUE(ShellWindow::GetPopupWindows().empty());
  CloseAlone(second);
  CloseAlone(first);
  // Both browsers are gone but no task has run since, so the empty window is still listed. This is
  // the gap in which a browser can come back to it.
  EXPECT_EQ(ShellWindow::GetMainWindows(), std::vector<ShellWindow*>{window});
  // Names the emptied window as the target while its destruction is still pending. The new browser
  // joins it, and the pending step must then notice that the window is in use again and leave it
  // alone.
  SetPendingBrowserTarget(window, /*new_window=*/false, "sp_back");
  ShellBrowserWindow* back = CreateAdapter();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetShellWindow(), window);
  env_->task_environment().RunUntilIdle();
  EXPECT_EQ(ShellWindow::GetMainWindows(), std::vector<ShellWindow*>{window});
  CloseAlone(back);
  env_->task_environment().RunUntilIdle();
  EXPECT_TRUE(ShellWindow::GetMainWindows().empty());

  // The browsers made before the start keep their platform windows.
  for (Browser* browser : *BrowserList::GetInstance()) {
    // The browsers that did get an adapter were closed above, so none that is still listed may
    // answer with one.
    EXPECT_EQ(ShellBrowserWindow::FromBrowser(browser), nullptr);
  }
}

// Merging is deliberately not switched off here: two browsers with a page each are what a merge
// would act on, and the quit has to hold it back. Each row then has to end with no window left,
// whichever came first, the posted steps or the closing of the browsers.
TEST_F(ShellBrowserWindowLiveTest, QuittingLeavesNoWindowHalfAdopted) {
  StartShellBrowserWindows();
  struct Case {
    const char* name;
    // The platform closes the browsers before the posted steps run.
    bool closed_first;
  } cases[] = {{"steps run while quitting", false},
               {"browsers gone before the steps", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellBrowserWindow* first = CreateAdapter();
    ASSERT_TRUE(first);
    ShellWindow* window = first->GetShellWindow();
    env_->AddTab(first->browser(), GURL("https://a.example/"));
    ShellBrowserWindow* second = CreateAdapter();
    ASSERT_EQ(second->GetShellWindow(), window);
    env_->AddTab(second->browser(), GURL("https://b.example/"));
    // Set after both browsers joined the window and before any posted step runs, so the steps
    // queued by their creation find the quit already under way.
    browser_shutdown::SetTryingToQuit(true);
    if (c.closed_first) {
      CloseAlone(second);
      CloseAlone(first);
    } else {
      // Neither merged nor given placeholders: both browsers stay whole
      // for the quit to close.
      env_->task_environment().RunUntilIdle();
      ASSERT_EQ(window->browser_windows(),
                (std::vector<ShellBrowserWindow*>{first, second}));
      EXPECT_FALSE(window->IsLeavingBrowserWindow(second));
      // One tab in each browser rules out both changes. A merge would have given the first browser
      // two pages, and a placeholder would have raised the count of the browser that got it.
      EXPECT_EQ(first->browser()->tab_strip_model()->count(), 1);
      EXPECT_EQ(second->browser()->tab_strip_model()->count(), 1);
      CloseAlone(second);
      CloseAlone(first);
    }
    env_->task_environment().RunUntilIdle();
    // The flag belongs to the whole process. It is cleared only after the windows had their chance
    // to go, and before the next row makes browsers that must not be born into a quit.
    browser_shutdown::SetTryingToQuit(false);
    EXPECT_TRUE(ShellWindow::GetMainWindows().empty());
  }
}

// Loads the extra browser with state that the window holds on its behalf, lets the merge destroy
// it, then uses the same parts of the window again. A pointer kept to the extra browser or its
// parts would be used in that second half.
TEST_F(ShellBrowserWindowLiveTest, AMergedBrowserLeavesNothingBehind) {
  StartShellBrowserWindows();
  ShellBrowserWindow* keeper = CreateAdapter();
  ASSERT_TRUE(keeper);
  ShellWindow* window = keeper->GetShellWindow();
  content::WebContents* kept_page =
      env_->AddTab(keeper->browser(), GURL("https://a.example/"));
  ShellBrowserWindow* extra = CreateAdapter();
  ASSERT_EQ(extra->GetShellWindow(), window);
  Browser* extra_browser = extra->browser();
  content::WebContents* moved_page =
      env_->AddTab(extra_browser, GURL("https://b.example/"));
  // The extra browser is shown with its find bar, status text and full
  // screen, then the keeper comes to the front and the merge takes the
  // extra one away.
  extra->Show();
  extra_browser->GetFindBarController()->Show();
  extra->status_bubble()->SetStatus(u"Loading b");
  ExclusiveAccessContext* exclusive = extra->GetExclusiveAccessContext();
  ASSERT_TRUE(exclusive);
  exclusive->EnterFullscreen(
      GURL("https://b.example/"),
      EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_EXIT_INSTRUCTION,
      /*display_id=*/0);
  ExclusiveAccessBubbleParams params;
  params.origin = url::Origin::Create(GURL("https://b.example/"));
  params.type = EXCLUSIVE_ACCESS_BUBBLE_TYPE_FULLSCREEN_EXIT_INSTRUCTION;
  exclusive->UpdateExclusiveAccessBubble(params, base::DoNothing());
  ASSERT_TRUE(exclusive->IsExclusiveAccessBubbleDisplayed());
  // The keeper comes to the front first, and the merge runs with the posted tasks on the next
  // line. The page of the extra browser must survive the move, while its adapter and its browser
  // do not.
  keeper->Show();
  env_->task_environment().RunUntilIdle();
  ASSERT_EQ(window->browser_windows(),
            std::vector<ShellBrowserWindow*>{keeper});
  EXPECT_EQ(window->active_browser_window(), keeper);
  TabStripModel* tabs = keeper->browser()->tab_strip_model();
  EXPECT_NE(tabs->GetIndexOfWebContents(kept_page), TabStripModel::kNoTab);
  EXPECT_NE(tabs->GetIndexOfWebContents(moved_page), TabStripModel::kNoTab);
  for (Browser* browser : *BrowserList::GetInstance()) {
    // A comparison of addresses only: the extra browser is expected to be destroyed by now, so its
    // pointer must not be followed.
    EXPECT_NE(browser, extra_browser);
  }

  // What the window keeps of its browsers answers for the keeper alone.
  window->UpdateFindBar(nullptr);
  // Find events sent to the window while no browser has its find bar shown. They must not reach
  // the find bar of the browser that went away.
  window->OnFindTextChanged(u"b");
  window->OnFindBarClosed();
  keeper->browser()->GetFindBarController()->Show();
  window->UpdateFindBar(keeper);
  // Moves the mock clock far enough for short delayed tasks to fire, so that a timer the extra
  // browser left behind would go off here and not after the test.
  env_->task_environment().FastForwardBy(base::Seconds(5));
  window->widget()->SetFullscreen(false);
  keeper->status_bubble()->SetStatus(u"Loading a");
  window->ShowActiveContents(moved_page);
  env_->task_environment().RunUntilIdle();
  EXPECT_EQ(window->left_page_view()->GetWebContents(), moved_page);
  CloseAlone(keeper);
  env_->task_environment().RunUntilIdle();
  EXPECT_TRUE(ShellWindow::GetMainWindows().empty());
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// Separates the parts that exist from construction, such as the autofill bubbles, from those that
// wait for the first showing. For both kinds the platform's lookup by browser must find the very
// object the adapter owns.
TEST_F(ShellBrowserWindowTest, PerBrowserPartsAreTheAdaptersOwn) {
  ShellBrowserWindow* adapter = CreateAdapterInNewWindow();
  Browser* browser = adapter->browser();
  content::WebContents* page =
      env_->AddTab(browser, GURL("https://a.example/"));
  // A page of the browser's space stays its active tab when it is shown.
  SetTabSpaceId(page, adapter->space_id());

  // The side panel and the extensions toolbar come with the first
  // showing, once.
  EXPECT_EQ(adapter->side_panel_ui(), nullptr);
  // Activating is not showing: it leaves the late parts unmade, so code that only activates a
  // browser must be ready for null from these getters.
  adapter->Activate();
  EXPECT_EQ(adapter->side_panel_ui(), nullptr);
  EXPECT_EQ(adapter->extensions_toolbar(), nullptr);
  EXPECT_EQ(ShellExtensionsToolbar::FromBrowser(browser), nullptr);
  adapter->ShowInactive();
  ShellSidePanelUI* side_panel = adapter->side_panel_ui();
  ASSERT_TRUE(side_panel);
  EXPECT_EQ(SidePanelUIBase::GetForBrowser(browser), side_panel);
  ShellExtensionsToolbar* toolbar = adapter->extensions_toolbar();
  ASSERT_TRUE(toolbar);
  EXPECT_EQ(ShellExtensionsToolbar::FromBrowser(browser), toolbar);
  adapter->Show();
  // The same pointers as before. Making the parts again on a second showing would leave callers
  // holding the destroyed ones.
  EXPECT_EQ(adapter->side_panel_ui(), side_panel);
  EXPECT_EQ(adapter->extensions_toolbar(), toolbar);

  // The autofill prompts of the browser's pages go to the shell window.
  ShellAutofillBubbles* bubbles = adapter->autofill_bubbles();
  ASSERT_TRUE(bubbles);
  EXPECT_EQ(adapter->GetAutofillBubbleHandler(), bubbles);
  EXPECT_EQ(ShellAutofillBubbles::FromBrowser(browser), bubbles);
  ShellSavePrompt prompt;
  prompt.title = u"Save address?";
  log_.Clear();
  bubbles->ShowPrompt(page, prompt, base::DoNothing());
  // The prompt is tied to the tab's id and not to the browser, so the window can tell which page
  // it belongs to.
  EXPECT_EQ(log_.Matching("toolbar.ShowSavePrompt"),
            Entries{"toolbar.ShowSavePrompt(" +
                    std::to_string(ShellWindow::TabIdOf(page)) + ", 0)"});
  EXPECT_EQ(adapter->GetShellWindow()->GetShownSavePromptTab(),
            std::optional<int>(ShellWindow::TabIdOf(page)));
}

// The dock belongs to the pane and not to a page, so it has to be filled anew whenever the pane's
// page, its DevTools or their placement changes. The test changes each of these in turn and reads
// the same dock throughout.
TEST_F(ShellBrowserWindowTest, DockedDevtoolsFollowThePaneOfTheirPage) {
  ShellBrowserWindow* adapter = CreateAdapterInNewWindow();
  ShellWindow* window = adapter->GetShellWindow();
  Browser* browser = adapter->browser();
  content::WebContents* page =
      env_->AddTab(browser, GURL("https://a.example/"));
  content::WebContents* behind =
      env_->AddTab(browser, GURL("https://b.example/"));
  for (content::WebContents* contents : {page, behind}) {
    SetTabSpaceId(contents, adapter->space_id());
  }
  // Index 0 is the first page, so the second one is behind when the browser is shown. Its early
  // DevTools must then stay out of sight.
  browser->tab_strip_model()->ActivateTabAt(0);
  // Docks a DevTools window to a page. The rectangle is the part of the pane left to the page, and
  // the caller owns the result, so resetting the pointer is how the test closes DevTools.
  auto docked = [&](content::WebContents* inspected, const gfx::Rect& bounds) {
    auto devtools = std::make_unique<DevToolsWindow>(
        inspected, content::WebContents::Create(
                       content::WebContents::CreateParams(env_->profile())));
    devtools->SetContentsResizingStrategy(
        DevToolsContentsResizingStrategy(bounds));
    return devtools;
  };

  // The controller comes with the first showing; DevTools docked before
  // it reach no dock.
  adapter->Activate();
  EXPECT_EQ(adapter->devtools_ui_controller(), nullptr);
  std::unique_ptr<DevToolsWindow> early =
      docked(behind, gfx::Rect(0, 0, 10, 10));
  // Showing makes the controller. It hears nothing of the DevTools docked earlier, so those turn
  // up later by being looked up when their page is shown.
  adapter->Show();
  DevtoolsUIController* controller = adapter->devtools_ui_controller();
  ASSERT_TRUE(controller);
  EXPECT_EQ(DevtoolsUIController::FromBrowser(browser), controller);
  ASSERT_EQ(window->left_page_view()->GetWebContents(), page);
  auto* dock =
      static_cast<ShellDevtoolsDock*>(window->left_page_view()->parent());
  EXPECT_FALSE(dock->devtools_view()->GetVisible());

  // DevTools docked to the shown page appear in its pane at once, and
  // follow their placement.
  std::unique_ptr<DevToolsWindow> devtools =
      docked(page, gfx::Rect(0, 0, 200, 100));
  EXPECT_TRUE(dock->devtools_view()->GetVisible());
  EXPECT_EQ(dock->devtools_view()->GetWebContents(),
            DevToolsWindow::GetInTabWebContents(page, nullptr));
  dock->SetBounds(0, 0, 800, 600);
  // The new placement takes effect at layout, so the layout is forced before the page's bounds are
  // read. The page gets the strategy's 200 by 100 out of the pane's 800 by 600.
  dock->DeprecatedLayoutImmediately();
  EXPECT_EQ(dock->GetPageBounds(), gfx::Rect(0, 0, 200, 100));
  devtools->SetContentsResizingStrategy(
      DevToolsContentsResizingStrategy(gfx::Rect(0, 0, 300, 100)));
  dock->DeprecatedLayoutImmediately();
  EXPECT_EQ(dock->GetPageBounds(), gfx::Rect(0, 0, 300, 100));
  // A page in no pane has no dock to update.
  EXPECT_FALSE(adapter->UpdateDevtoolsForContents(behind, 1));
  EXPECT_FALSE(window->UpdateDockForContents(nullptr, true));

  // The page behind brings its DevTools along when it is shown; closing
  // them gives the page the whole pane.
  window->ShowActiveContents(behind);
  EXPECT_EQ(dock->devtools_view()->GetWebContents(),
            DevToolsWindow::GetInTabWebContents(behind, nullptr));
  // Closed while its page is in the pane, so the dock has to let go of the contents as well as
  // hide the view, or it would keep pointing at destroyed contents.
  early.reset();
  EXPECT_FALSE(dock->devtools_view()->GetVisible());
  EXPECT_EQ(dock->devtools_view()->GetWebContents(), nullptr);
  window->ShowActiveContents(page);
  // The first page's DevTools stayed open while the other page was shown, so they return with it.
  // Closing the other page's DevTools must not have touched them.
  EXPECT_TRUE(dock->devtools_view()->GetVisible());
  devtools.reset();
  EXPECT_FALSE(dock->devtools_view()->GetVisible());
}

// Takes the three ways a platform toast can end: it times out in the window, it is swallowed, or
// its browser closes. In each the platform's controller and the window's toast must agree that
// nothing is left.
TEST_F(ShellBrowserWindowTest, PlatformToastsShowAsTheWindowsToasts) {
  // Both kinds are registered before the controller is asked for them, so a toast that does not
  // appear later was held back by the hook and not for want of a specification.
  GetBrowserToastRegistry().RegisterToast(
      ToastId::kLinkCopied, std::make_unique<ToastSpecification>(0));
  GetBrowserToastRegistry().RegisterToast(
      ToastId::kAddedToReadingList, std::make_unique<ToastSpecification>(0));
  ScopedBrowserMergeOff apart;
  ShellBrowserWindow* adapter = CreateAdapterInNewWindow();
  ShellWindow* window = adapter->GetShellWindow();
  ShellBrowserWindow* other = CreateAdapter();
  ASSERT_EQ(other->GetShellWindow(), window);
  ToastController* controller = adapter->browser()->GetToastController();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(adapter->GetToastHook());
  auto params = [](ToastId id) {
    ToastParams params(id);
    params.body_text_override = u"Link copied";
    return params;
  };

  // A kind the window takes over shows as its toast, with no view of the
  // platform's.
  ASSERT_TRUE(controller->MaybeShowToast(params(ToastId::kLinkCopied)));
  EXPECT_TRUE(controller->IsShowingToast());
  // The controller counts the toast as showing although it made no view for it, so code that asks
  // whether a toast shows must not take that to mean that a platform view exists.
  EXPECT_FALSE(controller->IsShowingToastView());
  const int32_t serial = window->toasts().current().serial;
  // A serial of zero stands for no toast, which is how the checks further down tell that the
  // window has none.
  ASSERT_NE(serial, 0);
  EXPECT_EQ(window->toasts().current().icon, 2);
  EXPECT_EQ(window->toasts().current().text,
            (std::vector<ShellToastSegment>{{u"Link copied", false}}));
  // When it times out the platform hears that its toast closed.
  env_->task_environment().FastForwardBy(ShellToasts::kPlainDuration);
  EXPECT_EQ(window->toasts().current().serial, 0);
  EXPECT_FALSE(controller->IsShowingToast());

  // Another kind is swallowed: nothing shows, and the platform's toast is
  // released soon after.
  ASSERT_TRUE(controller->MaybeShowToast(params(ToastId::kAddedToReadingList)));
  // The controller was told yes for the swallowed kind too, although the window never got a toast.
  // Its own state is cleared in a posted step, so the tasks have to run before it is read.
  EXPECT_EQ(window->toasts().current().serial, 0);
  env_->task_environment().RunUntilIdle();
  EXPECT_FALSE(controller->IsShowingToast());

  // A browser that closes while its toast is shown takes the toast along.
  ASSERT_TRUE(controller->MaybeShowToast(params(ToastId::kLinkCopied)));
  ASSERT_NE(window->toasts().current().serial, 0);
  CloseAlone(adapter);
  // The toast sits in the window, which lives on with the other browser, so it has to be taken
  // down explicitly. Left up, it would report its end to a controller that went with its browser.
  EXPECT_EQ(window->toasts().current().serial, 0);
  EXPECT_EQ(window->browser_windows(), std::vector<ShellBrowserWindow*>{other});
}

}  // namespace
}  // namespace halvex
