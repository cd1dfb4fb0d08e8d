/*
 * Checks the window-wide state around the page: the command bar's insets over split panes, the
 * corner notice button, the collapsed sidebar sections and the layouts kept per space. The tests
 * drive a real tab strip and window, then read the outcome from fake view bridges, the call log
 * and the shared layout state. That layout state is shared by all windows, so the fixture resets
 * it on both sides of a test. Table cases run one after another on the same window, so a case has
 * to undo its changes or hand them on to the next.
 */
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/test/fake_shell_mac_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_view_records.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_layout.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "url/gurl.h"

namespace halvex {
namespace {

class ShellWindowChromeTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    // The reset comes before the space and the window are made, so the window does not pick up an
    // earlier test's layout.
    ResetShellWindowLayoutForTesting();
    space_ = library().CreateSpace(u"Work", "", "", "");
    adapter_ = CreateAdapter(nullptr, space_);
    window_ = adapter_->GetShellWindow();
    // A fixed size, as the expected insets are worked out from it.
    window_->widget()->SetBounds(gfx::Rect(0, 0, 1000, 700));
    RunUntilIdle();
  }

  void TearDown() override {
    ShellWindowTestBase::TearDown();
    // Reset once the base has taken the windows down, so whatever they leave in the shared state
    // does not reach the next test.
    ResetShellWindowLayoutForTesting();
  }

  // The override only sets the value; UpdateSidebarPinned() makes the window act on it.
  void SetPinned(bool pinned) {
    window_->SetPinOverrideForTesting(true, pinned);
    window_->UpdateSidebarPinned();
  }

  // Reuses the browser's placeholder if there is one and adds it otherwise, so a repeated call
  // makes no second one.
  content::WebContents* Placeholder() {
    TabStripModel* tabs = adapter_->browser()->tab_strip_model();
    const int index = GetOrAddShellEmptyTab(adapter_->browser());
    return tabs->GetWebContentsAt(index);
  }

