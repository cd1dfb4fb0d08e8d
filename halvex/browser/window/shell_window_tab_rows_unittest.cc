/*
 * Drives the window's sidebar-row and now-playing entry points against a strip of real tabs and
 * checks what becomes of that strip. Each test starts from the fixture's three tabs, calls one or
 * more window methods with rows built from tabs, favorites or links, and compares the text from
 * Strip(). In that text a star marks the active tab, brackets a split, a tilde a box page and P
 * the placeholder. Many cases expect an unchanged strip, since a row can name a tab that is gone,
 * belongs elsewhere or cannot be paired. Tests that loop over cases must rebuild the starting
 * strip themselves before the next case runs.
 */
#include <string>
#include <vector>

#include "chrome/browser/picture_in_picture/picture_in_picture_window_manager.h"
#include "chrome/browser/sessions/tab_restore_service_factory.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/tabs/tab_utils.h"
#include "components/sessions/core/tab_restore_service.h"
#include "content/browser/media/media_session_impl.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/test/fake_shell_routing_handler.h"
#include "halvex/browser/window/test/shell_row_actions_test.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// The three page pointers are borrowed: the tab strip owns the pages, so a pointer dangles once
// its tab is closed. A test that closes a or b and goes on has to store the newly opened page in
// the member again.
class ShellWindowTabRowsTest : public ShellRowActionsTest {
 protected:
  void SetUp() override {
    ShellRowActionsTest::SetUp();
    // Every test starts from the strip "a b c", c in front.
    TabStripModel* tabs = main_->browser()->tab_strip_model();
    a_ = Open("a");
    b_ = Open("b");
    c_ = Open("c");
    // Closes whatever tabs stand before a, so the strip holds just the three new ones. The loop
    // ends only because a is known to be in the strip. CLOSE_NONE creates no restore record, so
    // this trimming does not disturb the counts from ClosedRecords().
    while (tabs->GetWebContentsAt(0) != a_) {
      tabs->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
    }
    ASSERT_EQ("a b c*", Strip(main_));
  }

  TabStripModel* tabs() { return main_->browser()->tab_strip_model(); }
  // Gives 0 when the profile has no restore service. Tests compare against a count taken
  // beforehand instead of a fixed number, so records left by earlier steps do not matter.
  size_t ClosedRecords() {
    sessions::TabRestoreService* service =
        TabRestoreServiceFactory::GetForProfile(profile());
    return service ? service->entries().size() : 0;
  }
  void Activate(content::WebContents* page) {
    tabs()->ActivateTabAt(tabs()->GetIndexOfWebContents(page));
  }

  content::WebContents* a_ = nullptr;
  content::WebContents* b_ = nullptr;
  content::WebContents* c_ = nullptr;
};

TEST_F(ShellWindowTabRowsTest, ClosingRowsKeepsATabAndRecordsTheClosedOnes) {
  const size_t records = ClosedRecords();
  // A split row closes both halves, each one recorded.
  Pair(a_, b_);
  // One row stands for two tabs here, so closing it must add two records. With c closed later the
  // total becomes three, which is why the second count is compared with records + 3.
  window_->CloseRow(SplitRow(a_, b_));
  EXPECT_EQ("c*", Strip(main_));
  EXPECT_EQ(records + 2, ClosedRecords());
  // The last real tab leaves the placeholder; box pages do not count.
  SetTabInBox(Open("x"), true);
  // Opening x may have moved the front away from c, so c is activated again. The close then has to
  // find a new front tab, and the box page x must not be taken for it: the result is "x~ P*", not
  // "x~*".
  Activate(c_);
  window_->CloseRow(TabRow(c_));
  EXPECT_EQ("x~ P*", Strip(main_));
  EXPECT_EQ(records + 3, ClosedRecords());
  // Closing the placeholder itself changes nothing.
  window_->CloseRow(TabRow(tabs()->GetWebContentsAt(1)));
  EXPECT_EQ("x~ P*", Strip(main_));
}

