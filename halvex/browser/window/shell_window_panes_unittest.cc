/*
 * Puts a shell window through page changes, splits, box changes and pane commands, then checks
 * what it sent to its fake views. The fixture adds tabs through the adapter, tells the window
 * which page to show, and reads back the pane bars from the toolbar bridge and the split layout
 * from the page overlay bridge. Where a test changes a page directly, such as its loading state,
 * it calls UpdatePanes() before it reads the bars. The expected rectangles follow from the fixed
 * window size. The popup tests build on the same fixture, so a main window exists beside the
 * popup.
 */
#include <memory>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ssl/security_state_tab_helper.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/toolbar/back_forward_menu_model.h"
#include "components/favicon/content/content_favicon_driver.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_window_views.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "net/cert/x509_certificate.h"
#include "ui/events/event_constants.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/text_utils.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/focus/focus_manager.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Waits for nothing: the tests read the visible URL and the history state straight after the call.
void Navigate(content::WebContents* page, const std::string& url) {
  page->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(GURL(url)));
}

class ShellWindowPanesTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    adapter_ = CreateAdapter(nullptr, std::string());
    window_ = adapter_->GetShellWindow();
    // The rectangles in the tests depend on this size: 1000 wide less the 280 sidebar leaves 720
    // for pages, and 700 high less the 24 strip leaves 676.
    window_->widget()->SetBounds(gfx::Rect(0, 0, 1000, 700));
  }

  // Opens `url` as the active tab and shows it in the panes.
  content::WebContents* Show(const std::string& url) {
    content::WebContents* page = AddTab(adapter_, GURL(url));
    window_->ShowActiveContents(page);
    return page;
  }

  TabStripModel* tabs() { return adapter_->browser()->tab_strip_model(); }
  // A split of two pages, the left one active; returns the right one.
  content::WebContents* ShowSplit(content::WebContents** left_out) {
    content::WebContents* left = Show("https://left.test/");
    content::WebContents* right = AddTab(adapter_, GURL("https://right.test/"));
    // AddToNewSplit() is given the right page alone, so its partner is the active tab. The left
    // page must therefore be active again before the call.
    tabs()->ActivateTabAt(tabs()->GetIndexOfWebContents(left));
    tabs()->AddToNewSplit(tabs()->GetIndexOfWebContents(right));
    *left_out = left;
    // The split exists in the tab strip now. Tests that go on to read the bars or the split layout
    // call ShowActiveContents() once more first.
    return right;
  }
  // Hands out the bridge's own list, not a copy, so the tests index it again after a refresh.
  const std::vector<ShellPaneBar>& bars() { return bridges_.toolbar->panes(); }
  const ShellSplitPanes& split() {
    return bridges_.page_overlay->split_panes();
  }

  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

TEST_F(ShellWindowPanesTest, OnePaneHasOneFocusedBarAboveThePage) {
  content::WebContents* page = Show("https://example.test/a");
  Navigate(page, "https://example.test/b");
  window_->UpdatePanes();
  // A fatal check, because the next line would read past the end of an empty list.
  ASSERT_EQ(bars().size(), 1u);
  const ShellPaneBar& bar = bars()[0];
  EXPECT_EQ(bar.tab_id, ShellWindow::TabIdOf(page));
  EXPECT_FALSE(bar.split);
  EXPECT_TRUE(bar.focused);
  EXPECT_FALSE(bar.empty);
  // The page column starts after the 280 point sidebar, the page below the
  // 24 point strip.
  EXPECT_EQ(bar.rect, gfx::Rect(280, 0, 720, 24));
  // The page went from /a to /b, so one entry lies behind it and none ahead.
  EXPECT_TRUE(bar.can_back);
  EXPECT_FALSE(bar.can_forward);
  EXPECT_FALSE(bar.loading);
  EXPECT_FALSE(bar.secure);
  EXPECT_EQ(bar.notice, 0);
  // Pinned: no pin button.
  EXPECT_FALSE(bar.sidebar_button);

  // Sets the loading state directly on the implementation class, so no slow page is needed to see
  // the flag.
  static_cast<content::WebContentsImpl*>(page)->DidStartLoading();
  window_->UpdatePanes();
  EXPECT_TRUE(bars()[0].loading);
}

