/*
 * Drives OnRowClicked and OpenFavorite and checks which tab ends up active, which entry and space
 * it is tied to, and how many tabs exist. The fixture starts with two spaces of one profile and a
 * browser showing the first. Later tests add spaces of other profiles, where opening is
 * asynchronous: the state is checked before and after RunUntilIdle, or the windows are closed in
 * between.
 */
#include <memory>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_browser_process.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/shell_row.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_tips.h"
#include "halvex/browser/window/shell_toasts.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Joins the segments, since a toast keeps its text in pieces.
std::u16string ToastText(const ShellToast& toast) {
  std::u16string text;
  for (const ShellToastSegment& segment : toast.text) {
    text += segment.text;
  }
  return text;
}

// Sets just what OnRowClicked needs to pick a path: kind 0 is an entry row, and tab id 0 stands
// for a favorite with no open tab.
ShellRow FavoriteRow(const std::string& entry_id, int tab_id = 0) {
  ShellRow row;
  row.kind = 0;
  row.entry_id = entry_id;
  row.tab_id = tab_id;
  return row;
}

class ShellWindowOpeningTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    // The tests with an unloaded profile need a profile manager that can create profiles under the
    // temporary directory.
    process_->SetProfileManager(
        std::make_unique<ProfileManager>(temp_.GetPath()));
    // The tip shows once, so both the run and the profile's record are cleared; otherwise an
    // earlier test could have used it up.
    ShellTips::StartNewRunForTesting();
    ShellTips::Reset(profile());
    work_ = library().CreateSpace(u"Work", "Default", "", "");
    home_ = library().CreateSpace(u"Home", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, work_);
    window_ = adapter_->GetShellWindow();
    // Gives the browser a tab to begin with, so tests can read the active tab before they open
    // one.
    EnsureShellEmptyTab(adapter_->browser(), false);
    RunUntilIdle();
  }

  // The locale goes back to en-US because the tip test leaves the process in zh-CN. The profile
  // manager is dropped after the base teardown, so it is still set while that runs.
  void TearDown() override {
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    ShellWindowTestBase::TearDown();
    process_->SetProfileManager(nullptr);
  }

  TabStripModel* tabs() { return adapter_->browser()->tab_strip_model(); }
  std::string Favorite(const std::string& space, const std::string& url) {
    return library().AddEntry(space, u"Fav", GURL(url), "", -1);
  }
  // A tab without an entry reads as an empty string, so it can be compared like any other id.
  static std::string EntryOf(content::WebContents* contents) {
    return GetTabEntryId(contents).value_or("");
  }
  static ui::PageTransition TransitionOf(content::WebContents* contents) {
    return contents->GetController()
        .GetLastCommittedEntry()
        ->GetTransitionType();
  }
  bool FavoriteTipShown() {
    return ToastText(window_->toasts().current()).starts_with(u"This favorite");
  }

  ScopedTestingBrowserProcess process_;
  std::string work_;
  std::string home_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

TEST_F(ShellWindowOpeningTest, AClickShowsTheOpenTabOrOpensTheFavorite) {
  const std::string entry = Favorite(work_, "https://fav.test/");
  content::WebContents* open = AddTab(adapter_, GURL("https://o.test/"), work_);
  AddTab(adapter_, GURL("https://front.test/"), work_);

  // A row whose tab is open brings that tab forward, nothing more.
  const int count = tabs()->count();
  // The row carries both ids, which shows that an open tab wins over the favorite.
  window_->OnRowClicked(FavoriteRow(entry, ShellWindow::TabIdOf(open)));
  EXPECT_EQ(count, tabs()->count());
  EXPECT_EQ(open, tabs()->GetActiveWebContents());

  // Without its tab the favorite opens in front, tied to the row's entry.
  window_->OnRowClicked(FavoriteRow(entry));
  ASSERT_EQ(count + 1, tabs()->count());
  content::WebContents* opened = tabs()->GetActiveWebContents();
  EXPECT_EQ(GURL("https://fav.test/"), opened->GetVisibleURL());
  EXPECT_EQ(entry, EntryOf(opened));
  EXPECT_EQ(ui::PAGE_TRANSITION_AUTO_BOOKMARK, TransitionOf(opened));
  EXPECT_TRUE(IsTabInSpace(opened, work_));

  // A tab id that is gone opens the favorite again.
  const int gone = ShellWindow::TabIdOf(opened);
  // The id was read first, because closing the tab destroys its contents.
  tabs()->CloseWebContentsAt(tabs()->active_index(), TabStripModel::CLOSE_NONE);
  RunUntilIdle();
  window_->OnRowClicked(FavoriteRow(entry, gone));
  EXPECT_EQ(entry, EntryOf(tabs()->GetActiveWebContents()));
}

