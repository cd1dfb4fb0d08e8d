/*
 * Drives a real shell window over a browser tab strip and checks how its temporary box behaves:
 * which pages it holds, which page it shows, its geometry, and how pages leave it for tabs, splits
 * or folders. Box pages are ordinary tabs of the strip carrying a mark, so the strip and the box
 * have to agree after each step. The window sends its state to the card view as a record, and the
 * tests read the last record the fake overlay bridge received. Marking a tab sends nothing that
 * the tests rely on, so they call UpdateTemporaryBox() or an action before reading the record.
 */
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "base/test/bind.h"
#include "chrome/browser/picture_in_picture/auto_picture_in_picture_tab_helper.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/page_navigator.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/shell_devtools_dock.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_routing.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "halvex/browser/window/shell_temporary_box.h"
#include "halvex/browser/window/shell_window_views.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/focus/focus_manager.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace halvex {
namespace {

GURL Page(const std::string& name) {
  return GURL("https://" + name + ".test/");
}

// Holds one window with one space and one plain active tab. Tests add box pages behind that tab,
// act through window_ and read the result either from the sent record (box()) or from the window
// itself; the two can differ, for instance in full screen.
class ShellWindowBoxTest : public ShellWindowTestBase {
 protected:
  // The space is created before the browser because the browser is opened in it and tab_ is
  // assigned to it. The fixed 900x700 container is what the pixel values in the tests derive from,
  // so changing it changes those numbers too.
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    space_ = library().CreateSpace(u"Work", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, space_);
    window_ = adapter_->GetShellWindow();
    RunUntilIdle();
    window_->box_container()->SetBoundsRect(gfx::Rect(0, 0, 900, 700));
    tab_ = AddTab(adapter_, Page("tab"), space_);
  }

  TabStripModel* tabs() { return adapter_->browser()->tab_strip_model(); }
  // Refers to the last record sent, not to live state. A change in the strip shows here once a
  // refresh has sent a new record.
  const ShellTemporaryBox& box() { return bridges_.page_overlay->last_box(); }

  // A background page marked as a box page.
  content::WebContents* AddBoxPage(const std::string& name) {
    // Index -1 appends at the end of the strip and false keeps the page in the background, so tab_
    // stays active and box pages follow in the order they were added.
    content::WebContents* page =
        chrome::AddTabAt(adapter_->browser(), Page(name), -1, false);
    SetTabInBox(page, true);
    return page;
  }

  // Ids in record order, so a comparison checks both which pages are in the box and their
  // sequence.
  std::vector<int> BoxTabIds() {
    std::vector<int> ids;
    for (const ShellBoxPage& page : box().pages) {
      ids.push_back(page.tab_id);
    }
    return ids;
  }

  std::string space_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  content::WebContents* tab_ = nullptr;
};