// For http and https the short address drops the scheme, the user name and password and a bare
// trailing slash, and decodes escapes: a%20b reads as a b, while the query stays. An ftp address
// keeps its scheme. The second text is the URL in full, still escaped.
TEST_F(ShellWindowPanesTest, AddressesAsTheBarShowsThem) {
  struct Case {
    const char* url;
    std::u16string address;
    std::u16string url_text;
  } cases[] = {
      {"https://user:pw@example.test/a%20b?q=1", u"example.test/a b?q=1",
       u"https://user:pw@example.test/a%20b?q=1"},
      {"http://example.test/", u"example.test", u"http://example.test/"},
      {"https://example.test/", u"example.test", u"https://example.test/"},
      {"ftp://files.test/x", u"ftp://files.test/x", u"ftp://files.test/x"},
      {"about:blank", u"", u""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.url);
    // Each pass adds another tab, yet one bar is expected every time, because a bar stands for a
    // shown page and not for an open tab.
    Show(test.url);
    ASSERT_EQ(bars().size(), 1u);
    EXPECT_EQ(bars()[0].address, test.address);
    EXPECT_EQ(bars()[0].url, test.url_text);
  }
}

TEST_F(ShellWindowPanesTest, SecureFollowsTheSecurityLevel) {
  content::WebContents* page = Show("https://example.test/");
  // The helper must be attached before the status is set, since the result of FromWebContents() is
  // used below without a null check.
  SecurityStateTabHelper::CreateForWebContents(page);
  window_->UpdatePanes();
  EXPECT_FALSE(bars()[0].secure);
  SecurityStateTabHelper::FromWebContents(page)->SetMaliciousContentStatus(
      security_state::MALICIOUS_CONTENT_STATUS_MALWARE);
  window_->UpdatePanes();
  EXPECT_FALSE(bars()[0].secure);
}

TEST_F(ShellWindowPanesTest, ThePlaceholderHasNoAddressAndNoExtensions) {
  const int index = GetOrAddShellEmptyTab(adapter_->browser());
  content::WebContents* placeholder = tabs()->GetWebContentsAt(index);
  window_->ShowActiveContents(placeholder);
  // The placeholder still gets a bar of its own, marked by the empty flag, unlike full screen,
  // where the list has no bars.
  ASSERT_EQ(bars().size(), 1u);
  EXPECT_TRUE(bars()[0].empty);
  EXPECT_EQ(bars()[0].address, u"");
  EXPECT_EQ(bars()[0].url, u"");
  EXPECT_TRUE(bars()[0].extensions.empty());
}

TEST_F(ShellWindowPanesTest, NoBarsInFullScreen) {
  Show("https://example.test/");
  window_->SetFullscreenForTesting(true);
  window_->UpdatePanes();
  EXPECT_TRUE(bars().empty());
}

TEST_F(ShellWindowPanesTest, OnlyTheFirstBarOfAnUnpinnedSplitPinsTheSidebar) {
  content::WebContents* left = nullptr;
  content::WebContents* right = ShowSplit(&left);
  window_->ShowActiveContents(left);
  ASSERT_EQ(bars().size(), 2u);
  EXPECT_TRUE(bars()[0].split);
  EXPECT_TRUE(bars()[1].split);
  EXPECT_TRUE(bars()[0].focused);
  EXPECT_FALSE(bars()[1].focused);
  // The sidebar is still pinned here, so even the first bar has no button.
  EXPECT_FALSE(bars()[0].sidebar_button);
  // Two halves with a one-point gap, each bar over its half.
  EXPECT_EQ(bars()[0].rect, gfx::Rect(280, 0, 360, 24));
  // The 720 points of the page column lose one to the gap. Of the 719 left, the first half takes
  // 360 (280 to 640) and the second 359 (641 to 1000).
  EXPECT_EQ(bars()[1].rect, gfx::Rect(641, 0, 359, 24));
  EXPECT_EQ(split().left_tab, ShellWindow::TabIdOf(left));
  EXPECT_EQ(split().right_tab, ShellWindow::TabIdOf(right));
  EXPECT_EQ(split().focused, split().left);
  EXPECT_EQ(split().other, split().right);
  EXPECT_TRUE(split().line);
  EXPECT_TRUE(split().blank.IsEmpty());

  // With the sidebar unpinned and the right page active, the button is still on the first bar: its
  // place decides, not the focus.
  window_->SetSidebarPinned(false);
  tabs()->ActivateTabAt(tabs()->GetIndexOfWebContents(right));
  window_->ShowActiveContents(right);
  ASSERT_EQ(bars().size(), 2u);
  EXPECT_TRUE(bars()[0].sidebar_button);
  EXPECT_FALSE(bars()[1].sidebar_button);
  EXPECT_TRUE(bars()[1].focused);
  EXPECT_EQ(split().focused, split().right);
}

