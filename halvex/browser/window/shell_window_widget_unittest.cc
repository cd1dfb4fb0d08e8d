/*
 * Exercises the window as its widget's delegate and observer, with headless bridges in place of
 * the native sidebar, toolbar and overlay. A test sets what a bridge would answer, such as a hit
 * code or claimed area, acts on the window, then reads the views or what the bridge was sent.
 * Resizing and full screen go through the real widget, so the observer methods run as they would
 * in use, while several tab notifications are called directly. Tests that turn browser merging off
 * turn it on again at their end, since the setting outlives the window.
 */
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/picture_in_picture/picture_in_picture_window_manager.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/exclusive_access/fullscreen_controller.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/pref_names.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/visibility.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/shell_devtools_dock.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_window_views.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "ui/base/hit_test.h"
#include "ui/display/screen.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/window/client_view.h"
#include "url/gurl.h"

namespace halvex {
namespace {

class ShellWindowWidgetTest : public ShellWindowTestBase {
 protected:
  // Leaves a window 1000 wide, above the narrow limit, with one browser in the space "Work". Tests
  // add their own pages through Show().
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    work_ = library().CreateSpace(u"Work", "", "", "");
    adapter_ = CreateAdapter(nullptr, work_);
    window_ = adapter_->GetShellWindow();
    window_->widget()->SetBounds(gfx::Rect(0, 0, 1000, 700));
  }

  // The locale and the picture-in-picture manager are shared by the whole process, so both are
  // reset before the fixture goes, or they would carry over into the next test.
  void TearDown() override {
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    PictureInPictureWindowManager::GetInstance()->ExitPictureInPicture();
    ShellWindowTestBase::TearDown();
  }

  // Puts the page in the pane explicitly, so a test does not depend on the strip's notification
  // for it.
  content::WebContents* Show(const std::string& url) {
    content::WebContents* page = AddTab(adapter_, GURL(url), work_);
    window_->ShowActiveContents(page);
    return page;
  }

  // The height stays at 700, so that width is all that changes.
  void SetWidth(int width) {
    window_->widget()->SetBounds(gfx::Rect(0, 0, width, 700));
  }