// The placeholder goes into the strip the closing tab leaves, not the
// strip the window shows.
TEST_F(ShellWindowTabRowsTest, ClosingInAnotherBrowserKeepsThatBrowsersTab) {
  ShellBrowserWindow* free_browser = FreeBrowser();
  TabStripModel* free_tabs = free_browser->browser()->tab_strip_model();
  content::WebContents* f = free_tabs->GetWebContentsAt(0);
  // Keeps the tab at index 0 and closes index 1 until one tab is left, so that f is the last tab
  // of its own browser. Otherwise closing it would not call for a placeholder.
  while (free_tabs->count() > 1) {
    free_tabs->CloseWebContentsAt(1, TabStripModel::CLOSE_NONE);
  }
  ASSERT_EQ("f*", Strip(free_browser));
  const std::string shown = Strip(main_);
  window_->CloseRow(TabRow(f));
  EXPECT_EQ("P*", Strip(free_browser));
  EXPECT_EQ(shown, Strip(main_));
}

TEST_F(ShellWindowTabRowsTest, RowsOfGoneOrForeignTabsDoNothing) {
  ShellBrowserWindow* elsewhere = CreateAdapter(nullptr, home_);
  content::WebContents* far = AddTab(elsewhere, RowPage("far"), home_);
  // The row is built while the tab is still open, so it carries an id that was once valid. Closing
  // the last tab of the strip afterwards turns it into the row of a gone tab.
  ShellRow closed = TabRow(Open("gone"));
  tabs()->CloseWebContentsAt(tabs()->count() - 1, TabStripModel::CLOSE_NONE);
  ShellRow unknown;
  unknown.kind = kShellRowTab;
  unknown.tab_id = -7;
  // The folder row carries the id of the live tab a on purpose. CloseRows must go by the row's
  // kind: if it looked at tab_id alone, a would be closed and the strip would differ from the text
  // saved before.
  ShellRow folder = FolderRow("box");
  folder.tab_id = ShellWindow::TabIdOf(a_);
  const std::string before = Strip(main_);
  for (const ShellRow& row : {TabRow(far), closed, unknown}) {
    window_->CloseRow(row);
    window_->ReloadRow(row);
    window_->ToggleRowMuted(row);
    window_->ToggleRowPictureInPicture(row);
    // Runs the codes from -1 to 7 apart from 0, so the known split actions as well as unknown
    // codes are tried on each of the three rows. The far tab lives in another window and must stay
    // unmuted and open there.
    for (int action = -1; action <= 7; ++action) {
      if (action != 0) {
        window_->ApplyRowAction(row, action);
      }
    }
  }
  window_->CloseRows({folder, closed});
  EXPECT_EQ(before, Strip(main_));
  EXPECT_FALSE(far->IsAudioMuted());
  EXPECT_EQ("far*", Strip(elsewhere));
}

TEST_F(ShellWindowTabRowsTest, ReloadAsksBeforePostingAgain) {
  content::NavigationEntry* entry = b_->GetController().GetLastCommittedEntry();
  ASSERT_TRUE(entry);
  const base::Time loaded = entry->GetTimestamp();
  // Moves the mock clock so that a reload would give the entry a later timestamp. Without the five
  // seconds, a reload and no reload could leave equal times, and the first check would prove
  // nothing.
  task_environment().FastForwardBy(base::Seconds(5));
  entry->SetHasPostData(true);
  window_->ReloadRow(TabRow(b_));
  EXPECT_EQ(loaded, entry->GetTimestamp());
  entry->SetHasPostData(false);
  window_->ReloadRow(TabRow(b_));
  // A reload of an entry without post data goes through at once. The entry is fetched from the
  // controller again, so the check does not depend on the old entry object surviving the new load.
  EXPECT_LT(loaded,
            b_->GetController().GetLastCommittedEntry()->GetTimestamp());
}