TEST_F(ShellWindowPanesTest, TheBoxCardCutsTheOtherPaneAndTheFloatingBar) {
  content::WebContents* left = nullptr;
  ShowSplit(&left);
  ASSERT_TRUE(window_->OpenLinkInBox(GURL("https://box.test/")));
  // Makes the left page the focused pane, so that the right half is the other pane, the one the
  // card overlaps.
  window_->ShowActiveContents(left);
  window_->SetBoxFocused(false);
  // The card covers the top right of the right half (page-area
  // coordinates, as the card is stored).
  window_->SetBoxCardForTesting(gfx::Rect(500, 0, 220, 200));
  // In page-area coordinates the right half starts at 361 (641 less the 280 sidebar) and the card
  // spans 500 to 720. So 500 - 361 = 139 points stay free on its left, over the full height of
  // 676, and a card top of 0 leaves no room above.
  window_->UpdatePanes();
  // Left of the card: 139 x 676; above it: nothing. The left part wins.
  EXPECT_EQ(split().other, gfx::Rect(361, 0, 139, 676));
  EXPECT_TRUE(split().line);

  window_->SetBoxFocused(true);
  // The same card as before, so the box's focus is what differs between the two checks of the
  // line.
  window_->SetBoxCardForTesting(gfx::Rect(500, 0, 220, 200));
  window_->UpdatePanes();
  EXPECT_FALSE(split().line);
}

TEST_F(ShellWindowPanesTest, ABoxRefreshRebuildsTheSplitPanes) {
  content::WebContents* left = nullptr;
  content::WebContents* right = ShowSplit(&left);
  window_->ShowActiveContents(left);
  ASSERT_TRUE(window_->OpenLinkInBox(GURL("https://box.test/")));
  // Only the box changes: its focus alone decides the line between the
  // halves, with no pane refresh in between.
  window_->SetBoxFocused(false);
  EXPECT_TRUE(split().line);
  window_->SetBoxFocused(true);
  EXPECT_FALSE(split().line);
  // The split still names its right tab, so a refresh that starts from the box does not lose the
  // panes.
  EXPECT_EQ(split().right_tab, ShellWindow::TabIdOf(right));
}

TEST_F(ShellWindowPanesTest, HistoryMenusListLabelsCutToTheirWidth) {
  content::WebContents* page = Show("https://one.test/");
  // Set while the first page is current, so the long title stays with the first history entry when
  // the next navigation adds another.
  page->UpdateTitleForEntry(nullptr, std::u16string(500, u'W'));
  Navigate(page, "https://two.test/");
  Navigate(page, "https://three.test/");
  const int tab_id = ShellWindow::TabIdOf(page);

  std::vector<ShellHistoryMenuItem> back =
      window_->GetHistoryMenu(tab_id, /*forward=*/false);
  // Seen from the third page, the rows are the second page, the first page, a row of another kind
  // and the full-history line. The nearest entry comes first.
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[0].kind, 0);
  // An entry without a title shows its address.
  EXPECT_EQ(back[0].label, u"https://two.test");
  EXPECT_EQ(back[1].label.back(), u'\u2026');
  // The limit is on the drawn width and not on the number of letters, so the label has to be
  // measured with a font.
  EXPECT_LE(gfx::GetStringWidthF(back[1].label, gfx::FontList()), 420);
  EXPECT_EQ(back[2].kind, 1);
  EXPECT_EQ(back[3].label, u"Show Full History");
  // OnHistoryItemChosen() takes a row but no tab id, so the model of the last good listing must
  // survive the failed lookup that follows.
  const BackForwardMenuModel* model = window_->history_menu();

  // A closed tab gives nothing and the model stays.
  EXPECT_TRUE(window_->GetHistoryMenu(tab_id + 1000, false).empty());
  EXPECT_EQ(window_->history_menu(), model);

  // Choosing the second entry goes two steps back; an index past the end
  // does nothing.
  window_->OnHistoryItemChosen(1, ui::EF_NONE);
  EXPECT_EQ(page->GetVisibleURL(), GURL("https://one.test/"));
  window_->OnHistoryItemChosen(99, ui::EF_NONE);
  EXPECT_EQ(page->GetVisibleURL(), GURL("https://one.test/"));
}