  ScopedTestingBrowserProcess process_;
  std::string work_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

TEST_F(ShellWindowWidgetTest, NarrowWindowUnpinsUntilPinnedAgain) {
  ASSERT_TRUE(bridges_.sidebar->pinned());
  // 850 is below the limit of 900, so the override unpins the sidebar while the stored setting
  // remains.
  SetWidth(850);
  EXPECT_FALSE(bridges_.sidebar->pinned());
  // The user's setting is unchanged.
  EXPECT_TRUE(window_->sidebar_pinned());
  // Pinned while narrow: it stays pinned, also once wide again.
  window_->SetSidebarPinned(true);
  EXPECT_TRUE(bridges_.sidebar->pinned());
  // Still narrow, so no limit is crossed and the pin made at 850 holds.
  SetWidth(800);
  EXPECT_TRUE(bridges_.sidebar->pinned());
  SetWidth(1000);
  EXPECT_TRUE(bridges_.sidebar->pinned());
  // Narrow again: the pin made while narrow is forgotten.
  SetWidth(899);
  EXPECT_FALSE(bridges_.sidebar->pinned());
  // 900 is the first width that is not narrow; the override ends and the user's setting, pinned,
  // applies again.
  SetWidth(900);
  EXPECT_TRUE(bridges_.sidebar->pinned());
  // A window of no width is not narrow.
  SetWidth(0);
  EXPECT_TRUE(bridges_.sidebar->pinned());
}

TEST_F(ShellWindowWidgetTest, CardsAreCentredAndCappedBySize) {
  // The third row by numbers: the limit wins in both directions, so x is 100 + (2000 - 760) / 2 =
  // 720 and y is 50 + (1200 - 460) / 2 = 420. In the second the limit sets the width and the
  // margin the height, 500 - 32 = 468. In the last both sizes drop to 0 and the card sits at the
  // window's centre.
  struct Case {
    gfx::Rect window;
    gfx::Size limit;
    gfx::Rect card;
  } cases[] = {
      // The welcome and import cards of a 700 by 500 window.
      {{0, 0, 700, 500}, {760, 460}, {16, 20, 668, 460}},
      {{0, 0, 700, 500}, {560, 500}, {70, 16, 560, 468}},
      {{100, 50, 2000, 1200}, {760, 460}, {720, 420, 760, 460}},
      // Too small for any card.
      {{0, 0, 20, 10}, {760, 460}, {10, 5, 0, 0}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message()
                 << test.window.width() << "x" << test.window.height());
    EXPECT_EQ(ShellWindow::CenteredCardBounds(test.window, test.limit),
              test.card);
  }
}

TEST_F(ShellWindowWidgetTest, TitleNamesTheSpaceAndThePage) {
  content::WebContents* page = Show("https://news.test/");
  page->UpdateTitleForEntry(nullptr, u"News");
  EXPECT_EQ(window_->GetWindowTitle(), u"Work — News");

  // The placeholder shows the space alone.
  const int index = GetOrAddShellEmptyTab(adapter_->browser());
  window_->ShowActiveContents(
      adapter_->browser()->tab_strip_model()->GetWebContentsAt(index));
  EXPECT_EQ(window_->GetWindowTitle(), u"Work");

  // A title of many lines reads as one; a huge one is cut.
  window_->ShowActiveContents(page);
  // Three control characters become three spaces, so the "\r\t" pair leaves two in a row.
  page->UpdateTitleForEntry(nullptr, u"one\ntwo\r\tthree");
  EXPECT_EQ(window_->GetWindowTitle(), u"Work — one two  three");
  page->UpdateTitleForEntry(nullptr, std::u16string(1 << 20, u'x'));
  // The page title is cut to 1024 units and "Work — " adds 7, which makes 1031.
  EXPECT_LT(window_->GetWindowTitle().size(), 1100u);

  // A space without a name, or one gone: the page title.
  page->UpdateTitleForEntry(nullptr, u"News");
  // The library has no space with this id, so the lookup fails and the page title is used alone.
  adapter_->SetSpaceId("sp_gone");
  EXPECT_EQ(window_->GetWindowTitle(), u"News");

  // The private space in both languages.
  adapter_->SetSpaceId(ShellWindow::kPrivateSpaceId);
  EXPECT_EQ(window_->GetWindowTitle(), u"Private Browsing");
  // The title is built anew on each call, so the switch shows at once; TearDown() restores
  // English.
  test::ScopedUiLocale::UseOnCurrentProcess("zh-CN");
  EXPECT_EQ(window_->GetWindowTitle(), u"隐私模式");
}

TEST_F(ShellWindowWidgetTest, FullScreenHidesTheSidebarAndTheBars) {
  Show("https://page.test/");
  // The manager is shared by the process and its count may not start at 0, so the test compares
  // with the value before.
  const int notices = PictureInPictureWindowManager::GetInstance()
                          ->activation_notices_for_testing();
  window_->widget()->SetFullscreen(true);
  EXPECT_TRUE(window_->fullscreen());
  EXPECT_FALSE(window_->sidebar_host()->GetVisible());
  EXPECT_TRUE(bridges_.toolbar->panes().empty());
  EXPECT_FALSE(window_->ShouldSaveWindowPlacement());
  EXPECT_EQ(PictureInPictureWindowManager::GetInstance()
                ->activation_notices_for_testing(),
            notices + 1);
  // Client area everywhere.
  bridges_.toolbar->set_hit(gfx::Rect(0, 0, 1000, 24), 4);
  EXPECT_EQ(window_->NonClientHitTest(gfx::Point(500, 5)), HTCLIENT);

  window_->widget()->SetFullscreen(false);
  EXPECT_FALSE(window_->fullscreen());
  EXPECT_TRUE(window_->sidebar_host()->GetVisible());
  EXPECT_EQ(bridges_.toolbar->panes().size(), 1u);
  EXPECT_TRUE(window_->ShouldSaveWindowPlacement());
}

// One arrangement, three inputs followed by the expected results. In the rows below the strip
// shows unless the bar is hidden over a real page, and the host shows whenever the window is not
// in full screen. The bar is collapsed when the host shows without the strip. The page starts at
// 24 just when both show, and at 0 otherwise.
struct BarCase {
  const char* name;
  bool bar_hidden;
  bool empty;
  bool full_screen;
  bool strip_shown;
  bool host_shown;
  // The bar floats over the page top instead of taking its own row.
  bool collapsed;
  int page_top;
};

TEST_F(ShellWindowWidgetTest, TheBarFollowsHidingFullScreenAndTheEmptyPage) {
  content::WebContents* page = Show("https://page.test/");
  TabStripModel* tabs = adapter_->browser()->tab_strip_model();
  content::WebContents* placeholder =
      tabs->GetWebContentsAt(GetOrAddShellEmptyTab(adapter_->browser()));
  const BarCase cases[] = {
      {"shown", false, false, false, true, true, false, 24},
      {"hidden over a page", true, false, false, false, true, true, 0},
      {"hidden over the empty page", true, true, false, true, true, false, 24},
      {"shown in full screen", false, false, true, true, false, false, 0},
      {"hidden in full screen", true, false, true, false, false, false, 0},
      {"hidden over the empty page in full screen", true, true, true, true,
       false, false, 0},
  };
  for (const BarCase& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    // Every row starts from the same state: full screen off first, then the bar shown, then the
    // real page. The two asserts below confirm it before the row's inputs apply.
    window_->widget()->SetFullscreen(false);
    window_->SetBarHidden(false);
    tabs->ActivateTabAt(tabs->GetIndexOfWebContents(page));
    window_->ShowActiveContents(page);
    ASSERT_TRUE(window_->toolbar_host()->GetVisible());
    ASSERT_FALSE(window_->page_column()->bar_hidden());

    // Hidden while the real page is still showing, so the empty-page rows also cover the bar
    // coming back when the placeholder replaces it.
    window_->SetBarHidden(test_case.bar_hidden);
    if (test_case.empty) {
      tabs->ActivateTabAt(tabs->GetIndexOfWebContents(placeholder));
      window_->ShowActiveContents(placeholder);
    }
    window_->widget()->SetFullscreen(test_case.full_screen);
    ASSERT_EQ(window_->empty_state(), test_case.empty);
    EXPECT_EQ(bridges_.toolbar->strip_shown(), test_case.strip_shown);
    EXPECT_EQ(window_->toolbar_host()->GetVisible(), test_case.host_shown);
    EXPECT_EQ(window_->page_column()->bar_hidden(), test_case.collapsed);
    EXPECT_EQ(window_->page_area()->y(), test_case.page_top);
    // The page area takes all that the bar leaves; a collapsed bar takes nothing from it.
    EXPECT_EQ(window_->page_area()->height(),
              window_->page_column()->height() - test_case.page_top);
    if (test_case.collapsed) {
      // A floating bar is as high as the pane bar, no longer the strip's row.
      EXPECT_EQ(window_->toolbar_host()->height(),
                bridges_.toolbar->GetPaneBarHeight());
    }
  }
}

TEST_F(ShellWindowWidgetTest, MovingTheBarClosesTheExtensionsMenuOnce) {
  Show("https://page.test/");
  const auto closes = [&] {
    return log_.Matching("toolbar.CloseExtensionsMenu").size();
  };
  enum What { kBarHidden, kFullScreen, kApplyAgain };
  // Steps run in order on one window, each from the state the last one left. In full screen the
  // host is already gone, so hiding or showing the bar there moves nothing. Leaving it with the
  // bar hidden brings the host back, which counts as a move.
  struct Step {
    const char* name;
    What what;
    bool on;
    // Whether the host or the bar's row changes, closing the menu and
    // refreshing the panes.
    bool moves;
  } steps[] = {
      {"hide the bar", kBarHidden, true, true},
      {"apply again", kApplyAgain, false, false},
      {"enter full screen", kFullScreen, true, true},
      {"show the bar in full screen", kBarHidden, false, false},
      {"hide it again in full screen", kBarHidden, true, false},
      {"leave full screen with the bar hidden", kFullScreen, false, true},
      {"show the bar", kBarHidden, false, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    log_.Clear();
    // The bridge's count is a running total, so it is taken before the step.
    const int panes_sent = bridges_.toolbar->panes_sent();
    switch (step.what) {
      case kBarHidden:
        window_->SetBarHidden(step.on);
        break;
      case kFullScreen:
        window_->widget()->SetFullscreen(step.on);
        break;
      case kApplyAgain:
        // Repeats the update with nothing changed; it must not close a menu the user has open.
        window_->UpdateBarShown();
        break;
    }
    EXPECT_EQ(closes(), step.moves ? 1u : 0u);
    if (step.moves) {
      // Only growth is checked, as one step may refresh the panes more than once.
      EXPECT_GT(bridges_.toolbar->panes_sent(), panes_sent);
    }
  }
}

TEST_F(ShellWindowWidgetTest, HitTestOfTheStripAndTheSidebar) {
  // The strip answers from x 300 to 399 and the sidebar claims x 0 to 279, so 500 falls to
  // neither. The strip is 24 high and covers y 0 to 23, which makes y 24 the first row below it.
  bridges_.toolbar->set_hit(gfx::Rect(300, 0, 100, 24), 1);
  bridges_.sidebar->set_claimed(gfx::Rect(0, 0, 280, 700));
  struct Case {
    gfx::Point point;
    int code;
  } cases[] = {
      {{100, 5}, HTCLIENT},   // the sidebar claims it
      {{350, 5}, HTCAPTION},  // the strip's drag area
      {{500, 5}, HTCLIENT},   // the strip, no control
      {{350, 24}, HTCLIENT},  // below the strip
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.point.x() << "," << test.point.y());
    EXPECT_EQ(window_->NonClientHitTest(test.point), test.code);
  }
  // 7 is not a code the window knows and must fall back to client area.
  for (auto [code, expected] : std::vector<std::pair<int, int>>{
           {2, HTMINBUTTON}, {3, HTMAXBUTTON}, {4, HTCLOSE}, {7, HTCLIENT}}) {
    bridges_.toolbar->set_hit(gfx::Rect(300, 0, 100, 24), code);
    EXPECT_EQ(window_->NonClientHitTest(gfx::Point(350, 5)), expected);
  }
  // The client view asks the window.
  bridges_.toolbar->set_hit(gfx::Rect(300, 0, 100, 24), 4);
  // Relies on the client view being the root view's first child; the cast itself checks nothing.
  views::ClientView* client = static_cast<views::ClientView*>(
      window_->widget()->GetRootView()->children()[0]);
  EXPECT_EQ(client->NonClientHitTest(gfx::Point(350, 5)), HTCLOSE);
}

TEST_F(ShellWindowWidgetTest, AFloatingBarIsCaptionOnlyOutsideThePageColumn) {
  // Unpinned, the sidebar takes no width, so a point at x 500 or 100 would lie inside the column.
  window_->SetSidebarPinned(false);
  // Set on the column directly while the toolbar host stays visible, which is the combination the
  // window treats as floating.
  window_->page_column()->set_bar_hidden(true);
  bridges_.toolbar->set_hit(gfx::Rect(0, 0, 1000, 24), 1);
  // The unpinned page column fills the window: the strip's answer counts
  // everywhere, also below the strip height.
  EXPECT_EQ(window_->NonClientHitTest(gfx::Point(500, 5)), HTCAPTION);
  // Inside the column the toolbar is still asked at y 300, but its set area ends at 24.
  EXPECT_EQ(window_->NonClientHitTest(gfx::Point(500, 300)), HTCLIENT);
  window_->SetSidebarPinned(true);
  // Outside the column (over the pinned sidebar): caption above the strip
  // height, else client.
  EXPECT_EQ(window_->NonClientHitTest(gfx::Point(100, 5)), HTCAPTION);
  EXPECT_EQ(window_->NonClientHitTest(gfx::Point(100, 300)), HTCLIENT);
}

TEST_F(ShellWindowWidgetTest, ACloseRequestIsAnsweredByTheWindowsOwnClose) {
  Show("https://page.test/");
  bridges_.page_overlay->set_confirm_shown(true);
  views::ClientView* client = static_cast<views::ClientView*>(
      window_->widget()->GetRootView()->children()[0]);
  // The refusal is expected although the close has run; the view leaves closing to the window.
  EXPECT_EQ(client->OnWindowCloseRequested(),
            views::ClientView::CloseRequestResult::kCannotClose);
  // The close ran: it asks about the tab outside Favorites.
  EXPECT_EQ(bridges_.page_overlay->last_confirm().title, u"Close This Window?");
  // The question is still unanswered, so the widget has to remain open.
  EXPECT_FALSE(window_->widget()->IsClosed());
}

TEST_F(ShellWindowWidgetTest, PlacementIsWrittenOncePerProfile) {
  // With merging on, the second browser of the same profile might not stay separate, and the test
  // needs two; the assert below checks for them.
  ShellWindow::SetBrowserMergeEnabledForTesting(false);
  CreateAdapter(window_, work_);
  ASSERT_EQ(window_->browser_windows().size(), 2u);
  PrefService* prefs = profile()->GetPrefs();
  int changes = 0;
  PrefChangeRegistrar registrar;
  registrar.Init(prefs);
  // Counts notifications of the preference; a write for each browser would give 2.
  registrar.Add(prefs::kBrowserWindowPlacement,
                base::BindRepeating([](int* count) { ++*count; }, &changes));
  window_->SaveWindowPlacement(gfx::Rect(10, 20, 800, 600),
                               ui::SHOW_STATE_MAXIMIZED);
  EXPECT_EQ(changes, 1);
  const base::Value::Dict& placement =
      prefs->GetDict(prefs::kBrowserWindowPlacement);
  const gfx::Rect work_area =
      display::Screen::GetScreen()
          ->GetDisplayMatching(gfx::Rect(10, 20, 800, 600))
          .work_area();
  EXPECT_EQ(placement.FindInt("left"), 10);
  EXPECT_EQ(placement.FindInt("top"), 20);
  // Stored as an edge: 10 + 800. The bottom is 20 + 600 = 620 in the same way.
  EXPECT_EQ(placement.FindInt("right"), 810);
  EXPECT_EQ(placement.FindInt("bottom"), 620);
  EXPECT_EQ(placement.FindBool("maximized"), true);
  EXPECT_EQ(placement.FindInt("work_area_left"), work_area.x());
  EXPECT_EQ(placement.FindInt("work_area_bottom"), work_area.bottom());
  ShellWindow::SetBrowserMergeEnabledForTesting(true);
}

TEST_F(ShellWindowWidgetTest, PictureInPictureCountsForASecondAfterLeaving) {
  content::WebContents* page = Show("https://video.test/");
  // A second page that did not enter, to show that the answer depends on the page and not on the
  // mode alone.
  content::WebContents* other = AddTab(adapter_, GURL("https://other.test/"));
  PictureInPictureWindowManager* manager =
      PictureInPictureWindowManager::GetInstance();
  EXPECT_FALSE(window_->IsInPictureInPicture(page));
  manager->EnterPictureInPicture(page, nullptr, gfx::Rect(0, 0, 320, 180));
  EXPECT_TRUE(window_->IsInPictureInPicture(page));
  EXPECT_FALSE(window_->IsInPictureInPicture(other));
  EXPECT_FALSE(window_->IsInPictureInPicture(nullptr));

  manager->ExitPictureInPicture();
  // Half the grace period of one second; the next step brings the total to 1500 ms, past its end.
  task_environment().FastForwardBy(base::Milliseconds(500));
  EXPECT_TRUE(window_->IsInPictureInPicture(page));
  task_environment().FastForwardBy(base::Milliseconds(1000));
  EXPECT_FALSE(window_->IsInPictureInPicture(page));

  // Only the page that entered last is remembered.
  manager->EnterPictureInPicture(page, nullptr, gfx::Rect(0, 0, 320, 180));
  manager->ExitPictureInPicture();
  manager->EnterPictureInPicture(other, nullptr, gfx::Rect(0, 0, 320, 180));
  // This page left only a moment ago, yet the grace period does not help it once another page has
  // entered.
  EXPECT_FALSE(window_->IsInPictureInPicture(page));
  EXPECT_TRUE(window_->IsInPictureInPicture(other));
}

TEST_F(ShellWindowWidgetTest, KeysReturnToTheBoxPageOrTheFocusedPane) {
  content::WebContents* page = Show("https://page.test/");
  ASSERT_TRUE(window_->OpenLinkInBox(GURL("https://box.test/")));
  content::WebContents* boxed = window_->GetBoxShownPage();
  ASSERT_TRUE(boxed);
  // Brings the pane back to the first page while the box keeps its own; the assert below confirms
  // that both are on show.
  window_->ShowActiveContents(page);
  views::WebView* box_view = window_->box_container()->box_dock()->page_view();
  ASSERT_EQ(box_view->GetWebContents(), boxed);
  views::FocusManager* focus = window_->widget()->GetFocusManager();

  // The box is still open here, so the pane gets the keys purely because the box is not focused.
  window_->SetBoxFocused(false);
  window_->ReturnKeysToPage();
  EXPECT_EQ(focus->GetFocusedView(), window_->left_page_view());

  window_->SetBoxFocused(true);
  window_->ReturnKeysToPage();
  EXPECT_EQ(focus->GetFocusedView(), box_view);
  // box_focused_ is still true; a reason other than 0 passes over the box all the same.
  window_->ReturnKeysFromOverlay(1);
  EXPECT_EQ(focus->GetFocusedView(), window_->left_page_view());
  window_->ReturnKeysFromOverlay(0);
  EXPECT_EQ(focus->GetFocusedView(), box_view);

  // In full screen the box does not count.
  window_->SetFullscreenForTesting(true);
  // Same reason as the call before, which chose the box, so the full-screen state alone accounts
  // for the change.
  window_->ReturnKeysFromOverlay(0);
  EXPECT_EQ(focus->GetFocusedView(), window_->left_page_view());
}

TEST_F(ShellWindowWidgetTest, PageDialogsTakeKeysOnlyFromTheFocusedPane) {
  content::WebContents* page = Show("https://page.test/");
  window_->widget()->Activate();
  views::FocusManager* focus = window_->widget()->GetFocusManager();
  EXPECT_TRUE(window_->MayPageDialogTakeKeys(page));
  focus->SetFocusedView(window_->left_page_view());
  EXPECT_TRUE(window_->MayPageDialogTakeKeys(page));
  focus->SetFocusedView(window_->sidebar_host());
  EXPECT_FALSE(window_->MayPageDialogTakeKeys(page));
  // With no view focused, the refusal that follows comes from the keys the sidebar bridge reports.
  focus->ClearFocus();
  bridges_.sidebar->set_has_keys(true);
  EXPECT_FALSE(window_->MayPageDialogTakeKeys(page));
  EXPECT_FALSE(window_->MayPageDialogTakeKeys(nullptr));
}

TEST_F(ShellWindowWidgetTest, ANewActiveTabIsShownAndItsSpaceTaken) {
  const std::string home = library().CreateSpace(u"Home", "", "", "");
  content::WebContents* work_page = Show("https://work.test/");
  EXPECT_EQ(window_->left_page_view()->GetWebContents(), work_page);
  // Activating a tab of another space of the profile: the browser takes
  // that space, the page shows and the old one is hidden.
  content::WebContents* home_page =
      AddTab(adapter_, GURL("https://home.test/"));
  // Gives the tab its space before it becomes active, since the window takes the space from the
  // active tab.
  SetTabSpaceId(home_page, home);
  TabStripModel* tabs = adapter_->browser()->tab_strip_model();
  tabs->ActivateTabAt(tabs->GetIndexOfWebContents(home_page));
  // Called directly with both pages, so the old page to hide is known for certain.
  window_->OnActiveTabChanged(adapter_, work_page, home_page);
  EXPECT_EQ(adapter_->space_id(), home);
  EXPECT_EQ(window_->left_page_view()->GetWebContents(), home_page);
  EXPECT_EQ(work_page->GetVisibility(), content::Visibility::HIDDEN);
}

TEST_F(ShellWindowWidgetTest, InsertedTabsOfDeletedSpacesAreResolved) {
  Show("https://work.test/");
  const std::string gone = library().CreateSpace(u"Gone", "", "", "");
  library().RemoveSpace(gone);
  // Lets the work of the deletion finish first, so the tab added below arrives after the space is
  // gone.
  RunUntilIdle();
  std::unique_ptr<content::WebContents> page = content::WebContents::Create(
      content::WebContents::CreateParams(profile()));
  content::WebContents* raw = page.get();
  SetTabSpaceId(raw, gone);
  TabStripModel* tabs = adapter_->browser()->tab_strip_model();
  // Added in the background, so the active tab stays the same and the insertion alone is under
  // test.
  tabs->AppendWebContents(std::move(page), /*foreground=*/false);
  const int index = tabs->GetIndexOfWebContents(raw);
  ASSERT_NE(index, TabStripModel::kNoTab);
  TabStripModelChange::Insert insert;
  insert.contents.push_back({raw, index});
  // The default selection reports no change of the active tab, so of the handler's branches just
  // the one for insertions runs.
  window_->HandleTabStripChange(tabs, TabStripModelChange(std::move(insert)),
                                TabStripSelectionChange());
  // The posted relocation closes the tab of the deleted space.
  RunUntilIdle();
  for (int i = 0; i < tabs->count(); ++i) {
    EXPECT_NE(GetTabSpaceIdOrEmpty(tabs->GetWebContentsAt(i)), gone);
  }
}

TEST_F(ShellWindowWidgetTest, ATabLeavingTakesThePaneAndItsFocus) {
  content::WebContents* page = Show("https://leaving.test/");
  views::FocusManager* focus = window_->widget()->GetFocusManager();
  // The pane must hold the focus before the tab leaves, or there would be nothing to clear and
  // remember.
  focus->SetFocusedView(window_->left_page_view());
  // Keeps the second browser apart, so the page has another strip in the same window to move to.
  ShellWindow::SetBrowserMergeEnabledForTesting(false);
  ShellBrowserWindow* other = CreateAdapter(window_, work_);
  TabStripModel* tabs = adapter_->browser()->tab_strip_model();
  // Holds the page alive between the strips; OnTabDetached() below still needs a valid pointer to
  // it.
  std::unique_ptr<content::WebContents> moved =
      tabs->DetachWebContentsAtForInsertion(tabs->GetIndexOfWebContents(page));
  window_->OnTabDetached(adapter_, page);
  EXPECT_EQ(window_->left_page_view()->GetWebContents(), nullptr);
  // The sidebar has no keys here, so the focus is cleared instead of going to the sidebar host.
  EXPECT_EQ(focus->GetFocusedView(), nullptr);
  EXPECT_TRUE(window_->restore_page_focus());
  other->browser()->tab_strip_model()->AppendWebContents(std::move(moved),
                                                         true);
  ShellWindow::SetBrowserMergeEnabledForTesting(true);
}

TEST_F(ShellWindowWidgetTest, LeavingFullScreenEndsThePagesFullScreen) {
  content::WebContents* page = Show("https://video.test/");
  FullscreenController* controller =
      adapter_->browser()->fullscreen_controller();
  ASSERT_TRUE(controller);
  // The window enters first and the page joins it, so the widget's exit is what must reach the
  // controller and end the page's full screen.
  window_->widget()->SetFullscreen(true);
  controller->EnterFullscreenModeForTab(page);
  window_->widget()->SetFullscreen(false);
  EXPECT_EQ(controller->exclusive_access_tab(), nullptr);
}

TEST_F(ShellWindowWidgetTest, TheWelcomeCardFollowsTheWindow) {
  window_->ShowWelcome();
  ASSERT_TRUE(window_->welcome_widget());
  // Resizing the window's widget is enough; the observer then moves the card. 668 is 700 less the
  // margins, while 460 is the card's own limit.
  window_->widget()->SetBounds(gfx::Rect(0, 0, 700, 500));
  EXPECT_EQ(window_->welcome_widget()->GetWindowBoundsInScreen(),
            gfx::Rect(16, 20, 668, 460));
}

}  // namespace
}  // namespace halvex
