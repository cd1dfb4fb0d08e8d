/*
 * Sends command ids to a shell window and checks both the answer and the effect: the tab strip,
 * the active space, the box, keyboard focus or a toast. Tabs and spaces come from the fixture, and
 * strips are compared as text in which * marks the active tab and | joins the halves of a split.
 * The bridges are fakes that answer what a test told them and write calls to a log, so a test sets
 * the answers and clears the log before it acts. True means the window took the command, even when
 * it then changed nothing; false leaves it to the platform. Tests that close the fixture's browser
 * also null adapter_.
 */
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_command_controller.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/pref_names.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/input/native_web_keyboard_event.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/test/fake_shell_mac_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_placement.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "ui/views/controls/webview/web_view.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Raw ids sent next to the IDC_ names in the table below. "Next" from b is expected to land on d
// with either spelling.
constexpr int kSelectNextTab = 34016;
constexpr int kSelectPreviousTab = 34017;

class ShellWindowCommandsTest : public ShellWindowTestBase {
 protected:
  // The spaces must exist before the adapter, which is created showing the first one. The idle run
  // and the clear come last, so that calls logged while the window was being set up do not count
  // in a test.
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    first_ = library().CreateSpace(u"One", "Default", "", "");
    second_ = library().CreateSpace(u"Two", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, first_);
    window_ = adapter_->GetShellWindow();
    window_->ActivateBrowser(adapter_, true);
    RunUntilIdle();
    log_.Clear();
  }

  // Reads adapter_ on every call, so it must not be used once a test has closed that browser and
  // nulled the pointer.
  TabStripModel* strip() { return adapter_->browser()->tab_strip_model(); }
  // The tab goes into adapter_'s strip whichever space it is given, so one strip holds tabs of
  // several spaces. The name becomes the host, "a" giving a.test, which is how the table below
  // finds a tab again.
  content::WebContents* Tab(const std::string& name,
                            const std::string& space = std::string()) {
    return AddTab(adapter_, GURL("https://" + name + ".test/"),
                  space.empty() ? first_ : space);
  }
  // Looks the index up at each call, because closing and moving tabs shifts indexes while the
  // contents pointer stays the same.
  void Activate(content::WebContents* page) {
    strip()->ActivateTabAt(strip()->GetIndexOfWebContents(page));
  }
  // Makes `a` and `b` one split, `a` active.
  void Split(content::WebContents* a, content::WebContents* b) {
    // The split is made from the active tab and the index passed in, so `a` has to be active
    // first.
    Activate(a);
    ASSERT_NE(0, strip()->AddToNewSplit(strip()->GetIndexOfWebContents(b)));
  }
  std::string Strip() { return DescribeShellStrip(strip()); }
  // The bridges asked to take the keyboard, in order.
  std::vector<std::string> Tried() {
    // Keeps the log's order and covers what was logged since the last clear. Comparing the result
    // with a vector therefore checks which bridges were asked and also in what sequence.
    std::vector<std::string> tried;
    for (const std::string& entry : log_.entries()) {
      if (entry.find(".TakeKeys") != std::string::npos) {
        tried.push_back(entry);
      }
    }
    return tried;
  }
  // Sends the command as adapter_'s browser, which has to be the window's active one for the
  // command to be taken.
  bool Execute(int id) { return window_->ExecuteBrowserCommand(adapter_, id); }
  // tabs a, b|c, d of the first space and x of the second.
  void FourTabsWithASplit() {
    // Creation order gives the strip order. Split() leaves b active, so a is activated last and
    // the strip starts as "a* b|c d x".
    a_ = Tab("a");
    b_ = Tab("b");
    c_ = Tab("c");
    d_ = Tab("d");
    Tab("x", second_);
    Split(b_, c_);
    Activate(a_);
  }

  // Ids of the two spaces SetUp creates, in library order: space number one is first_, number two
  // is second_.
  std::string first_;
  std::string second_;
  // Plain pointer to the browser window that most helpers work on; a test that closes it sets this
  // to null.
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  // These four are filled by FourTabsWithASplit() and replaced at each call. The pages of an
  // earlier call are closed by then, so the old values must not be kept.
  content::WebContents* a_ = nullptr;
  content::WebContents* b_ = nullptr;
  content::WebContents* c_ = nullptr;
  content::WebContents* d_ = nullptr;
};