TEST_F(ShellWindowPanesTest, NavigationButtons) {
  content::WebContents* page = Show("https://one.test/");
  Navigate(page, "https://two.test/");
  const int tab_id = ShellWindow::TabIdOf(page);
  // In this test command 0 goes back, 1 goes forward and 3 stops a load. The page has two entries
  // and starts on the second.
  window_->OnPaneNavigate(tab_id, 0);
  EXPECT_EQ(page->GetVisibleURL(), GURL("https://one.test/"));
  // Back again is not possible; forward is.
  window_->OnPaneNavigate(tab_id, 0);
  EXPECT_EQ(page->GetVisibleURL(), GURL("https://one.test/"));
  window_->OnPaneNavigate(tab_id, 1);
  EXPECT_EQ(page->GetVisibleURL(), GURL("https://two.test/"));
  // Gives command 3 a load to stop.
  static_cast<content::WebContentsImpl*>(page)->DidStartLoading();
  window_->OnPaneNavigate(tab_id, 3);
  EXPECT_FALSE(page->IsLoading());
  // The page takes the keys.
  EXPECT_EQ(window_->widget()->GetFocusManager()->GetFocusedView(),
            window_->left_page_view());
  // A gone tab does nothing.
  window_->OnPaneNavigate(tab_id + 1000, 0);
  // Had the unknown id fallen back to the current page, going back would have shown the first
  // address here.
  EXPECT_EQ(page->GetVisibleURL(), GURL("https://two.test/"));
}

TEST_F(ShellWindowPanesTest, PaneActions) {
  content::WebContents* page = Show("https://one.test/");
  // Gives the page an entry id now, so that its loss on the way into the box can be seen.
  SetTabEntryId(page, "entry-1");
  content::WebContents* other = AddTab(adapter_, GURL("https://two.test/"));
  const int tab_id = ShellWindow::TabIdOf(page);

  // Unknown actions and the placeholder change nothing.
  window_->OnPaneAction(tab_id, 99);
  window_->OnPaneAction(tab_id, 1);
  const int placeholder = GetOrAddShellEmptyTab(adapter_->browser());
  window_->OnPaneAction(
      ShellWindow::TabIdOf(tabs()->GetWebContentsAt(placeholder)), 2);
  EXPECT_FALSE(IsTabInBox(tabs()->GetWebContentsAt(placeholder)));
  // The three are the two pages and the placeholder, so none of the calls above closed a tab.
  EXPECT_EQ(tabs()->count(), 3);

  // Into the box: the entry id goes, the tab is marked.
  window_->OnPaneAction(tab_id, 2);
  EXPECT_TRUE(IsTabInBox(page));
  EXPECT_FALSE(GetTabEntryId(page).has_value());

  // Close this pane.
  window_->OnPaneAction(ShellWindow::TabIdOf(other), 4);
  // After the close the test uses the pointer only as a key for this lookup.
  EXPECT_EQ(tabs()->GetIndexOfWebContents(other), TabStripModel::kNoTab);
}

TEST_F(ShellWindowPanesTest, AHalfOfASplitLeavesItForTheBox) {
  content::WebContents* left = nullptr;
  content::WebContents* right = ShowSplit(&left);
  // One half is sent away, but both tabs are checked below: the left page must not stay behind as
  // half of a split.
  window_->OnPaneAction(ShellWindow::TabIdOf(right), 2);
  EXPECT_TRUE(IsTabInBox(right));
  EXPECT_FALSE(tabs::TabInterface::MaybeGetFromContents(left)->IsSplit());
  EXPECT_FALSE(tabs::TabInterface::MaybeGetFromContents(right)->IsSplit());
}

TEST_F(ShellWindowPanesTest, FocusPaneFocusesTheNamedOrTheFocusedPane) {
  content::WebContents* left = Show("https://left.test/");
  content::WebContents* right = AddTab(adapter_, GURL("https://right.test/"));
  tabs()->ActivateTabAt(tabs()->GetIndexOfWebContents(left));
  tabs()->AddToNewSplit(tabs()->GetIndexOfWebContents(right));
  window_->ShowActiveContents(left);
  views::FocusManager* focus = window_->widget()->GetFocusManager();
  window_->FocusPane(ShellWindow::TabIdOf(right));
  EXPECT_EQ(focus->GetFocusedView(), window_->right_page_view());
  window_->FocusPane(ShellWindow::TabIdOf(left));
  EXPECT_EQ(focus->GetFocusedView(), window_->left_page_view());
  // The left view has the focus from the step before. Without clearing it, the last check would
  // pass even if FocusPane(0) did nothing.
  focus->ClearFocus();
  window_->FocusPane(0);
  EXPECT_EQ(focus->GetFocusedView(), window_->left_page_view());
}