TEST_F(ShellWindowOpeningTest, ClicksOnRowsThatCannotOpenDoNothing) {
  const std::string entry = Favorite(work_, "https://fav.test/");
  const std::string folder = library().AddFolder(work_, u"F", "", -1);
  // No tab has this id, so the lookup fails, and kind 1 then bars the favorite path.
  ShellRow tab_row;
  tab_row.kind = 1;
  tab_row.tab_id = 987654;
  // The folder is a real library node, but kind 2 is not an entry row.
  ShellRow folder_row;
  folder_row.kind = 2;
  folder_row.entry_id = folder;
  // A valid entry on a row of kind 1 shows that the kind alone is enough to refuse it.
  ShellRow kind_one_with_entry = FavoriteRow(entry);
  kind_one_with_entry.kind = 1;
  const ShellRow kRows[] = {FavoriteRow("en_deleted"),
                            FavoriteRow(""),
                            FavoriteRow(entry, -3),
                            tab_row,
                            folder_row,
                            kind_one_with_entry};
  // Only the third row opens: a bad tab id alone does not stop a favorite.
  const int kOpens[] = {0, 0, 1, 0, 0, 0};
  for (size_t i = 0; i < std::size(kRows); ++i) {
    SCOPED_TRACE(i);
    // Counted afresh for each row, because the third one adds a tab that stays open.
    const int count = tabs()->count();
    window_->OnRowClicked(kRows[i]);
    EXPECT_EQ(count + kOpens[i], tabs()->count());
  }
  // A favorite deleted after its row was built.
  library().RemoveNode(entry);
  const int count = tabs()->count();
  // The row still names the removed entry, so the lookup at click time has to catch it.
  window_->OnRowClicked(FavoriteRow(entry));
  EXPECT_EQ(count, tabs()->count());
}

TEST_F(ShellWindowOpeningTest, TheFirstFavoriteOpenedShowsTheTipOnce) {
  // Each locale starts from cleared tips and a new favorite, so the tip is due again in the second
  // round.
  for (const char* locale : {"en-US", "zh-CN"}) {
    SCOPED_TRACE(locale);
    test::ScopedUiLocale::UseOnCurrentProcess(locale);
    ShellTips::StartNewRunForTesting();
    ShellTips::Reset(profile());
    const std::string entry = Favorite(work_, "https://fav.test/");
    window_->OnRowClicked(FavoriteRow(entry));
    const ShellToast& tip = window_->toasts().current();
    EXPECT_EQ(std::string(locale) == "zh-CN"
                  ? u"收藏会一直对应这个标签页；离开原网址时标题前有「›」"
                  : u"This favorite stays with this tab; \u201c\u203a\u201d "
                    u"marks a new address",
              ToastText(tip));
    EXPECT_EQ(ShellWindow::TabIdOf(tabs()->GetActiveWebContents()), tip.tab_id);
    // Copied, since tip may refer to the live toast and would then change with it. The next click
    // opens another tab, and an equal serial shows that no new toast replaced the first.
    const int serial = tip.serial;
    window_->OnRowClicked(FavoriteRow(entry));
    EXPECT_EQ(serial, window_->toasts().current().serial);
  }
}