// Walks the box through its whole life: one page, three pages, the shown page closed, then
// emptied. Both the record and the container that hosts the page are checked, since they are
// updated separately.
TEST_F(ShellWindowBoxTest, RefreshOpensTheBoxOnItsPagesAndEmptiesIt) {
  content::WebContents* a = AddBoxPage("a");
  window_->UpdateTemporaryBox();
  EXPECT_EQ(kBoxOpen, box().state);
  EXPECT_EQ(ShellWindow::TabIdOf(a), box().current);
  EXPECT_EQ(std::vector<int>{ShellWindow::TabIdOf(a)}, BoxTabIds());
  EXPECT_EQ(u"a.test", box().address);
  EXPECT_EQ(u"https://a.test/", box().pages[0].url);
  // With no saved size the card takes half of the 900 width and sits against the right edge (450 +
  // 450 = 900). Its top is at 40 and it ends at 690, 10 above the container's bottom.
  EXPECT_EQ(gfx::Rect(450, 40, 450, 650), box().card);
  EXPECT_EQ(24, box().bar_height);
  EXPECT_TRUE(box().page_painted);
  EXPECT_TRUE(box().focused);
  EXPECT_EQ(a, window_->GetBoxShownPage());
  // The page lies below the 24 high bar: top 40 + 24 = 64, height 650 - 24 = 626.
  EXPECT_EQ(gfx::Rect(450, 64, 450, 626), window_->box_container()->card());
  // The hit area extends 6 beyond the card on the left and top only: 450 - 6 = 444 and 40 - 6 =
  // 34, while the right and bottom edges stay at 900 and 690.
  EXPECT_EQ(gfx::Rect(444, 34, 456, 656), window_->box_container()->hit_rect());
  EXPECT_FALSE(window_->box_card_in_window().IsEmpty());
  // A box page is not the strip's active tab, yet the picture-in-picture helper must treat it as
  // activated while the card shows it. The check on the same page further down covers the reverse,
  // once another page takes the card.
  EXPECT_TRUE(
      AutoPictureInPictureTabHelper::FromWebContents(a)->is_tab_activated());

  // The current page closes: the last remaining page becomes current.
  content::WebContents* b = AddBoxPage("b");
  content::WebContents* c = AddBoxPage("c");
  window_->ShowBoxPage(ShellWindow::TabIdOf(c));
  EXPECT_EQ(ShellWindow::TabIdOf(c), box().current);
  EXPECT_FALSE(
      AutoPictureInPictureTabHelper::FromWebContents(a)->is_tab_activated());
  window_->OnBoxAction(kBoxClose, ShellWindow::TabIdOf(c));
  EXPECT_EQ(ShellWindow::TabIdOf(b), box().current);
  EXPECT_EQ(b, window_->GetBoxShownPage());

  // The last page leaves: closed, nothing in the card.
  window_->OnBoxAction(kBoxCloseAll, 0);
  // An empty box is reported as closed with current page 0. page_painted is true here, so having
  // no page does not count as waiting for a paint.
  EXPECT_EQ(kBoxClosed, box().state);
  EXPECT_TRUE(box().pages.empty());
  EXPECT_EQ(0, box().current);
  EXPECT_TRUE(box().page_painted);
  EXPECT_EQ(nullptr, window_->GetBoxShownPage());
  EXPECT_TRUE(window_->box_container()->hit_rect().IsEmpty());
  EXPECT_TRUE(window_->box_card_in_window().IsEmpty());
}