TEST_F(ShellWindowTabRowsTest, MuteAndPictureInPictureToggle) {
  // The row names b while c is in front, so these toggles must act on the row's tab and not on the
  // active one. The mute is stored with the audio indicator reason, as for a user's click on the
  // tab's sound icon.
  window_->ToggleRowMuted(TabRow(b_));
  EXPECT_TRUE(b_->IsAudioMuted());
  EXPECT_EQ(TabMutedReason::kAudioIndicator, GetTabAudioMutedReason(b_));
  window_->ToggleRowMuted(TabRow(b_));
  EXPECT_FALSE(b_->IsAudioMuted());

  PictureInPictureWindowManager* manager =
      PictureInPictureWindowManager::GetInstance();
  window_->ToggleRowPictureInPicture(TabRow(b_));
  auto* session = content::MediaSessionImpl::FromWebContents(b_);
  ASSERT_TRUE(session);
  EXPECT_EQ(std::vector<std::string>{"pip"}, session->calls());
  // The fake session only notes the request, so the test itself tells the manager that b is now in
  // picture in picture. The second toggle must then close through the manager: the session's list
  // still holds a single "pip".
  manager->EnterPictureInPicture(b_, nullptr, std::nullopt);
  window_->ToggleRowPictureInPicture(TabRow(b_));
  EXPECT_FALSE(manager->GetWebContents());
  EXPECT_EQ(std::vector<std::string>{"pip"}, session->calls());
}