TEST_F(ShellWindowOpeningTest, FavoritesGoToTheActiveSpaceOutsidePrivate) {
  EXPECT_EQ(work_, window_->FavoriteTargetSpaceId());
  // Puts the browser itself in the private space, for which the target id is empty.
  adapter_->SetSpaceId(ShellWindow::kPrivateSpaceId);
  EXPECT_EQ("", window_->FavoriteTargetSpaceId());
}

TEST_F(ShellWindowOpeningTest, AFavoriteOfAnotherSpaceOpensThere) {
  const std::string entry = Favorite(home_, "https://home.test/");
  window_->OpenFavorite(home_, entry, 0);
  // One browser shows both spaces of the profile: it switched space.
  EXPECT_EQ(adapter_, window_->active_browser_window());
  EXPECT_EQ(home_, adapter_->space_id());
  content::WebContents* opened = tabs()->GetActiveWebContents();
  EXPECT_EQ(entry, EntryOf(opened));
  EXPECT_TRUE(IsTabInSpace(opened, home_));

  // Its open tab is shown instead of a second one.
  window_->OpenFavorite(work_, Favorite(work_, "https://w.test/"), 0);
  // Opening a favorite of the first space brought the browser back to it, so the next call has to
  // switch space as well as find the tab.
  ASSERT_EQ(work_, adapter_->space_id());
  const int count = tabs()->count();
  window_->OpenFavorite(home_, entry, ShellWindow::TabIdOf(opened));
  EXPECT_EQ(count, tabs()->count());
  EXPECT_EQ(opened, tabs()->GetActiveWebContents());
  EXPECT_EQ(home_, adapter_->space_id());

  // A favorite or a space that is gone: nothing.
  window_->OpenFavorite("sp_gone", entry, 0);
  // Together with the call before it, this pairs one good id with one unknown id each way, so both
  // lookups in OpenFavorite are covered.
  window_->OpenFavorite(work_, "en_gone", 0);
  EXPECT_EQ(count, tabs()->count());
  EXPECT_EQ(home_, adapter_->space_id());
}

TEST_F(ShellWindowOpeningTest, AFavoriteOfAnUnloadedProfileLoadsItFirst) {
  const std::string theirs =
      library().CreateSpace(u"Theirs", "Profile 1", "", "");
  const std::string entry = Favorite(theirs, "https://theirs.test/");
  window_->OpenFavorite(theirs, entry, 0);
  // The profile loads first; nothing opened here meanwhile.
  EXPECT_EQ(1u, window_->browser_windows().size());
  // Read before the message loop runs: the tab in front is still one without an entry.
  EXPECT_EQ("", EntryOf(tabs()->GetActiveWebContents()));
  RunUntilIdle();
  ASSERT_EQ(2u, window_->browser_windows().size());
  // The new browser comes after the first one in the list, hence index 1.
  ShellBrowserWindow* second = window_->browser_windows()[1];
  EXPECT_EQ(second, window_->active_browser_window());
  EXPECT_EQ("Profile 1", ShellWindow::ProfileNameOf(second->browser()));
  content::WebContents* opened =
      second->browser()->tab_strip_model()->GetActiveWebContents();
  EXPECT_EQ(GURL("https://theirs.test/"), opened->GetVisibleURL());
  EXPECT_EQ(entry, EntryOf(opened));
}

TEST_F(ShellWindowOpeningTest, AWindowGoneWhileTheProfileLoadsOpensNothing) {
  const std::string theirs =
      library().CreateSpace(u"Theirs", "Profile 2", "", "");
  const std::string entry = Favorite(theirs, "https://theirs.test/");
  window_->OpenFavorite(theirs, entry, 0);
  // Closed while the load is pending: the click bound by OpenFavorite holds the window weakly and
  // is dropped once the window is gone.
  CloseAllWindows();
  RunUntilIdle();
  EXPECT_TRUE(ShellWindow::GetMainWindows().empty());
}

}  // namespace
}  // namespace halvex