// The refresh of device tabs is tied to the box refresh but held back while the library is
// unavailable or a session restore runs. The third case keeps the library available, so the
// restore alone is what blocks it.
TEST_F(ShellWindowBoxTest, TheBoxRefreshAsksTheDeviceTabsOnceTheLibraryLoaded) {
  struct Case {
    const char* name;
    bool library_available;
    bool restoring;
    int refreshes;
  } cases[] = {
      {"library loaded", true, false, 1},
      {"no library yet", false, false, 0},
      {"session restore running", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    neighbours_->set_library_available(c.library_available);
    if (c.restoring) {
      BeginShellSessionRestore();
    }
    // The counter keeps growing across cases and may already have moved during setup, so the
    // difference around a single refresh is compared.
    const int before = neighbours_->device_tabs_refreshes();
    window_->UpdateTemporaryBox();
    EXPECT_EQ(c.refreshes, neighbours_->device_tabs_refreshes() - before);
    if (c.restoring) {
      EndShellSessionRestore();
    }
    // Puts the library back so that the next case starts from the same state. The restore is ended
    // above for the same reason.
    neighbours_->set_library_available(true);
  }
}

TEST_F(ShellWindowBoxTest, ClosingABoxPageInItsStripRefreshesTheBoxOnce) {
  content::WebContents* a = AddBoxPage("a");
  content::WebContents* b = AddBoxPage("b");
  window_->ShowBoxPage(ShellWindow::TabIdOf(b));
  // The plain tab goes first: the window then shows its empty page, whose
  // layout places the card again at once.
  tabs()->CloseWebContentsAt(tabs()->GetIndexOfWebContents(tab_),
                             TabStripModel::CLOSE_NONE);
  RunUntilIdle();
  // Sampled after the pending work has run, so the refreshes caused by the earlier steps are not
  // counted below.
  const int sent = bridges_.page_overlay->boxes_sent();
  // Closed elsewhere (a page's own close, a tab menu): the shown page goes
  // from its strip; one posted refresh follows.
  tabs()->CloseWebContentsAt(tabs()->GetIndexOfWebContents(b),
                             TabStripModel::CLOSE_NONE);
  // Nothing is sent during the close itself. The refresh is posted, so it runs after the strip has
  // finished removing the tab and sees the final list.
  EXPECT_EQ(sent, bridges_.page_overlay->boxes_sent());
  RunUntilIdle();
  EXPECT_EQ(sent + 1, bridges_.page_overlay->boxes_sent());
  EXPECT_EQ(ShellWindow::TabIdOf(a), box().current);
  EXPECT_EQ(a, window_->GetBoxShownPage());
}

// A loading page counts as unpainted until its first visually non-empty paint. After that it
// counts as painted even though the load is still running.
TEST_F(ShellWindowBoxTest, LoadingPageIsUnpaintedUntilItPaints) {
  content::WebContents* a = AddBoxPage("a");
  // The loading flag and the paint notification are set directly on the implementation class,
  // which lets the test control their order without a real page load.
  auto* impl = static_cast<content::WebContentsImpl*>(a);
  impl->SetIsLoading(true);
  window_->UpdateTemporaryBox();
  EXPECT_TRUE(box().loading);
  EXPECT_FALSE(box().page_painted);
  impl->DidFirstVisuallyNonEmptyPaint();
  window_->UpdateTemporaryBox();
  EXPECT_TRUE(box().page_painted);
  // Action 2 stops a load, then reloads.
  window_->OnBoxAction(kBoxStopOrReload, ShellWindow::TabIdOf(a));
  EXPECT_FALSE(a->IsLoading());
  EXPECT_FALSE(box().loading);
}

// Each case starts with one fresh box page, sends one action and checks where the page ended up
// and what state the box reports. Unknown action values, including negative ones, must leave the
// page and the box as they were.
TEST_F(ShellWindowBoxTest, ActionsOnThePage) {
  struct Case {
    const char* name;
    int action;
    // What follows: the page's state "in box", "tab", "split", "closed".
    const char* page_after;
    int state_after;
  } cases[] = {
      {"back without history", kBoxBack, "in box", kBoxOpen},
      {"forward without history", kBoxForward, "in box", kBoxOpen},
      {"reload", kBoxStopOrReload, "in box", kBoxOpen},
      {"edit the address", kBoxEditAddress, "in box", kBoxOpen},
      {"to a tab", kBoxToTab, "tab", kBoxClosed},
      {"to a split", kBoxToSplit, "split", kBoxClosed},
      {"fold", kBoxFold, "in box", kBoxFolded},
      {"restore", kBoxRestore, "in box", kBoxOpen},
      {"select", kBoxSelect, "in box", kBoxOpen},
      {"close", kBoxClose, "closed", kBoxClosed},
      {"all to tabs", kBoxAllToTabs, "tab", kBoxClosed},
      {"close all", kBoxCloseAll, "closed", kBoxClosed},
      {"value 6 only refreshes", 6, "in box", kBoxOpen},
      {"value 99 only refreshes", 99, "in box", kBoxOpen},
      {"negative value only refreshes", -1, "in box", kBoxOpen},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    // An earlier case may have made its own page active. The split case needs tab_ active, because
    // the page is split with the active tab.
    tabs()->ActivateTabAt(tabs()->GetIndexOfWebContents(tab_));
    content::WebContents* page = AddBoxPage("p");
    // The closing actions destroy the page, so the raw pointer may be used afterwards only if this
    // weak pointer is still set.
    base::WeakPtr<content::WebContents> weak = page->GetWeakPtr();
    const int id = ShellWindow::TabIdOf(page);
    window_->UpdateTemporaryBox();
    // Both logs are emptied after the setup steps so that the command bar match below counts only
    // calls made by this action.
    stub_log_.Clear();
    log_.Clear();
    window_->OnBoxAction(test_case.action, id);
    std::string after = "closed";
    if (weak) {
      const int index = tabs()->GetIndexOfWebContents(page);
      // The box mark is tested first, then a split partner; a live page with neither is a plain
      // tab.
      after = IsTabInBox(page)                 ? "in box"
              : tabs()->GetSplitPartner(index) ? "split"
                                               : "tab";
      if (after != "in box") {
        // A split keeps the active tab active beside the page.
        EXPECT_EQ(after == "split" ? tab_ : page,
                  tabs()->GetActiveWebContents());
        EXPECT_EQ(space_, GetTabSpaceIdOrEmpty(page));
      }
    }
    EXPECT_EQ(test_case.page_after, after);
    EXPECT_EQ(test_case.state_after, box().state);
    if (test_case.action == kBoxEditAddress) {
      EXPECT_EQ(1u,
                log_.Matching("command_bar.Show(1, https://p.test/)").size());
      EXPECT_EQ(id, window_->command_bar_target());
    }
    // Leave no box page for the next case.
    for (int i = tabs()->count() - 1; i >= 0; --i) {
      content::WebContents* left = tabs()->GetWebContentsAt(i);
      if (left != tab_ && !IsShellEmptyTab(left)) {
        tabs()->CloseWebContentsAt(i, TabStripModel::CLOSE_NONE);
      }
    }
    // Sends a record of the emptied box, so the next case does not start from the last one's
    // state.
    window_->UpdateTemporaryBox();
  }
}

// An id that matches no tab must not fall back to the shown page. This holds for kBoxAllToTabs as
// well: page a stays in the box although that action is about the whole box.
TEST_F(ShellWindowBoxTest, ActionsOnAGoneTabOnlyRefresh) {
  content::WebContents* a = AddBoxPage("a");
  window_->UpdateTemporaryBox();
  const int sent = bridges_.page_overlay->boxes_sent();
  for (int action : {kBoxBack, kBoxToTab, kBoxToSplit, kBoxClose, kBoxSelect,
                     kBoxAllToTabs}) {
    window_->OnBoxAction(action, 987654);
  }
  // The list holds six actions, and each sends exactly one record even though it changes nothing.
  EXPECT_EQ(sent + 6, bridges_.page_overlay->boxes_sent());
  EXPECT_TRUE(IsTabInBox(a));
  EXPECT_EQ(ShellWindow::TabIdOf(a), box().current);
}

// Covers re-entrancy: sending the record runs outside code that can close the very page being
// selected. The window has to end on the remaining page and not keep the one it had chosen before
// the call.
TEST_F(ShellWindowBoxTest, PageClosedWhileTheRecordIsSent) {
  content::WebContents* a = AddBoxPage("a");
  content::WebContents* b = AddBoxPage("b");
  window_->UpdateTemporaryBox();
  // The card view closes the shown page while it takes the record, and
  // the fold notification comes in the middle.
  bool closed = false;
  // The flag is set before the close because the close may lead to another record and so to this
  // callback again. Without it the second run would look up a page that is already gone.
  bridges_.page_overlay->set_on_box(base::BindLambdaForTesting([&] {
    if (closed) {
      return;
    }
    closed = true;
    window_->OnBoxFolding(true);
    tabs()->CloseWebContentsAt(tabs()->GetIndexOfWebContents(b),
                               TabStripModel::CLOSE_NONE);
  }));
  window_->OnBoxAction(kBoxSelect, ShellWindow::TabIdOf(b));
  // The lambda captures locals of this test by reference, so it must be removed before they go out
  // of scope.
  bridges_.page_overlay->set_on_box(base::RepeatingClosure());
  // Ends the folding that began inside the callback; until then the page stays hidden and the
  // shown page could not be checked.
  window_->OnBoxFolding(false);
  EXPECT_EQ(std::vector<int>{ShellWindow::TabIdOf(a)}, BoxTabIds());
  EXPECT_EQ(ShellWindow::TabIdOf(a), box().current);
  EXPECT_EQ(a, window_->GetBoxShownPage());
  EXPECT_EQ(ShellWindow::TabIdOf(a), window_->box_tab());
}

// The folding notifications bracket an animation-like phase in which the page is hidden by an
// empty card, while the fold action changes the box state itself. Both are checked in turn.
TEST_F(ShellWindowBoxTest, FoldingHidesThePageUntilItEnds) {
  AddBoxPage("a");
  window_->UpdateTemporaryBox();
  window_->OnBoxFolding(true);
  EXPECT_TRUE(window_->box_container()->card().IsEmpty());
  stub_log_.Clear();
  window_->OnBoxFolding(false);
  EXPECT_FALSE(window_->box_container()->card().IsEmpty());
  // The focused box page takes the keys back.
  EXPECT_EQ(window_->widget()->GetFocusManager()->GetFocusedView(),
            window_->box_container()->box_dock()->page_view());
  // Folding concerns the whole box, so id 0 is enough; no page has to be named.
  window_->OnBoxAction(kBoxFold, 0);
  EXPECT_EQ(kBoxFolded, box().state);
  // The folded box leaves a 22x22 hit area 5 from the right and bottom edges: 900 - 5 - 22 = 873
  // and 700 - 5 - 22 = 673.
  EXPECT_EQ(gfx::Rect(873, 673, 22, 22), window_->box_container()->hit_rect());
  EXPECT_TRUE(window_->box_card_in_window().IsEmpty());
}

// A stored dimension of 0 means the default, so a saved size can fix the width and leave the
// height to follow the window.
TEST_F(ShellWindowBoxTest, ResizingSavesTheSizeOnlyWhenTheDragEnds) {
  AddBoxPage("a");
  window_->UpdateTemporaryBox();
  // Only the left edge moves: the default height stays default.
  window_->OnBoxCardMoved(gfx::Size(600, 650), /*done=*/false);
  EXPECT_EQ(gfx::Size(600, 0), window_->box_size());
  EXPECT_EQ(gfx::Rect(300, 40, 600, 650), box().card);
  // The requested 5000 is cut to 850, which is 50 less than the container's width of 900.
  window_->OnBoxCardMoved(gfx::Size(5000, 650), /*done=*/true);
  EXPECT_EQ(gfx::Size(850, 0), window_->box_size());
  // Double click: default, then largest.
  window_->OnBoxAction(kBoxToggleSize, 0);
  EXPECT_EQ(gfx::Size(0, 0), window_->box_size());
  // From the default size the toggle goes to the largest one, and here both dimensions are stored:
  // 850x650, where the drag had left the height at 0.
  window_->OnBoxAction(kBoxToggleSize, 0);
  EXPECT_EQ(gfx::Size(850, 650), window_->box_size());
  // Folded or in full screen the card does not move.
  window_->OnBoxAction(kBoxFold, 0);
  window_->OnBoxCardMoved(gfx::Size(400, 400), true);
  EXPECT_EQ(gfx::Size(850, 650), window_->box_size());
}

// Full screen changes what is sent, not what is remembered: the record says closed while
// box_state() stays open. That is why the box returns by itself on the next refresh after full
// screen ends.
TEST_F(ShellWindowBoxTest, FullScreenHidesTheBoxAndKeepsItsState) {
  AddBoxPage("a");
  window_->UpdateTemporaryBox();
  window_->SetFullscreenForTesting(true);
  window_->UpdateTemporaryBox();
  EXPECT_EQ(kBoxClosed, box().state);
  EXPECT_EQ(kBoxOpen, window_->box_state());
  EXPECT_TRUE(window_->box_card_in_window().IsEmpty());
  EXPECT_EQ(nullptr, window_->GetBoxShownPage());
  window_->SetFullscreenForTesting(false);
  window_->UpdateTemporaryBox();
  EXPECT_EQ(kBoxOpen, box().state);
}

// The result tells the caller whether the box took the link. It is refused for an invalid address,
// in full screen and in the private space; each condition is undone before the next so that it is
// tested alone.
TEST_F(ShellWindowBoxTest, LinksFromOtherAppsAndTheirRefusals) {
  EXPECT_TRUE(window_->OpenLinkInBox(Page("x")));
  EXPECT_EQ(kBoxOpen, box().state);
  ASSERT_EQ(1u, box().pages.size());
  EXPECT_EQ(u"https://x.test/", box().pages[0].url);
  // The link opens in the box without taking the strip's active tab.
  EXPECT_EQ(tab_, tabs()->GetActiveWebContents());

  EXPECT_FALSE(window_->OpenLinkInBox(GURL("not a url")));
  window_->SetFullscreenForTesting(true);
  EXPECT_FALSE(window_->OpenLinkInBox(Page("y")));
  window_->SetFullscreenForTesting(false);
  adapter_->SetSpaceId(ShellWindow::kPrivateSpaceId);
  EXPECT_FALSE(window_->OpenLinkInBox(Page("y")));
  adapter_->SetSpaceId(space_);
  // None of the refused links left a page behind.
  EXPECT_EQ(1u, box().pages.size());
}

// True means the request was handled by the box, and false leaves it to the caller. The same
// parameters are used twice, so the POST data is the one difference that turns the answer.
TEST_F(ShellWindowBoxTest, PageRequestsForNewWindows) {
  content::OpenURLParams params(Page("n"), WindowOpenDisposition::NEW_WINDOW,
                                /*is_renderer_initiated=*/true);
  params.user_gesture = true;
  EXPECT_TRUE(OpenNewWindowFromPage(adapter_->browser(), params));
  EXPECT_EQ(1u, box().pages.size());
  // A form's POST stays with the platform.
  params.post_data = "q=1";
  EXPECT_FALSE(OpenNewWindowFromPage(adapter_->browser(), params));
  EXPECT_EQ(1u, box().pages.size());
}

// Sends the requests through the browser's own OpenURLFromTab, with a web page as the initiator.
// An internal address must open nothing at all: no box page, no tab and no second browser window.
TEST_F(ShellWindowBoxTest, PageRequestsForNewWindowsMayNotOpenInternalPages) {
  // The box pages each request adds.
  const struct {
    const char* url;
    size_t box_pages;
  } kCases[] = {
      {"halvex://settings", 0},
      {"chrome://settings", 0},
      {"https://n.test/", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    // The box keeps its pages between cases, so the counts are taken anew and the expectations are
    // increases.
    const size_t browsers = BrowserList::GetInstance()->size();
    const int tab_count = tabs()->count();
    const size_t box_pages = box().pages.size();
    content::OpenURLParams params(GURL(c.url),
                                  WindowOpenDisposition::NEW_WINDOW,
                                  /*is_renderer_initiated=*/true);
    params.initiator_origin = url::Origin::Create(Page("tab"));
    params.user_gesture = true;

    // No contents are returned in any of the three cases, including the web address that does open
    // in the box. The counts below are therefore what tells the cases apart.
    EXPECT_FALSE(adapter_->browser()->OpenURLFromTab(tab_, params));

    // Brings the record up to date so that its page list can be compared with the strip.
    window_->UpdateTemporaryBox();
    EXPECT_EQ(box_pages + c.box_pages, box().pages.size());
    EXPECT_EQ(browsers, BrowserList::GetInstance()->size());
    EXPECT_EQ(tab_count + static_cast<int>(c.box_pages), tabs()->count());
  }
}

// Saving creates one folder at the end of the space's nodes, with a child for each page that can
// be saved. A blank page gets no library entry but still loses its box mark, so the box closes.
TEST_F(ShellWindowBoxTest, SaveToFolderSkipsBlankPagesButEmptiesTheBox) {
  // The folder's title is localized, so the language is fixed before the title is compared.
  test::ScopedUiLocale ui_locale{"zh-CN"};
  content::WebContents* a = AddBoxPage("a");
  content::WebContents* blank =
      chrome::AddTabAt(adapter_->browser(), GURL("about:blank"), -1, false);
  SetTabInBox(blank, true);
  window_->UpdateTemporaryBox();
  const size_t before = library().GetSpaceNodes(space_).size();
  window_->OnBoxAction(kBoxSaveToFolder, 0);
  const std::vector<LibraryNode>& nodes = library().GetSpaceNodes(space_);
  ASSERT_EQ(before + 1, nodes.size());
  EXPECT_EQ(u"浮层里的网页", nodes.back().title);
  ASSERT_EQ(1u, nodes.back().children.size());
  EXPECT_EQ(GetTabEntryId(a), nodes.back().children[0].id);
  EXPECT_FALSE(GetTabEntryId(blank).has_value());
  EXPECT_FALSE(IsTabInBox(a));
  EXPECT_FALSE(IsTabInBox(blank));
  EXPECT_EQ(kBoxClosed, box().state);
}

// The menu lists the tabs of the window's space, then a header and the box pages. The tab added to
// "sp_other" must not appear, and only the active tab is checked.
TEST_F(ShellWindowBoxTest, TabsMenuListsTheSpaceThenTheBox) {
  test::ScopedUiLocale ui_locale{"en-US"};
  content::WebContents* other = AddTab(adapter_, Page("other"), "sp_other");
  content::WebContents* b = AddBoxPage("b");
  tabs()->ActivateTabAt(tabs()->GetIndexOfWebContents(tab_));
  std::vector<std::string> seen;
  // Each entry is flattened to title|argument plus marks. The header has an empty argument, which
  // gives the two bars in a row in "Temporary Box||head".
  for (const ShellMenuEntry& entry : window_->BuildTabsMenu()) {
    seen.push_back(
        base::UTF16ToUTF8(entry.title) + "|" + entry.argument +
        (entry.checked ? "|checked" : "") +
        (entry.kind == ShellMenuEntry::kSectionHeader ? "|head" : ""));
  }
  const std::string tab_id = std::to_string(ShellWindow::TabIdOf(tab_));
  const std::string box_id = std::to_string(ShellWindow::TabIdOf(b));
  EXPECT_EQ((std::vector<std::string>{
                "https://tab.test/|" + tab_id + "|checked",
                "Temporary Box||head", "https://b.test/|" + box_id}),
            seen);
  (void)other;
}

// The strip as host names ("P" for the placeholder), the active tab marked
// with "*" and the two halves of a split joined by "|".
TEST_F(ShellWindowBoxTest, SplitWithNewTabAndItsRefusals) {
  EnsureShellEmptyTab(adapter_->browser(), /*activate=*/false);
  content::WebContents* box_page = AddBoxPage("b");
  // Asserted rather than expected because the refusal below takes the placeholder by its index, 1.
  ASSERT_EQ("tab* P b", DescribeShellStrip(tabs()));
  // Refused: a box page, the placeholder, an unknown tab.
  window_->SplitWithNewTab(ShellWindow::TabIdOf(box_page));
  window_->SplitWithNewTab(ShellWindow::TabIdOf(tabs()->GetWebContentsAt(1)));
  window_->SplitWithNewTab(424242);
  EXPECT_EQ("tab* P b", DescribeShellStrip(tabs()));

  stub_log_.Clear();
  log_.Clear();
  window_->SplitWithNewTab(ShellWindow::TabIdOf(tab_));
  // The placeholder that was already in the strip is not reused: it stays where it was, and a
  // second one forms the right half.
  EXPECT_EQ("tab|P* P b", DescribeShellStrip(tabs()));
  content::WebContents* placeholder = tabs()->GetActiveWebContents();
  EXPECT_EQ(space_, GetTabSpaceIdOrEmpty(placeholder));
  EXPECT_EQ(std::vector<std::string>{"command_bar.Show(2, )"},
            log_.Matching("command_bar.Show"));
  EXPECT_EQ(ShellWindow::TabIdOf(placeholder), window_->command_bar_target());
  // A split tab is not split again.
  window_->SplitWithNewTab(ShellWindow::TabIdOf(tab_));
  EXPECT_EQ("tab|P* P b", DescribeShellStrip(tabs()));
}

// Each call starts from the active tab that the previous one left, so the order of the steps
// matters.
TEST_F(ShellWindowBoxTest, OpenOnTheRight) {
  window_->OpenOnTheRight(Page("r"));
  EXPECT_EQ("tab|r*", DescribeShellStrip(tabs()));
  EXPECT_EQ(space_, GetTabSpaceIdOrEmpty(tabs()->GetActiveWebContents()));
  // From a split page: its old split goes, the new pair is made.
  window_->OpenOnTheRight(Page("s"));
  EXPECT_EQ("tab r|s*", DescribeShellStrip(tabs()));
  // From the placeholder or in full screen: a plain foreground tab.
  EnsureShellEmptyTab(adapter_->browser(), /*activate=*/true);
  window_->OpenOnTheRight(Page("u"));
  EXPECT_EQ("tab r|s P u*", DescribeShellStrip(tabs()));
  window_->SetFullscreenForTesting(true);
  // The active tab is now u, an ordinary page that could be split, so full screen alone is the
  // reason for the plain tab.
  window_->OpenOnTheRight(Page("v"));
  EXPECT_EQ("tab r|s P u v*", DescribeShellStrip(tabs()));
}

// Opens a list with an invalid address in the middle, which must not stop the addresses after it.
TEST_F(ShellWindowBoxTest, LinksOpenBehindTheActiveTabAsBoxPages) {
  window_->ActivateBrowser(adapter_, true);
  tabs()->ActivateTabAt(tabs()->GetIndexOfWebContents(tab_));
  window_->OpenInBox({Page("one"), GURL("not an address"), Page("two")});

  // The active tab stays in front; the bad link is skipped, the others
  // became box pages of the space, opened as the browser's own pages.
  EXPECT_EQ("tab* one two", DescribeShellStrip(tabs()));
  for (int i = 1; i < tabs()->count(); ++i) {
    content::WebContents* page = tabs()->GetWebContentsAt(i);
    SCOPED_TRACE(page->GetVisibleURL().spec());
    EXPECT_TRUE(IsTabInBox(page));
    EXPECT_EQ(space_, GetTabSpaceIdOrEmpty(page));
    // The transition type is part of the contract: these pages are recorded as automatic top-level
    // loads, not as links followed from the active page.
    EXPECT_EQ(
        ui::PAGE_TRANSITION_AUTO_TOPLEVEL,
        page->GetController().GetLastCommittedEntry()->GetTransitionType());
  }
  // The last one opened is the page the card shows.
  EXPECT_EQ(ShellWindow::TabIdOf(tabs()->GetWebContentsAt(2)),
            window_->box_tab());
  EXPECT_EQ(1, window_->box_state());
}

// When the active tab cannot be split, the page still leaves the box and becomes the active plain
// tab, so the request is not lost.
TEST_F(ShellWindowBoxTest, BoxPageToSplitFallsBackToATab) {
  // The placeholder cannot take a split.
  EnsureShellEmptyTab(adapter_->browser(), /*activate=*/true);
  content::WebContents* page = AddBoxPage("b");
  ASSERT_EQ("tab P* b", DescribeShellStrip(tabs()));
  window_->BoxPageToSplit(ShellWindow::TabIdOf(page));
  EXPECT_EQ("tab P b*", DescribeShellStrip(tabs()));
  EXPECT_FALSE(IsTabInBox(page));
}

}  // namespace
}  // namespace halvex