// The space's tab commands over a, b|c, d (and x of another space).
TEST_F(ShellWindowCommandsTest, SpaceTabCommands) {
  // One command sent from one active tab. `active` is the host without ".test", and `expected`
  // describes the whole strip, so x still being listed shows that another space's tab was left
  // alone.
  struct Case {
    const char* name;
    const char* active;
    int command;
    // For closing to the right of b in "a b*|c d x": c is b's partner and stays, d closes, x
    // belongs to the other space and stays, which leaves "a b*|c x".
    std::string expected;
  } cases[] = {
      {"next from a enters the split", "a", kSelectNextTab, "a b*|c d x"},
      {"next from b skips its partner", "b", kSelectNextTab, "a b|c d* x"},
      {"the other next", "b", IDC_SELECT_NEXT_TAB, "a b|c d* x"},
      {"next from d wraps past the other space", "d", kSelectNextTab,
       "a* b|c d x"},
      {"previous from a wraps", "a", kSelectPreviousTab, "a b|c d* x"},
      {"previous from d enters the split at c", "d", IDC_SELECT_PREVIOUS_TAB,
       "a b|c* d x"},
      {"previous from c skips b", "c", kSelectPreviousTab, "a* b|c d x"},
      {"from another space's tab next is the first", "x", kSelectNextTab,
       "a* b|c d x"},
      {"from another space's tab previous is the last", "x", kSelectPreviousTab,
       "a b|c d* x"},
      {"move right refused beside a split", "a", IDC_MOVE_TAB_NEXT,
       "a* b|c d x"},
      {"move left refused beside a split", "d", IDC_MOVE_TAB_PREVIOUS,
       "a b|c d* x"},
      {"a split tab does not move", "b", IDC_MOVE_TAB_NEXT, "a b*|c d x"},
      {"move left of the first is refused", "a", IDC_MOVE_TAB_PREVIOUS,
       "a* b|c d x"},
      {"move right of the last is refused", "d", IDC_MOVE_TAB_NEXT,
       "a b|c d* x"},
      {"close to the right keeps the split partner", "b",
       IDC_CLOSE_TABS_TO_RIGHT, "a b*|c x"},
      {"close others of an unsplit tab closes split tabs too", "a",
       IDC_CLOSE_OTHER_TABS, "a* x"},
      {"close others of a split tab keeps its partner", "c",
       IDC_CLOSE_OTHER_TABS, "b|c* x"},
      {"close to the right from outside the space does nothing", "x",
       IDC_CLOSE_TABS_TO_RIGHT, "a b|c d x*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The close commands remove tabs, so every case rebuilds the strip from nothing. Closing index
    // 0 until the count is zero avoids tracking indexes that shift.
    while (strip()->count() > 0) {
      strip()->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
    }
    FourTabsWithASplit();
    for (int i = 0; i < strip()->count(); ++i) {
      // Matches by host, so "b" finds b.test. The tab is activated through the strip, as a click
      // would do, and not through a command under test.
      if (strip()->GetWebContentsAt(i)->GetVisibleURL().host() ==
          std::string(c.active) + ".test") {
        strip()->ActivateTabAt(i);
      }
    }
    // Activating x takes the window to its space; the window goes back to
    // showing the first, leaving x active outside the shown space.
    adapter_->SetSpaceId(first_);
    // Refused moves are expected to return true as well: the window takes the command and does
    // nothing. With false the platform would be free to run its own move, which knows nothing of
    // spaces.
    EXPECT_TRUE(Execute(c.command));
    EXPECT_EQ(c.expected, Strip());
  }
}

TEST_F(ShellWindowCommandsTest, MoveTabSwapsWithItsUnsplitNeighbour) {
  content::WebContents* a = Tab("a");
  // x lies between a and b in the strip but belongs to the other space, so a's right neighbour is
  // b. Moving a from "a* x b" must pass both and give "x b a*"; moving back passes b alone.
  Tab("x", second_);
  Tab("b");
  Activate(a);
  EXPECT_TRUE(Execute(IDC_MOVE_TAB_NEXT));
  EXPECT_EQ("x b a*", Strip());
  EXPECT_TRUE(Execute(IDC_MOVE_TAB_PREVIOUS));
  EXPECT_EQ("x a* b", Strip());
}

TEST_F(ShellWindowCommandsTest, SpaceNumbersSwitchSpaces) {
  struct Case {
    int command;
    // Not read for IDC_SELECT_TAB_0 + 2 and IDC_SELECT_TAB_7: with two spaces those numbers lead
    // nowhere, and the check compares with the space shown before. IDC_SELECT_LAST_TAB means the
    // last space, here the second.
    std::string expected;
  } cases[] = {
      {IDC_SELECT_TAB_0, first_},      {IDC_SELECT_TAB_0 + 1, second_},
      {IDC_SELECT_TAB_0 + 2, second_}, {IDC_SELECT_TAB_7, second_},
      {IDC_SELECT_LAST_TAB, second_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Starts in a space other than the one the command should lead to, so that a command doing
    // nothing cannot pass. The first number starts from second_, the others from first_.
    window_->SwitchToSpace(c.command == IDC_SELECT_TAB_0 ? second_ : first_);
    const std::string before = window_->GetActiveSpaceId();
    // The number is taken even when no such space exists, so the platform does not select a tab
    // with it instead.
    EXPECT_TRUE(Execute(c.command));
    // Beyond the library's spaces nothing changes.
    EXPECT_EQ(c.command == IDC_SELECT_TAB_0 + 2 || c.command == IDC_SELECT_TAB_7
                  ? before
                  : c.expected,
              window_->GetActiveSpaceId());
  }
}

TEST_F(ShellWindowCommandsTest, WindowCommandsAndTheirAnswers) {
  content::WebContents* page = Tab("a");
  Activate(page);
  // `handled` is the expected answer and `happened` looks for the effect after the command ran.
  // The lambdas capture by reference and are called while the test's locals are still alive.
  struct Case {
    const char* name;
    int command;
    bool handled;
    std::function<bool()> happened;
  } cases[] = {
      {"new tab opens the bar", IDC_NEW_TAB, true,
       [&] {
         // Shown alone would not be enough: mode 0 and target 0 tell a bar opened for a new tab
         // from one opened for something else.
         return bridges_.command_bar->IsShown() &&
                bridges_.command_bar->shown_mode() == 0 &&
                window_->command_bar_target() == 0;
       }},
      {"focus search is the new tab", IDC_FOCUS_SEARCH, true,
       [&] { return bridges_.command_bar->IsShown(); }},
      {"bar hidden", IDC_TOGGLE_FULLSCREEN_TOOLBAR, true,
       [&] { return window_->bar_hidden(); }},
      {"sidebar unpinned", IDC_SHOW_BOOKMARK_BAR, true,
       [&] { return !window_->sidebar_pinned(); }},
      {"site information", IDC_SHOW_PAGE_INFO, true,
       [&] {
         // The logged call carries the tab's id, so this also checks that the information asked
         // for is that of the active page.
         return !log_.Matching("toolbar.ShowSiteInfo(" +
                               std::to_string(ShellWindow::TabIdOf(page)) + ")")
                     .empty();
       }},
      {"favorite", IDC_BOOKMARK_THIS_TAB, true,
       [&] {
         // Two things must agree: the tab carries an entry id, and the library has an entry under
         // that id.
         const std::string entry = GetTabEntryId(page).value_or("");
         return !entry.empty() && library().FindEntry(entry);
       }},
      {"settings", IDC_OPTIONS, true,
       [&] {
         // Settings arrives in a tab of the strip, which also becomes the active one.
         return strip()->GetActiveWebContents()->GetVisibleURL().host() ==
                "settings";
       }},
      {"an id the window does not offer", 39000, true, [] { return true; }},
      {"an id the window leaves to the platform", IDC_BACK, false,
       [] { return true; }},
      {"an unknown id", 12345, false, [] { return true; }},
      {"close tab without a selection or box", IDC_CLOSE_TAB, false,
       [] { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes what the previous row left behind, such as an open bar or the settings tab being
    // active. The hidden toolbar and the unpinned sidebar are not put back, so a second row with
    // either toggle would see the opposite state.
    bridges_.command_bar->set_shown(false);
    log_.Clear();
    stub_log_.Clear();
    Activate(page);
    window_->ActivateBrowser(adapter_, true);
    EXPECT_EQ(c.handled, Execute(c.command));
    EXPECT_TRUE(c.happened());
  }
  // Only the active browser's commands are the window's.
  ShellBrowserWindow* other = CreateAdapter(window_, second_);
  // Makes sure that `other`, which shares the window, is not its active browser. IDC_NEW_TAB was
  // taken from adapter_ above and must be turned down from any browser window that is not active,
  // null included.
  window_->ActivateBrowser(adapter_, true);
  EXPECT_FALSE(window_->ExecuteBrowserCommand(other, IDC_NEW_TAB));
  EXPECT_FALSE(window_->ExecuteBrowserCommand(
      static_cast<ShellBrowserWindow*>(nullptr), IDC_NEW_TAB));
}

TEST_F(ShellWindowCommandsTest, FullScreenKeepsTheBar) {
  window_->SetFullscreenForTesting(true);
  // The command is taken but has no effect: in full screen the bar stays unhidden instead of being
  // toggled.
  EXPECT_TRUE(Execute(IDC_TOGGLE_FULLSCREEN_TOOLBAR));
  EXPECT_FALSE(window_->bar_hidden());
  window_->SetFullscreenForTesting(false);
}

TEST_F(ShellWindowCommandsTest, CaretBrowsingTogglesUnlessTheBarIsOpen) {
  PrefService* prefs = profile()->GetPrefs();
  ASSERT_TRUE(Execute(IDC_CARET_BROWSING_TOGGLE));
  EXPECT_TRUE(prefs->GetBoolean(prefs::kCaretBrowsingEnabled));
  // The toast for switching on is built of three pieces, the middle one drawn as a key. The one
  // for switching off is checked by its first piece, which is plain text.
  ASSERT_EQ(3u, window_->toasts().current().text.size());
  EXPECT_TRUE(window_->toasts().current().text[1].key);
  ASSERT_TRUE(Execute(IDC_CARET_BROWSING_TOGGLE));
  EXPECT_FALSE(prefs->GetBoolean(prefs::kCaretBrowsingEnabled));
  EXPECT_EQ(u"Caret browsing is off", window_->toasts().current().text[0].text);
  // With the command bar open the command is still taken, but the preference keeps its value, here
  // false from the second toggle.
  bridges_.command_bar->set_shown(true);
  EXPECT_TRUE(Execute(IDC_CARET_BROWSING_TOGGLE));
  EXPECT_FALSE(prefs->GetBoolean(prefs::kCaretBrowsingEnabled));
}

TEST_F(ShellWindowCommandsTest, CloseTabClosesTheKeyboardSelectionFirst) {
  content::WebContents* a = Tab("a");
  content::WebContents* b = Tab("b");
  content::WebContents* c = Tab("c");
  // Given c's tab id on purpose: the row's kind decides, so a folder row must not close a tab even
  // when it carries one.
  ShellRow folder;
  folder.kind = kShellRowFolder;
  folder.tab_id = ShellWindow::TabIdOf(c);
  // An entry row whose tab_id is left unset stands for a favorite that is not open, so it offers
  // nothing to close.
  ShellRow favorite_without_tab;
  favorite_without_tab.kind = kShellRowEntry;
  favorite_without_tab.entry_id = "en_x";
  ShellRow row_a;
  row_a.kind = kShellRowTab;
  row_a.tab_id = ShellWindow::TabIdOf(a);
  // An entry row that does have a tab counts like a tab row, and its tab closes too.
  ShellRow row_b;
  row_b.kind = kShellRowEntry;
  row_b.tab_id = ShellWindow::TabIdOf(b);
  row_b.entry_id = "en_b";
  // The rows to skip stand between the two to close, so stopping at the first unsuitable row would
  // leave b open and fail the check.
  bridges_.sidebar->set_keyboard_selection(
      {row_a, folder, favorite_without_tab, row_b});
  EXPECT_TRUE(Execute(IDC_CLOSE_TAB));
  // The tabs of a and of b's favorite close; the folder's c stays open.
  EXPECT_EQ("c*", Strip());
  // Only rows without a tab: the platform closes the active tab.
  bridges_.sidebar->set_keyboard_selection({folder, favorite_without_tab});
  // False hands the command on. No platform handler runs in this direct call, so c is still there
  // afterwards.
  EXPECT_FALSE(Execute(IDC_CLOSE_TAB));
  EXPECT_EQ("c*", Strip());
}

TEST_F(ShellWindowCommandsTest, PopupCommandsGoToTheLastActiveMainWindow) {
  // Must come before Browser::Create, since the shell window is already attached when that call
  // returns. The new_window request gives the popup a window of its own instead of a place in
  // window_.
  SetPendingBrowserTarget(nullptr, /*new_window=*/true, std::string());
  Browser* popup_browser = Browser::Create(Browser::CreateParams(
      Browser::TYPE_POPUP, profile(), /*user_gesture=*/true));
  ShellBrowserWindow* popup_adapter =
      ShellBrowserWindow::FromBrowser(popup_browser);
  ShellWindow* popup = popup_adapter->GetShellWindow();
  ASSERT_TRUE(popup->is_popup());
  // Establishes that the bar is closed, so that finding it open below can be put down to the
  // popup's command.
  EXPECT_FALSE(window_->mac_views().command_bar->IsShown());
  EXPECT_TRUE(popup->ExecuteBrowserCommand(popup_adapter, IDC_NEW_TAB));
  // The main window took it (once) and opened its bar.
  EXPECT_TRUE(window_->mac_views().command_bar->IsShown());
  EXPECT_FALSE(popup->mac_views().command_bar->IsShown());
  EXPECT_EQ(0, window_->command_bar_target());
  // Splitting is passed on to the main window like a new tab, whereas IDC_OPTIONS is not taken
  // from a popup at all.
  EXPECT_TRUE(popup->ExecuteBrowserCommand(popup_adapter, IDC_NEW_SPLIT_TAB));
  EXPECT_FALSE(popup->ExecuteBrowserCommand(popup_adapter, IDC_OPTIONS));
  // Without a main window holding a browser, nobody takes it.
  CloseAlone(adapter_);
  // The browser window is closed, so the pointer is dropped here before anything can use it.
  adapter_ = nullptr;
  EXPECT_FALSE(popup->ExecuteBrowserCommand(popup_adapter, IDC_NEW_TAB));
}

TEST_F(ShellWindowCommandsTest, SplitCommandSplitsOrFocusesTheOtherPane) {
  content::WebContents* a = Tab("a");
  Activate(a);
  window_->ShowActiveContents(a);
  EXPECT_TRUE(Execute(IDC_NEW_SPLIT_TAB));
  // The new pane, written P, goes to the right of a and becomes the active half.
  EXPECT_EQ("a|P*", Strip());
  // Shows the split in the window's page views. The assertion then makes sure the right pane has a
  // page, because the second run is meant to find two panes.
  window_->ShowActiveContents(strip()->GetActiveWebContents());
  ASSERT_NE(nullptr, window_->right_page_view()->GetWebContents());
  // With two panes the command moves to the other one.
  EXPECT_TRUE(Execute(IDC_NEW_SPLIT_TAB));
  // Still the same two panes: the star moved from P to a, and no further tab was added.
  EXPECT_EQ("a*|P", Strip());
}

TEST_F(ShellWindowCommandsTest, BoxCardCommandsFoldAndCloseTheBoxPage) {
  content::WebContents* a = Tab("a");
  Activate(a);
  window_->OpenInBox({GURL("https://box.test/")});
  // Kept as an id and not as a pointer, because the page is closed later and the last check has to
  // ask for it after it is gone.
  const int box_tab = window_->box_tab();
  ASSERT_NE(0, box_tab);
  EXPECT_TRUE(Execute(IDC_SHOW_TEMPORARY_BOX));
  // The first run takes the box to state 2 and the second to state 1, so one command both folds
  // the card and brings it back.
  EXPECT_EQ(2, window_->box_state());
  EXPECT_TRUE(Execute(IDC_SHOW_TEMPORARY_BOX));
  EXPECT_EQ(1, window_->box_state());
  // With the box holding the keys, Cmd-W closes its page, not the tab.
  window_->SetBoxFocused(true);
  ASSERT_TRUE(window_->box_focused());
  EXPECT_TRUE(Execute(IDC_CLOSE_TAB));
  // The regular tab has to survive while the lookup of box_tab fails. Together they show which of
  // the two the close command went to.
  EXPECT_TRUE(strip()->GetIndexOfWebContents(a) != TabStripModel::kNoTab);
  TabStripModel* tabs = nullptr;
  int index = 0;
  EXPECT_FALSE(window_->FindTabById(box_tab, &tabs, &index));
}

TEST_F(ShellWindowCommandsTest, BoxPageCommandsAndEnabledStates) {
  content::WebContents* a = Tab("a");
  Activate(a);
  window_->OpenInBox({GURL("https://one.test/")});
  content::WebContents* box = window_->GetBoxShownPage();
  ASSERT_NE(nullptr, box);
  // A second navigation leaves one.test behind two.test in the history. Without it there would be
  // nothing to go back to and IDC_BACK could not be enabled below.
  box->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(GURL("https://two.test/")));
  // Without the keys the box page's commands are the platform's.
  window_->SetBoxFocused(false);
  EXPECT_FALSE(window_->ExecuteBoxPageCommand(adapter_, IDC_BACK));
  // While the box lacks the keys, the enabled state must equal the browser's own, whichever value
  // that is.
  EXPECT_EQ(
      window_->IsCommandEnabled(IDC_BACK),
      adapter_->browser()->command_controller()->IsCommandEnabled(IDC_BACK));
  window_->SetBoxFocused(true);
  // The box page is at its newest entry, two.test, so back is possible and forward is not.
  EXPECT_TRUE(window_->IsCommandEnabled(IDC_BACK));
  EXPECT_FALSE(window_->IsCommandEnabled(IDC_FORWARD));
  EXPECT_TRUE(window_->IsCommandEnabled(IDC_RELOAD_BYPASSING_CACHE));
  EXPECT_TRUE(window_->ExecuteBoxPageCommand(adapter_, IDC_BACK));
  EXPECT_EQ("one.test", box->GetVisibleURL().host());
  // Back once more is not possible, and still taken.
  EXPECT_TRUE(window_->ExecuteBoxPageCommand(adapter_, IDC_BACK));
  EXPECT_TRUE(window_->ExecuteBoxPageCommand(adapter_, IDC_FORWARD));
  EXPECT_EQ("two.test", box->GetVisibleURL().host());
  EXPECT_TRUE(window_->ExecuteBoxPageCommand(adapter_, IDC_RELOAD));
  EXPECT_TRUE(
      window_->ExecuteBoxPageCommand(adapter_, IDC_RELOAD_BYPASSING_CACHE));
  // Having the keys is not enough: an id that is no page command is declined, and so is a call
  // without a browser window.
  EXPECT_FALSE(window_->ExecuteBoxPageCommand(adapter_, IDC_NEW_TAB));
  EXPECT_FALSE(window_->ExecuteBoxPageCommand(nullptr, IDC_BACK));
  // A disabled platform command reads disabled.
  adapter_->browser()->command_controller()->UpdateCommandEnabled(IDC_NEW_TAB,
                                                                  false);
  // The box still has the keys here, yet ids it does not handle keep following the browser's
  // command controller.
  EXPECT_FALSE(window_->IsCommandEnabled(IDC_NEW_TAB));
  EXPECT_TRUE(window_->IsCommandEnabled(IDC_NEW_WINDOW));
}

TEST_F(ShellWindowCommandsTest, InternalPagesReuseTheirTabs) {
  content::WebContents* a = Tab("a");
  content::WebContents* settings = Tab("s");
  // The test only needs a tab already at this address; the path /spaces differs from the one
  // IDC_OPTIONS would open, so a reload would show.
  settings->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(
          GURL("chrome://settings/spaces")));
  content::WebContents* footprints = Tab("f");
  footprints->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(
          GURL("chrome://footprints/")));
  Activate(a);
  // Compared after both commands, to show that they switched to existing tabs and opened none.
  const int before = strip()->count();

  // Settings on another path: switched to, not reloaded.
  EXPECT_TRUE(Execute(IDC_OPTIONS));
  EXPECT_EQ(settings, strip()->GetActiveWebContents());
  EXPECT_EQ("/spaces", settings->GetVisibleURL().path());
  // Footprints: switched to and loaded at the asked path.
  EXPECT_TRUE(Execute(IDC_CLEAR_BROWSING_DATA));
  EXPECT_EQ(footprints, strip()->GetActiveWebContents());
  // The query was not in the address loaded above, so its presence proves that this tab was
  // navigated as well as activated.
  EXPECT_EQ("settings=range", footprints->GetVisibleURL().query());
  EXPECT_EQ(before, strip()->count());

  // A box page is never reused; a page nobody shows opens once.
  window_->OpenInBox({GURL("chrome://extensions/")});
  // The first call must pass over the box's extensions page and open a tab; the second must find
  // that tab. The loop therefore counts one page outside the box.
  window_->OpenInternalPage("extensions", "/");
  window_->OpenInternalPage("extensions", "/");
  int extensions = 0;
  for (int i = 0; i < strip()->count(); ++i) {
    content::WebContents* page = strip()->GetWebContentsAt(i);
    if (page->GetVisibleURL().host() == "extensions" && !IsTabInBox(page)) {
      ++extensions;
      // The new tab has to belong to the space being shown, or it would open out of sight.
      EXPECT_EQ(first_, GetTabSpaceIdOrEmpty(page));
    }
  }
  EXPECT_EQ(1, extensions);
}

TEST_F(ShellWindowCommandsTest, InternalPageWithoutTabsOverwritesNothing) {
  // With an empty strip there is neither a tab to switch to nor an active one to work from, so the
  // page has to come in a tab of its own.
  while (strip()->count() > 0) {
    strip()->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
  }
  window_->OpenInternalPage("settings", "/");
  // Asserted before the next check, which dereferences the active page.
  ASSERT_EQ(1, strip()->count());
  EXPECT_EQ("settings",
            strip()->GetActiveWebContents()->GetVisibleURL().host());
}

// Focus stops: sidebar, left bar, left page, box card, box page, notices,
// toast; the bridges answer as the case says.
TEST_F(ShellWindowCommandsTest, FocusCyclesThroughTheStopsThatTakeIt) {
  content::WebContents* a = Tab("a");
  Activate(a);
  window_->ShowActiveContents(a);
  const int a_id = ShellWindow::TabIdOf(a);
  // One step of the cycle, direction 1 forward and -1 backward. `overlay_takes` lists the overlay
  // regions that accept the keys, and `tried` lists the bridge calls expected on the way, declined
  // ones included.
  struct Case {
    const char* name;
    int direction;
    bool sidebar_has_keys;
    bool pane_bar_takes;
    std::set<int> overlay_takes;
    std::vector<std::string> tried;
  } cases[] = {
      {"forward from the sidebar to the pane bar",
       1,
       true,
       true,
       {},
       {"toolbar.TakeKeys(" + std::to_string(a_id) + ")"}},
      {"a declining pane bar leads to the page",
       1,
       true,
       false,
       {},
       {"toolbar.TakeKeys(" + std::to_string(a_id) + ")"}},
      {"backward from the sidebar tries the toast and the notices, then "
       "the box page takes the keys",
       -1,
       true,
       false,
       {0},
       {"overlay.TakeKeys(2)", "overlay.TakeKeys(1)"}},
  };
  // Opened after the cases are built and left without the keys, so the box's stops exist but the
  // cycle does not start from them.
  window_->OpenInBox({GURL("https://box.test/")});
  window_->SetBoxFocused(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bridges_.sidebar->set_has_keys(c.sidebar_has_keys);
    bridges_.toolbar->set_keys_tab(0);
    // The bar is asked in both forward cases, so their logs are equal. When it declines, the page
    // takes the keys without a TakeKeys call.
    bridges_.toolbar->set_takes_keys_for(c.pane_bar_takes ? std::set<int>{a_id}
                                                          : std::set<int>{});
    bridges_.page_overlay->set_key_region(-1);
    bridges_.page_overlay->set_takes_keys_for(c.overlay_takes);
    log_.Clear();
    EXPECT_TRUE(window_->ExecuteBrowserCommand(
        adapter_,
        c.direction > 0 ? IDC_FOCUS_NEXT_PANE : IDC_FOCUS_PREVIOUS_PANE));
    // In the backward case region 0 would accept but must not be asked. Regions 2 and 1 decline,
    // then the box page, which comes before region 0 on the way back, takes the keys.
    EXPECT_EQ(c.tried, Tried());
  }
}

TEST_F(ShellWindowCommandsTest, FocusCycleEndsWhenNoStopTakesTheKeys) {
  // In full screen without pages only the overlay's stops remain, and every
  // one declines.
  while (strip()->count() > 0) {
    strip()->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
  }
  window_->ShowActiveContents(nullptr);
  window_->SetFullscreenForTesting(true);
  bridges_.page_overlay->set_takes_keys_for({});
  log_.Clear();
  window_->CycleFocus(1);
  // Each remaining stop is asked once and the call returns, so a full round of refusals ends the
  // search instead of looping.
  EXPECT_EQ(
      (std::vector<std::string>{"overlay.TakeKeys(1)", "overlay.TakeKeys(2)"}),
      Tried());
  window_->SetFullscreenForTesting(false);
  // Nothing in a closing window.
  window_->SetClosingForTesting(true);
  log_.Clear();
  window_->CycleFocus(-1);
  EXPECT_TRUE(Tried().empty());
  window_->SetClosingForTesting(false);
}

TEST_F(ShellWindowCommandsTest, FavoriteActiveTabKnowsItsFavorite) {
  content::WebContents* a = Tab("a");
  Activate(a);
  const std::string entry = library().AddEntry(
      first_, u"A", GURL("https://a.test/"), std::string(), -1);
  // Ties the tab to the entry, which is what tells the command that this page is a favorite
  // already. The id must be unchanged afterwards, not replaced by that of a second entry.
  SetTabEntryId(a, entry);
  window_->FavoriteActiveTab();
  EXPECT_EQ(u"Already in Favorites", window_->toasts().current().text[0].text);
  EXPECT_EQ(entry, GetTabEntryId(a).value_or(""));
  // The placeholder and the private space add nothing.
  EnsureShellEmptyTab(adapter_->browser(), /*activate=*/true);
  content::WebContents* placeholder = strip()->GetActiveWebContents();
  ASSERT_TRUE(IsShellEmptyTab(placeholder));
  window_->FavoriteActiveTab();
  EXPECT_FALSE(GetTabEntryId(placeholder).has_value());
  content::WebContents* b = Tab("b");
  Activate(b);
  // Only the browser window's space changes; the profile is still the regular one. The refusal
  // therefore comes from the space shown, and the first space is restored before checking b.
  adapter_->SetSpaceId(ShellWindow::kPrivateSpaceId);
  window_->FavoriteActiveTab();
  adapter_->SetSpaceId(first_);
  EXPECT_FALSE(GetTabEntryId(b).has_value());
}

TEST_F(ShellWindowCommandsTest, NewWindowsOpenTheirCommandBar) {
  ScopedTestingBrowserProcess process;
  // Opening windows looks profiles up by name, so the test supplies a manager over the temporary
  // directory and loads "Default", the profile both spaces are bound to.
  process->SetProfileManager(std::make_unique<ProfileManager>(temp_.GetPath()));
  ASSERT_NE(nullptr, process->profile_manager()->GetProfile(
                         temp_.GetPath().Append("Default")));
  content::WebContents* a = Tab("a");
  Activate(a);
  const size_t windows = ShellWindow::GetMainWindows().size();
  log_.Clear();
  EXPECT_TRUE(Execute(IDC_NEW_WINDOW));
  ASSERT_EQ(windows + 1, ShellWindow::GetMainWindows().size());
  ShellWindow* opened = ShellWindow::GetMainWindows().back();
  ASSERT_NE(nullptr, opened->active_browser_window());
  EXPECT_EQ(first_, opened->GetActiveSpaceId());
  // One match since the clear above: the new window's bar opened exactly once, in mode 0 with
  // empty text.
  EXPECT_EQ(1u, log_.Matching("command_bar.Show(0, )").size());
  // The request for the factory is gone after the call.
  const PendingBrowserTarget left = TakePendingBrowserTarget();
  EXPECT_FALSE(left.new_window);
  EXPECT_TRUE(left.space_id.empty());
  // A null first argument opens nothing and returns null, even though the space exists.
  EXPECT_EQ(nullptr, ShellWindow::OpenNewWindow(nullptr, second_));

  // A private window.
  EXPECT_TRUE(Execute(IDC_NEW_INCOGNITO_WINDOW));
  ShellWindow* private_window = ShellWindow::GetMainWindows().back();
  ASSERT_NE(nullptr, private_window->active_browser_window());
  EXPECT_EQ(ShellWindow::kPrivateSpaceId, private_window->GetActiveSpaceId());
  EXPECT_TRUE(private_window->active_browser_window()
                  ->browser()
                  ->profile()
                  ->IsOffTheRecord());
  // From the private space a new window shows a regular space.
  private_window->NewWindowInCurrentSpace();
  ShellWindow* regular = ShellWindow::GetMainWindows().back();
  ASSERT_NE(private_window, regular);
  EXPECT_EQ(first_, regular->GetActiveSpaceId());
  EXPECT_FALSE(
      regular->active_browser_window()->browser()->profile()->IsOffTheRecord());
  // The windows close while `process` still exists. Being a local, it ends with this body, before
  // the fixture's teardown would close them.
  CloseAllWindows();
  adapter_ = nullptr;
}

TEST_F(ShellWindowCommandsTest, PlatformCommandsReachTheWindow) {
  // No test handler answers for the window: the command controller's hook
  // asks the browser's shell window, as in the running program.
  content::WebContents* a = Tab("a");
  Activate(a);
  chrome::BrowserCommandController* controller =
      adapter_->browser()->command_controller();
  bridges_.command_bar->set_shown(false);
  const int tabs = strip()->count();
  EXPECT_TRUE(controller->ExecuteCommand(IDC_NEW_TAB));
  EXPECT_TRUE(bridges_.command_bar->IsShown());
  // A new tab opens the command bar and adds nothing to the strip yet. The platform's own handling
  // would have raised the count.
  EXPECT_EQ(tabs, strip()->count());
  EXPECT_TRUE(controller->ExecuteCommand(IDC_OPTIONS));
  EXPECT_EQ("settings",
            strip()->GetActiveWebContents()->GetVisibleURL().host());
  // Keys take the same road: Cmd-1 shows the first space.
  window_->SwitchToSpace(second_);
  ASSERT_EQ(second_, window_->GetActiveSpaceId());
  using Event = input::NativeWebKeyboardEvent;
  Event key(Event::Type::kRawKeyDown, Event::kMetaKey, ui::VKEY_1);
  // Both handlers run in the order a browser calls them. The window is looked up again for the
  // second call, since the first may already have switched browsers.
  window_->PreHandleKeyboardEvent(window_->active_browser_window(), key);
  window_->HandleKeyboardEvent(window_->active_browser_window(), key);
  EXPECT_EQ(first_, window_->GetActiveSpaceId());
}

TEST_F(ShellWindowCommandsTest, ShowBoxPageAnswersWhetherItShowedOne) {
  content::WebContents* a = Tab("a");
  Activate(a);
  window_->OpenInBox({GURL("https://one.test/"), GURL("https://two.test/"),
                      GURL("https://three.test/")});
  ASSERT_EQ(3u, window_->BoxPages().size());
  // Of several addresses opened together, the last is the one shown, so showing the first is a
  // real change.
  EXPECT_EQ("three.test", window_->GetBoxShownPage()->GetVisibleURL().host());
  const int first_box = window_->BoxPages().front()->GetHandle().raw_value();
  EXPECT_TRUE(window_->ShowBoxPage(first_box));
  EXPECT_EQ(first_box, window_->box_tab());
  // Showing a box page also gives the box the keys.
  EXPECT_TRUE(window_->box_focused());
  // A normal tab or a gone one is no box page: nothing changes.
  EXPECT_FALSE(window_->ShowBoxPage(ShellWindow::TabIdOf(a)));
  EXPECT_FALSE(window_->ShowBoxPage(987654));
  EXPECT_EQ(first_box, window_->box_tab());
}

TEST_F(ShellWindowCommandsTest, PrivateBoxLinksOpenInARegularSpace) {
  content::WebContents* a = Tab("a");
  Activate(a);
  Profile* otr = profile()->GetPrimaryOTRProfile(/*create_if_needed=*/true);
  ShellBrowserWindow* private_adapter =
      CreateAdapter(window_, ShellWindow::kPrivateSpaceId, otr);
  // The private browser shares the window with adapter_, so both a regular and a private browser
  // are present when the link arrives.
  window_->ActivateBrowser(private_adapter, true);
  ASSERT_TRUE(window_->IsPrivateMode());
  // The space's browser is here: it comes forward and takes the page.
  window_->OpenInBox({GURL("https://link.test/")});
  EXPECT_FALSE(window_->IsPrivateMode());
  // No new browser was made: the window returned to the existing one, and the page belongs to it
  // and not to the private browser.
  EXPECT_EQ(adapter_, window_->active_browser_window());
  ASSERT_EQ(1u, window_->BoxPages().size());
  EXPECT_EQ(adapter_->browser(), window_->BoxPages()[0]->GetBrowser());
}

// A private window without a regular browser: the space's profile (loaded
// already or not) opens a browser first, and the link follows once.
TEST_F(ShellWindowCommandsTest, PrivateBoxLinksWaitForTheSpacesBrowser) {
  for (const bool loaded : {true, false}) {
    SCOPED_TRACE(loaded ? "profile loaded" : "profile not loaded");
    ScopedTestingBrowserProcess process;
    process->SetProfileManager(
        std::make_unique<ProfileManager>(temp_.GetPath()));
    // The two rounds use different names, so the profile loaded in the first cannot already be
    // there in the second, which checks the unloaded path.
    const std::string name = loaded ? "Profile 1" : "Profile 2";
    CloseAllWindows();
    adapter_ = nullptr;
    // The library's first space, bound to the profile.
    const std::string space = library().CreateSpace(u"Other", name, "", "");
    // The link goes to the library's first space. Moving the new one to the front, ahead of
    // SetUp's two, makes the target a space whose profile has no browser yet.
    library().MoveSpace(space, 0);
    if (loaded) {
      ASSERT_NE(nullptr, process->profile_manager()->GetProfile(
                             temp_.GetPath().Append(name)));
    }
    Profile* otr = profile()->GetPrimaryOTRProfile(/*create_if_needed=*/true);
    // Null asks for a new window, which holds the private browser and nothing else.
    ShellBrowserWindow* private_adapter =
        CreateAdapter(nullptr, ShellWindow::kPrivateSpaceId, otr);
    ShellWindow* private_window = private_adapter->GetShellWindow();
    private_window->ActivateBrowser(private_adapter, true);
    RunUntilIdle();
    ASSERT_TRUE(private_window->IsPrivateMode());
    private_window->OpenInBox({GURL("https://link.test/")});
    // The link can be delivered only after the browser has opened, which may take posted tasks, so
    // the pages are read after the loop is idle.
    RunUntilIdle();
    std::vector<tabs::TabInterface*> pages = private_window->BoxPages();
    // Exactly one page: the waiting link must be neither lost nor opened a second time when the
    // browser appears.
    ASSERT_EQ(1u, pages.size());
    EXPECT_EQ(name, ShellWindow::ProfileNameOf(pages[0]->GetBrowser()));
    EXPECT_EQ("link.test", pages[0]->GetContents()->GetVisibleURL().host());
    EXPECT_EQ(space, private_window->GetActiveSpaceId());
    // Leaves no window for the next round and closes these while this round's `process` is still
    // alive.
    CloseAllWindows();
    adapter_ = nullptr;
  }
}

}  // namespace
}  // namespace halvex