class ShellWindowPopupBarTest : public ShellWindowPanesTest {
 protected:
  ShellBrowserWindow* CreatePopup() {
    Browser* browser = Browser::Create(
        Browser::CreateParams(Browser::TYPE_POPUP, profile(), true));
    return ShellBrowserWindow::FromBrowser(browser);
  }
};

TEST_F(ShellWindowPopupBarTest, PopupBarTakesItsIconFromTheHost) {
  ShellBrowserWindow* popup = CreatePopup();
  ShellWindow* popup_window = popup->GetShellWindow();
  ASSERT_TRUE(popup_window->is_popup());
  FakeToolbarBridge* toolbar = bridges_.toolbar;

  content::WebContents* page = AddTab(popup, GURL("https://www.example.test/"));
  page->UpdateTitleForEntry(nullptr, u"Sign in");
  favicon::ContentFaviconDriver::CreateForWebContents(page);
  const gfx::Image icon = gfx::Image::CreateFromRGBA(1, 1, {1, 2, 3, 4});
  // The title and the icon are in place before the page is shown, so the bar made by that call has
  // them without a further refresh.
  favicon::ContentFaviconDriver::FromWebContents(page)->SetFavicon(icon);
  popup_window->ShowActiveContents(page);

  const ShellPopupBar& bar = toolbar->popup_bar();
  EXPECT_EQ(bar.tab_id, ShellWindow::TabIdOf(page));
  EXPECT_EQ(bar.title, u"Sign in");
  EXPECT_EQ(bar.address, u"www.example.test");
  EXPECT_EQ(bar.icon_letter, u"E");
  EXPECT_FALSE(bar.secure);
  EXPECT_FALSE(bar.insecure);
  // Compares the identity of the image and not its pixels, so a redrawn copy would fail.
  EXPECT_TRUE(toolbar->popup_favicon().SharesRepresentationWith(icon));
  // No pane bars in a popup window.
  EXPECT_TRUE(toolbar->panes().empty());

  // A page without a host takes its letter from the title.
  Navigate(page, "about:blank");
  // Set again after the navigation, so that the new page has a title for the letter to come from.
  page->UpdateTitleForEntry(nullptr, u"Sign in");
  popup_window->UpdatePanes();
  EXPECT_EQ(toolbar->popup_bar().address, u"");
  EXPECT_EQ(toolbar->popup_bar().icon_letter, u"S");

  // Full screen: an empty bar.
  popup_window->SetFullscreenForTesting(true);
  popup_window->UpdatePanes();
  // The bar is reset and not just hidden: the tab id goes to 0 and the icon is dropped.
  EXPECT_EQ(toolbar->popup_bar().tab_id, 0);
  EXPECT_EQ(toolbar->popup_bar().icon_color, 0xff888888u);
  EXPECT_TRUE(toolbar->popup_favicon().IsEmpty());
}

TEST_F(ShellWindowPopupBarTest, APopupPageMovesIntoTheLastActiveMainWindow) {
  adapter_->SetSpaceId("space-a");
  // The main window's browser has its space and is the active one before the popup exists, because
  // it is where the page will go.
  window_->ActivateBrowser(adapter_, /*show_active=*/true);
  ShellBrowserWindow* popup = CreatePopup();
  ShellWindow* popup_window = popup->GetShellWindow();
  content::WebContents* page = AddTab(popup, GURL("https://login.test/"));
  popup_window->ShowActiveContents(page);
  EXPECT_TRUE(bridges_.toolbar->popup_bar().can_move_to_main);

  popup_window->OnMoveToTabsClicked(ShellWindow::TabIdOf(page));
  // The very same page object is now in the main window's strip, so the move keeps the page
  // instead of loading its address anew. The page also takes on the space set on the adapter
  // above.
  EXPECT_EQ(tabs()->GetActiveWebContents(), page);
  EXPECT_EQ(GetTabSpaceIdOrEmpty(page), "space-a");
  EXPECT_TRUE(window_->widget()->IsActive());
}

}  // namespace
}  // namespace halvex