  std::string space_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

// Where the command bar sits, and the cover the empty page reserves for a
// sidebar floating over it. The page area is 720 wide; split halves are 360
// and 359 with a gap of one.
TEST_F(ShellWindowChromeTest, CoverAndCommandBarInsetsFollowThePanes) {
  enum Shown { kPage, kEmpty, kSplitLeftFocused, kSplitRightFocused };
  // With the left pane focused, the trailing inset is what lies past it: 720 - 360 = 360. With the
  // right pane focused, the leading inset is where that pane starts: 360 + 1 = 361. Over the empty
  // page the bar's leading inset equals the cover, so both change together when the sidebar is
  // unpinned.
  struct Case {
    const char* name;
    Shown shown;
    bool pinned;
    int cover;
    int leading;
    int trailing;
  } cases[] = {
      {"a page, pinned", kPage, true, 0, 0, 0},
      {"a page, unpinned", kPage, false, 0, 0, 0},
      {"the empty page, pinned", kEmpty, true, 0, 0, 0},
      {"the empty page, unpinned", kEmpty, false, 292, 292, 0},
      {"a split, left pane focused", kSplitLeftFocused, true, 0, 0, 360},
      {"a split, right pane focused", kSplitRightFocused, true, 0, 361, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TabStripModel* tabs = adapter_->browser()->tab_strip_model();
    content::WebContents* left = AddTab(adapter_, GURL("https://left.test/"));
    content::WebContents* shown = left;
    if (c.shown == kEmpty) {
      shown = Placeholder();
    } else if (c.shown != kPage) {
      content::WebContents* right =
          AddTab(adapter_, GURL("https://right.test/"));
      // The split pairs the active tab with the one at the given index, so the left page has to be
      // active first.
      tabs->ActivateTabAt(tabs->GetIndexOfWebContents(left));
      ASSERT_NE(tabs->AddToNewSplit(tabs->GetIndexOfWebContents(right)), 0);
      if (c.shown == kSplitRightFocused) {
        shown = right;
      }
    }
    // The index is looked up again, since making the split can move tabs.
    tabs->ActivateTabAt(tabs->GetIndexOfWebContents(shown));
    window_->ShowActiveContents(shown);
    SetPinned(c.pinned);
    window_->UpdateCommandBarInsets();
    EXPECT_EQ(window_->empty_state(), c.shown == kEmpty);
    EXPECT_EQ(bridges_.page_overlay->empty_covered(), c.cover);
    EXPECT_EQ(bridges_.command_bar->leading_inset(), c.leading);
    EXPECT_EQ(bridges_.command_bar->trailing_inset(), c.trailing);
    // Each case starts from one real page again.
    SetPinned(true);
    // Closing from the end keeps the remaining indices valid and breaks up a split, leaving only
    // the first tab.
    while (tabs->count() > 1) {
      tabs->CloseWebContentsAt(tabs->count() - 1, TabStripModel::CLOSE_NONE);
    }
    RunUntilIdle();
  }
}

TEST_F(ShellWindowChromeTest, TheNoticeButtonShowsOnlyBesideAnUnpinnedSidebar) {
  ShellNotice notice;
  notice.text = u"Notice";
  window_->SetWindowNotice("shell.test", notice);
  content::WebContents* page = AddTab(adapter_, GURL("https://page.test/"));
  window_->ShowActiveContents(page);
  // The button needs four things at once: an unpinned sidebar, no full screen, a real page and at
  // least one notice. Only the second step has them all, and each of the others takes one away.
  // The step without notices has to come last, because it removes the notice and no later step
  // puts it back.
  struct Step {
    const char* name;
    bool pinned;
    bool fullscreen;
    bool empty_page;
    bool notices;
    bool shown;
  } steps[] = {
      {"pinned", true, false, false, true, false},
      {"unpinned", false, false, false, true, true},
      {"unpinned in full screen", false, true, false, true, false},
      {"unpinned over the empty page", false, false, true, true, false},
      {"unpinned without notices", false, false, false, false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    window_->SetFullscreenForTesting(step.fullscreen);
    content::WebContents* shown = step.empty_page ? Placeholder() : page;
    TabStripModel* tabs = adapter_->browser()->tab_strip_model();
    tabs->ActivateTabAt(tabs->GetIndexOfWebContents(shown));
    // Called directly, so the window has taken the tab in before the pin state and the notices are
    // worked out.
    window_->ShowActiveContents(shown);
    if (!step.notices) {
      window_->SetWindowNotice("shell.test", std::nullopt);
    }
    SetPinned(step.pinned);
    window_->UpdateNotices();
    EXPECT_EQ(bridges_.page_overlay->notices_corner_shown(), step.shown);
  }
  window_->SetFullscreenForTesting(false);
}

TEST_F(ShellWindowChromeTest, SectionClicksCollapseTheirSectionOnly) {
  // Only sections 0 and 1 exist; 2 and -1 lie just outside and must change nothing. The saved
  // field is checked through the number of sidebar updates and not through a written file.
  struct Case {
    const char* name;
    int section;
    bool favorites_collapsed;
    bool tabs_collapsed;
    bool saved;
  } cases[] = {
      {"favorites", 0, true, false, true},
      {"open tabs", 1, false, true, true},
      {"an unknown section", 2, false, false, false},
      {"a negative section", -1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Holds at the start of each case because the one before clicked its section twice.
    ASSERT_FALSE(window_->library_collapsed());
    ASSERT_FALSE(window_->tabs_collapsed());
    GetShellWindowLayoutState().loaded = true;
    // Drops what setup and earlier cases logged, so the count below covers a single click.
    log_.Clear();
    window_->OnSectionClicked(c.section);
    EXPECT_EQ(window_->library_collapsed(), c.favorites_collapsed);
    EXPECT_EQ(window_->tabs_collapsed(), c.tabs_collapsed);
    EXPECT_EQ(log_.Matching("sidebar.SetLibraryCollapsed").size(),
              c.saved ? 1u : 0u);
    // The favorites state is kept for the space.
    const auto& spaces = GetShellWindowLayoutState().spaces;
    // A missing entry and a stored false both count as open: after the first case the entry stays
    // in the map as false. The count is tested first because at() must not be asked for a missing
    // key.
    EXPECT_EQ(spaces.count(space_) == 1 && spaces.at(space_),
              c.favorites_collapsed);
    // A second click opens the section again.
    window_->OnSectionClicked(c.section);
    EXPECT_FALSE(window_->library_collapsed());
    EXPECT_FALSE(window_->tabs_collapsed());
  }
}

TEST_F(ShellWindowChromeTest, LayoutsOfDeletedSpacesArePrunedAtTheNextChange) {
  const std::string gone = library().CreateSpace(u"Gone", "", "", "");
  ShellWindowLayoutState& state = GetShellWindowLayoutState();
  // Both spaces are known to the library here, so this first call covers the guard on the layout
  // file alone.
  state.loaded = false;
  state.spaces = {{space_, true}, {gone, false}};
  // Nothing before the layout file was read.
  EXPECT_FALSE(window_->PruneSpaceLayouts());
  state.loaded = true;
  // Now the state may be pruned, but both spaces still exist, so nothing goes and the result is
  // false.
  EXPECT_FALSE(window_->PruneSpaceLayouts());
  library().RemoveSpace(gone);
  // The test does not prune by itself here: the window does it in answer to the library's change,
  // once the pending tasks have run.
  RunUntilIdle();
  EXPECT_EQ(state.spaces, (std::map<std::string, bool>{{space_, true}}));
  EXPECT_FALSE(window_->PruneSpaceLayouts());
}

}  // namespace
}  // namespace halvex