// Each case applies one code to "[a* b] c". Code 2 swaps the halves, 3 separates them, 4 and 5
// close the left or right half and 6 closes the helper. With c as the helper, code 6 finds no such
// half and does nothing. The records column is 0 throughout: closing a half this way leaves no
// restore record, unlike CloseRow.
TEST_F(ShellWindowTabRowsTest, RowActionsActOnTheRowsSplit) {
  struct Case {
    const char* name;
    int action;
    bool helper_is_right;
    std::string strip;
    size_t records;
  } cases[] = {
      {"swap", 2, true, "[b a*] c", 0},
      {"separate", 3, true, "a* b c", 0},
      {"close left", 4, true, "b c*", 0},
      {"close right", 5, true, "a* c", 0},
      {"close the helper", 6, true, "a* c", 0},
      {"a helper that is not in the split", 6, false, "[a* b] c", 0},
      {"an unknown code", 7, true, "[a* b] c", 0},
      {"a negative code", -1, true, "[a* b] c", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh pair "a b" before c.
    for (int i = tabs()->count() - 1; i >= 0; --i) {
      if (tabs()->GetWebContentsAt(i) != c_) {
        tabs()->CloseWebContentsAt(i, TabStripModel::CLOSE_NONE);
      }
    }
    a_ = Open("a");
    b_ = Open("b");
    tabs()->MoveWebContentsAt(tabs()->GetIndexOfWebContents(a_), 0, false);
    tabs()->MoveWebContentsAt(tabs()->GetIndexOfWebContents(b_), 1, false);
    Pair(a_, b_);
    Activate(a_);
    ASSERT_EQ("[a* b] c", Strip(main_));
    const size_t records = ClosedRecords();
    ShellRow row = SplitRow(a_, c.helper_is_right ? b_ : c_);
    // Full screen does not stop these.
    window_->SetFullscreenForTesting(true);
    window_->ApplyRowAction(row, c.action);
    window_->SetFullscreenForTesting(false);
    EXPECT_EQ(c.strip, Strip(main_));
    EXPECT_EQ(records + c.records, ClosedRecords());
  }
}

TEST_F(ShellWindowTabRowsTest, CombiningPairsTwoFreeTabsLeftToRight) {
  content::WebContents* placeholder =
      AddTab(main_, GURL(kShellEmptyTabUrl), work_);
  content::WebContents* box = Open("x");
  SetTabInBox(box, true);
  // Adds a second split at the end of the strip, so that the refused case "a tab of a split" can
  // take one of its halves from the last index.
  Pair(Open("d"), Open("e"));
  Activate(c_);
  const std::string before = Strip(main_);
  struct Case {
    const char* name;
    content::WebContents* left;
    content::WebContents* right;
  } refused[] = {
      {"itself", b_, b_},
      {"a tab of a split", b_, tabs()->GetWebContentsAt(tabs()->count() - 1)},
      {"the placeholder", b_, placeholder},
      {"a box page", box, b_},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    window_->CombineIntoSplit(TabRow(c.left), TabRow(c.right));
    EXPECT_EQ(before, Strip(main_));
  }
  // Pairing is refused in full screen, while the row actions on an existing split are allowed
  // there. The same call right after leaving full screen succeeds, so full screen alone was the
  // reason.
  window_->SetFullscreenForTesting(true);
  window_->CombineIntoSplit(TabRow(c_), TabRow(a_));
  EXPECT_EQ(before, Strip(main_));
  window_->SetFullscreenForTesting(false);

  window_->CombineIntoSplit(TabRow(c_), TabRow(a_));
  // The left page keeps its place and a moves to its right, giving "b [c* a]". Those are exactly
  // eight characters; the cut leaves out the placeholder, the box page and the other split behind
  // them.
  EXPECT_EQ("b [c* a]", Strip(main_).substr(0, 8));
}

TEST_F(ShellWindowTabRowsTest, RowsDroppedOnATabRowOpenAndPairWithIt) {
  const ShellRow favorite = FavoriteRow("fav");
  // A tab row without a tab id stands for a dragged link: the address travels beside it in the url
  // argument.
  ShellRow link;
  link.kind = kShellRowTab;
  struct Case {
    const char* name;
    ShellRow dragged;
    std::u16string url;
    std::string strip;
  } cases[] = {
      {"a tab goes right of the target", TabRow(a_), u"", "[b* a] c"},
      {"a closed favorite opens tied to it", favorite, u"", "a [b* fav] c"},
      {"a link opens as a tab", link, u"https://l.test/", "a [b* l] c"},
      {"an invalid link does nothing", link, u"not a url", "a b c*"},
      {"a huge link does nothing", link,
       u"https://" + std::u16string(2 * 1024 * 1024, u'x') + u"\n", "a b c*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window_->DropForSplit(c.dragged, c.url, TabRow(b_));
    EXPECT_EQ(c.strip, Strip(main_));
    if (c.dragged.kind == kShellRowEntry) {
      // In "a [b* fav] c" the opened page has index 2. Its entry id must equal the favorite's, so
      // the new tab belongs to that entry and is not a loose copy of its page.
      content::WebContents* opened = tabs()->GetWebContentsAt(2);
      EXPECT_EQ(favorite.entry_id, GetTabEntryId(opened).value_or(""));
    }
    // The next case starts from "a b c" again.
    for (int i = tabs()->count() - 1; i >= 0; --i) {
      content::WebContents* page = tabs()->GetWebContentsAt(i);
      if (page != a_ && page != b_ && page != c_) {
        tabs()->CloseWebContentsAt(i, TabStripModel::CLOSE_NONE);
      } else if (tabs()->GetTabAtIndex(i)->IsSplit()) {
        tabs()->RemoveSplit(tabs()->GetTabAtIndex(i)->GetSplit());
      }
    }
    tabs()->MoveWebContentsAt(tabs()->GetIndexOfWebContents(a_), 0, false);
    Activate(c_);
  }
  // Not in full screen or a popup window.
  window_->SetFullscreenForTesting(true);
  window_->DropForSplit(TabRow(a_), u"", TabRow(b_));
  window_->SetFullscreenForTesting(false);
  EXPECT_EQ("a b c*", Strip(main_));
}

// Zones 1 and 2 pair the dropped page left or right of a single page, and 3 and 4 replace the left
// or right pane of a split. Zone 3 on "a [b c*]" with a gives "[a c*] b": b leaves the pane and
// stays open. A drop counts only with one tab row, or with no rows and a valid link.
TEST_F(ShellWindowTabRowsTest, PageDropZones) {
  ShellRow link;
  link.kind = kShellRowTab;
  struct Case {
    const char* name;
    // Whether the active tab c is paired with b first.
    bool split;
    int zone;
    std::vector<ShellRow> rows;
    std::u16string url;
    std::string strip;
  } cases[] = {
      {"left of the page", false, 1, {TabRow(a_)}, u"", "[a* c] b"},
      {"right of the page", false, 2, {TabRow(a_)}, u"", "b [c* a]"},
      {"a link on the right", false, 2, {}, u"https://l.test/", "a b [c* l]"},
      {"replace the left pane", true, 3, {TabRow(a_)}, u"", "[a c*] b"},
      {"replace the right pane", true, 4, {TabRow(a_)}, u"", "[b a*] c"},
      {"the pane's own page", true, 4, {TabRow(c_)}, u"", "a [b c*]"},
      {"the other page of the split swaps",
       true,
       3,
       {TabRow(c_)},
       u"",
       "a [c* b]"},
      {"split zones over a split", true, 1, {TabRow(a_)}, u"", "a [b c*]"},
      {"replace zones without a split", false, 3, {TabRow(a_)}, u"", "a b c*"},
      {"zone 0", false, 0, {TabRow(a_)}, u"", "a b c*"},
      {"zone 5", false, 5, {TabRow(a_)}, u"", "a b c*"},
      {"zone -1", false, -1, {TabRow(a_)}, u"", "a b c*"},
      {"two rows", false, 1, {TabRow(a_), TabRow(b_)}, u"", "a b c*"},
      {"a folder", false, 1, {FolderRow("box")}, u"", "a b c*"},
      {"a split row", false, 1, {SplitRow(a_, b_)}, u"", "a b c*"},
      {"an invalid link", false, 1, {}, u"::", "a b c*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.split) {
      Pair(b_, c_);
    }
    // Pairing or the previous case may have changed the front tab, and the drop is measured
    // against the active page, so c is activated after the pairing.
    Activate(c_);
    window_->OnPageDrop(c.zone, c.rows, c.url);
    EXPECT_EQ(c.strip, Strip(main_));
    for (int i = tabs()->count() - 1; i >= 0; --i) {
      content::WebContents* page = tabs()->GetWebContentsAt(i);
      if (page != a_ && page != b_ && page != c_) {
        tabs()->CloseWebContentsAt(i, TabStripModel::CLOSE_NONE);
      } else if (tabs()->GetTabAtIndex(i)->IsSplit()) {
        tabs()->RemoveSplit(tabs()->GetTabAtIndex(i)->GetSplit());
      }
    }
    tabs()->MoveWebContentsAt(tabs()->GetIndexOfWebContents(a_), 0, false);
    tabs()->MoveWebContentsAt(tabs()->GetIndexOfWebContents(b_), 1, false);
  }
  // Full screen: no drop.
  window_->SetFullscreenForTesting(true);
  // This drop gave "b [c* a]" in the table above. The front tab is still c here, because the last
  // table case changed nothing.
  window_->OnPageDrop(2, {TabRow(a_)}, u"");
  window_->SetFullscreenForTesting(false);
  EXPECT_EQ("a b c*", Strip(main_));
}

TEST_F(ShellWindowTabRowsTest, OpeningBesideTheActiveTabPutsTheRowRight) {
  const ShellRow favorite = FavoriteRow("fav");
  // The row opens to the right of the active tab: c becomes the left half and the favorite lands
  // at index 3. The later call with b in front shows that only the active tab's own split blocks a
  // new pair, not another split in the strip.
  window_->OpenBesideActiveTab(favorite);
  EXPECT_EQ("a b [c* fav]", Strip(main_));
  EXPECT_EQ(favorite.entry_id,
            GetTabEntryId(tabs()->GetWebContentsAt(3)).value_or(""));
  // The active tab is in a split now: nothing more.
  window_->OpenBesideActiveTab(TabRow(a_));
  EXPECT_EQ("a b [c* fav]", Strip(main_));
  Activate(b_);
  window_->OpenBesideActiveTab(TabRow(a_));
  EXPECT_EQ("[b* a] [c fav]", Strip(main_));
}

TEST_F(ShellWindowTabRowsTest, SplittingWithANewTabOpensTheBarOnIt) {
  log_.Clear();
  // The tab is given by id and need not be active: a is split although c is in front. The
  // placeholder takes the right half and the focus, and belongs to the same space as the window's
  // tabs.
  window_->SplitWithNewTab(ShellWindow::TabIdOf(a_));
  EXPECT_EQ("[a P*] b c", Strip(main_));
  content::WebContents* placeholder = tabs()->GetWebContentsAt(1);
  EXPECT_EQ(work_, GetTabSpaceId(placeholder).value_or(""));
  // The bar opens empty in mode 2 over the placeholder.
  EXPECT_EQ(std::vector<std::string>{"command_bar.Show(2, )"},
            log_.Matching("command_bar.Show("));
  EXPECT_TRUE(bridges_.command_bar->IsShown());
  EXPECT_EQ(2, window_->command_bar_mode());
  EXPECT_EQ(ShellWindow::TabIdOf(placeholder), window_->command_bar_target());
  // Not again for a split tab, nor in full screen.
  window_->SplitWithNewTab(ShellWindow::TabIdOf(a_));
  window_->SetFullscreenForTesting(true);
  window_->SplitWithNewTab(ShellWindow::TabIdOf(b_));
  window_->SetFullscreenForTesting(false);
  EXPECT_EQ("[a P*] b c", Strip(main_));
  EXPECT_EQ(1u, log_.Matching("command_bar.Show(").size());
}

TEST_F(ShellWindowTabRowsTest, TheNewTabButtonRunsTheNewTabCommand) {
  // The fake has to exist before the click, so that it can note the command. The list is asserted
  // to be non-empty before front() is called, which is undefined on an empty vector.
  FakeShellRoutingHandler routing;
  window_->OnNewTabClicked();
  // The command reaches the active browser's command controller.
  ASSERT_FALSE(routing.calls().empty());
  EXPECT_EQ("BoxCommand 34014", routing.calls().front());
}

TEST_F(ShellWindowTabRowsTest, NowPlayingButtonsActOnTheirPage) {
  auto* page = static_cast<content::WebContentsImpl*>(b_);
  // Makes b audible first, so that the first toggle suspends it and the second resumes it. The
  // session notes both as coming from the user interface, followed by the picture in picture
  // request.
  page->OnAudioStateChanged(true);
  window_->ToggleNowPlayingPaused(ShellWindow::TabIdOf(b_));
  EXPECT_FALSE(b_->IsCurrentlyAudible());
  window_->ToggleNowPlayingPaused(ShellWindow::TabIdOf(b_));
  EXPECT_TRUE(b_->IsCurrentlyAudible());
  window_->ToggleNowPlayingPictureInPicture(ShellWindow::TabIdOf(b_));
  EXPECT_EQ((std::vector<std::string>{"suspend ui", "resume ui", "pip"}),
            content::MediaSessionImpl::FromWebContents(b_)->calls());
  // Tabs that are gone or of another window are left alone.
  ShellBrowserWindow* elsewhere = CreateAdapter(nullptr, home_);
  content::WebContents* far = AddTab(elsewhere, RowPage("far"), home_);
  for (int tab_id : {ShellWindow::TabIdOf(far), 1000000, -7}) {
    window_->ToggleNowPlayingPaused(tab_id);
    window_->ToggleNowPlayingPictureInPicture(tab_id);
    window_->GoToNowPlaying(tab_id);
  }
  // No media session exists for the far page, so the calls with its id did not even create one.
  // The ids 1000000 and -7 match no tab.
  EXPECT_FALSE(content::MediaSessionImpl::FromWebContents(far));
  EXPECT_EQ("a b c*", Strip(main_));
  // Going to the page brings it to the front.
  window_->GoToNowPlaying(ShellWindow::TabIdOf(b_));
  EXPECT_EQ("a b* c", Strip(main_));
}

}  // namespace
}  // namespace halvex
