/*
 * Drives the shell window's calls for moving tabs, splits, favorites and folders, and checks where
 * the pages and the library nodes end up. Most tests open pages in the fixture's main browser,
 * wrap them in rows, make a move, and compare the strip's text, a page's space and entry ids, and
 * the toast. Moves that have to wait for a profile finish only after RunUntilIdle, so some tests
 * change the world in between. The later tests cover nested rows, drops at a given place, the list
 * of open tabs, and Undo.
 */
#include <functional>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_favorites_tree.h"
#include "halvex/browser/window/test/shell_row_actions_test.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Reads a move's result back from the page and from the library separately, because a favorite and
// its tab can end up in different spaces. A page without a space or entry id reads as "", which
// lets a test compare against "" for "not a favorite".
class ShellWindowMovesTest : public ShellRowActionsTest {
 protected:
  std::string SpaceOf(content::WebContents* page) {
    return GetTabSpaceId(page).value_or("");
  }
  std::string EntryOf(content::WebContents* page) {
    return GetTabEntryId(page).value_or("");
  }
  std::string SpaceOfNode(const std::string& id) {
    return FindSpaceOfNode(library(), id);
  }
  // A space's top-level favorites (a folder's children when `folder` is
  // given), in order: a folder by its title, an entry by its host's name.
  std::string Names(const std::string& space, const std::string& folder = "") {
    const std::vector<LibraryNode>* nodes = &library().GetSpaceNodes(space);
    if (!folder.empty()) {
      // The folder must exist, since the result of FindNode is used without a check. `nodes`
      // points into the library's own storage, so nothing may change the library before the loop
      // below ends.
      nodes = &library().FindNode(folder)->children;
    }
    std::string names;
    for (const LibraryNode& node : *nodes) {
      const std::string host = node.url.host();
      names += (names.empty() ? "" : " ") +
               (node.is_folder() ? base::UTF16ToUTF8(node.title)
                                 : host.substr(0, host.find('.')));
    }
    return names;
  }
};

// Rows moved to another space: where their pages and favorites end up and
// what the toast says, for targets in the same browser, in another browser
// of the profile, and in another profile.
TEST_F(ShellWindowMovesTest, RowsMoveToTheTargetSpacesBrowser) {
  struct Case {
    const char* name;
    // Makes the rows; runs on a fresh strip "a b" of Work.
    std::function<std::vector<ShellRow>()> rows;
    // A pointer, so the id is read when the case runs and not when the table is built.
    const std::string* target;
    std::u16string toast;
    std::function<void()> check;
  };
  // Both browsers are opened before the table runs, so that the moves find them there and their
  // starting strips can serve as the baseline. A browser that still has to open is tested
  // separately below.
  FreeBrowser();
  TheirBrowser();
  const std::string free_start = Strip(FreeBrowser());
  const std::string their_start = Strip(TheirBrowser());
  // The lambdas in the table capture these by reference. The loop assigns new pages before each
  // case, and the same lambdas then work on those.
  content::WebContents* a = nullptr;
  content::WebContents* b = nullptr;
  int a_id = 0;
  ShellRow favorite;
  const Case cases[] = {
      {"a tab to a space of its browser",
       [&] { return std::vector<ShellRow>{TabRow(a)}; }, &home_,
       u"Moved to \u201cHome\u201d",
       [&] {
         // Only the space changes here: the tab keeps its id and its place, so the strip still
         // ends in "a b*", which is four characters.
         EXPECT_EQ(home_, SpaceOf(a));
         EXPECT_EQ(a_id, ShellWindow::TabIdOf(a));
         EXPECT_EQ("a b*", Strip(main_).substr(Strip(main_).size() - 4));
       }},
      {"a tab to a browser of its profile keeps its handle",
       [&] { return std::vector<ShellRow>{TabRow(a)}; }, &free_,
       u"Moved to \u201cFree\u201d",
       [&] {
         // The same WebContents answers to the same id, so the page was moved and not loaded
         // again. This has to hold before `a` is used in the next check.
         ASSERT_EQ(a, PageOf(a_id));
         EXPECT_EQ(FreeBrowser()->browser(),
                   tabs::TabInterface::MaybeGetFromContents(a)->GetBrowser());
         EXPECT_EQ(free_start + " a", Strip(FreeBrowser()));
       }},
      {"a tab to another profile opens again there",
       [&] { return std::vector<ShellRow>{TabRow(a)}; }, &theirs_,
       u"Moved to \u201cTheirs\u201d",
       [&] {
         // The page is closed here and another one opened there, so the old id finds nothing. From
         // then on `a` must not be dereferenced.
         EXPECT_FALSE(PageOf(a_id));
         EXPECT_EQ(their_start + " a", Strip(TheirBrowser()));
       }},
      {"a split moves as a pair within the profile",
       [&] {
         Pair(a, b);
         return std::vector<ShellRow>{SplitRow(a, b)};
       },
       &free_, u"Moved to \u201cFree\u201d",
       [&] { EXPECT_EQ(free_start + " [a b]", Strip(FreeBrowser())); }},
      {"a split opens again as two pages in another profile",
       [&] {
         // Strip() writes a split in brackets. The pair arrives as " a b" here, against " [a b]"
         // in the case above, which shows that the split itself is not carried to another profile.
         Pair(a, b);
         return std::vector<ShellRow>{SplitRow(a, b)};
       },
       &theirs_, u"Moved to \u201cTheirs\u201d",
       [&] {
         EXPECT_EQ(their_start + " a b", Strip(TheirBrowser()));
         EXPECT_EQ(std::string::npos, Strip(main_).find('a'));
       }},
      {"a favorite takes its tab along within the profile",
       [&] {
         favorite = FavoriteRow("a", a);
         return std::vector<ShellRow>{favorite};
       },
       &home_, u"Moved to \u201cHome\u201d",
       [&] {
         // The entry keeps its id in the new space, and the tab stays tied to it through that id.
         EXPECT_EQ(home_, SpaceOfNode(favorite.entry_id));
         EXPECT_EQ(home_, SpaceOf(a));
         EXPECT_EQ(favorite.entry_id, EntryOf(a));
       }},
      {"a favorite leaves its tab behind in another profile",
       [&] {
         TheirBrowser();
         favorite = FavoriteRow("a", a);
         return std::vector<ShellRow>{favorite};
       },
       &theirs_, u"Moved to \u201cTheirs\u201d",
       [&] {
         // The entry changes space while the page stays open in Work. The tie between them has to
         // be cut, or the tab would name an entry that lives in another profile's space.
         EXPECT_EQ(theirs_, SpaceOfNode(favorite.entry_id));
         ASSERT_EQ(a, PageOf(a_id));
         EXPECT_EQ(work_, SpaceOf(a));
         EXPECT_EQ("", EntryOf(a));
       }},
      {"a folder with a favorite inside moves it once",
       [&] {
         // The favorite is listed on its own as well as lying inside the listed folder. The toast
         // has no count, so the two rows were taken as one item.
         const ShellRow folder = FolderRow("box");
         favorite = FavoriteRow("a", a, folder.entry_id);
         return std::vector<ShellRow>{folder, favorite};
       },
       &home_, u"Moved to \u201cHome\u201d",
       [&] {
         EXPECT_EQ(home_, SpaceOfNode(favorite.entry_id));
         EXPECT_EQ(home_, SpaceOf(a));
       }},
      {"two rows and the same row twice",
       [&] {
         // Three rows but two different tabs: the toast has to say 2, so the repeated row is not
         // counted again.
         return std::vector<ShellRow>{TabRow(a), TabRow(b), TabRow(a)};
       },
       &home_, u"Moved 2 Items to \u201cHome\u201d",
       [&] {
         EXPECT_EQ(home_, SpaceOf(a));
         EXPECT_EQ(home_, SpaceOf(b));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a = Open("a");
    b = Open("b");
    // The ids are taken before the move, because a page that opens again in another profile is
    // gone afterwards and its pointer can no longer be asked.
    a_id = ShellWindow::TabIdOf(a);
    const int b_id = ShellWindow::TabIdOf(b);
    // The rows are built here, while both pages are open and still in Work.
    window_->MoveRowsToSpace(c.rows(), *c.target);
    RunUntilIdle();
    EXPECT_EQ(c.toast, ToastText());
    c.check();
    // The next case starts again without these pages.
    for (int id : {a_id, b_id}) {
      // Looks the pages up by id and closes each one in whichever browser holds it now. One that
      // was closed by the move finds no page and is skipped.
      if (content::WebContents* page = PageOf(id)) {
        TabStripModel* tabs = tabs::TabInterface::MaybeGetFromContents(page)
                                  ->GetBrowser()
                                  ->tab_strip_model();
        tabs->CloseWebContentsAt(tabs->GetIndexOfWebContents(page),
                                 TabStripModel::CLOSE_NONE);
      }
    }
    for (ShellBrowserWindow* adapter : {FreeBrowser(), TheirBrowser()}) {
      TabStripModel* tabs = adapter->browser()->tab_strip_model();
      // Pages opened again in another profile have new ids, so the loop above misses them. They
      // were added at the end, so tabs are closed from there until the strip's text is no longer
      // than at the start: " a b" adds four characters and takes two closes.
      while (
          Strip(adapter).size() >
          (adapter == FreeBrowser() ? free_start.size() : their_start.size())) {
        tabs->CloseWebContentsAt(tabs->count() - 1, TabStripModel::CLOSE_NONE);
      }
    }
    // Whatever browser a move left active, the next case begins with main_ in front.
    window_->ActivateBrowser(main_, true);
  }
}

// The single-row and counted texts are separate strings in this language too, so both are checked.
// The toast's action is then followed to the space it names.
TEST_F(ShellWindowMovesTest, ToastSpeaksChineseAndGoesToTheSpace) {
  ui_locale_.Use("zh-CN");
  content::WebContents* a = Open("a");
  content::WebContents* b = Open("b");
  window_->MoveRowsToSpace({TabRow(a)}, home_);
  EXPECT_EQ(u"已移到\u300cHome\u300d", ToastText());
  EXPECT_EQ(u"前往", window_->toasts().current().action_text);
  window_->MoveRowsToSpace({TabRow(b), TabRow(Open("c"))}, home_);
  EXPECT_EQ(u"已把 2 项移到\u300cHome\u300d", ToastText());
  // The serial tells the window which toast was answered. The moves alone did not switch the
  // space; the action does.
  window_->OnToastAction(window_->toasts().current().serial);
  EXPECT_EQ(home_, window_->GetActiveSpaceId());

  // "Go" to a space deleted meanwhile does nothing.
  window_->MoveRowsToSpace({TabRow(Open("d", home_))}, work_);
  const int serial = window_->toasts().current().serial;
  // The space goes away between the toast and its action, so the action has to look the space up
  // again when it runs.
  library().RemoveSpace(work_);
  window_->OnToastAction(serial);
  EXPECT_EQ(home_, window_->GetActiveSpaceId());
}

// Covers what a move must refuse: targets that are empty, unknown, private or already the rows'
// own space, then rows that lead to no tab or entry, then a tab in another window.
TEST_F(ShellWindowMovesTest, BadTargetsAndRowsMoveNothing) {
  content::WebContents* a = Open("a");
  content::WebContents* b = Open("b");
  const std::string before = Strip(main_);
  // The row is made while the page is open and the page is closed next, which leaves a row with a
  // stale tab id. The page was opened last, so it is the one at count() - 1.
  ShellRow closed = TabRow(Open("gone"));
  main_->browser()->tab_strip_model()->CloseWebContentsAt(
      main_->browser()->tab_strip_model()->count() - 1,
      TabStripModel::CLOSE_NONE);
  ShellRow unknown = TabRow(a);
  unknown.tab_id = 1000000;
  ShellRow missing_entry;
  missing_entry.kind = kShellRowEntry;
  missing_entry.entry_id = "en_missing";
  const std::string targets[] = {"", "sp_unknown", ShellWindow::kPrivateSpaceId,
                                 work_};
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    window_->MoveRowsToSpace({TabRow(a), TabRow(b)}, target);
    RunUntilIdle();
    EXPECT_EQ(before, Strip(main_));
    EXPECT_EQ(work_, SpaceOf(a));
    // Serial 0 stands for no toast so far in this test. The check works because no move here
    // succeeds before it.
    EXPECT_EQ(0, window_->toasts().current().serial);
  }
  // Rows that name nothing: no toast.
  window_->MoveRowsToSpace({closed, unknown, missing_entry}, home_);
  EXPECT_EQ(0, window_->toasts().current().serial);
  // A tab of another window stays there.
  ShellBrowserWindow* elsewhere = CreateAdapter(nullptr, home_);
  content::WebContents* far = AddTab(elsewhere, RowPage("far"), home_);
  // A return of 0 means that nothing was moved.
  EXPECT_EQ(
      0, window_->MoveTabToSpace(ShellWindow::TabIdOf(far), work_, -1, false));
  EXPECT_EQ(home_, SpaceOf(far));
}

TEST_F(ShellWindowMovesTest, TheLastRealTabLeavesThePlaceholderBehind) {
  ShellBrowserWindow* free_browser = FreeBrowser();
  content::WebContents* box = AddTab(free_browser, RowPage("x"), free_);
  // A box page does not count as a real tab: once f leaves, the browser still gets a placeholder
  // although x stays, giving "P* x~".
  SetTabInBox(box, true);
  content::WebContents* f =
      free_browser->browser()->tab_strip_model()->GetWebContentsAt(0);
  window_->ActivateBrowser(free_browser, true);
  // Within the profile, and to another profile.
  EXPECT_NE(0,
            window_->MoveTabToSpace(ShellWindow::TabIdOf(f), work_, -1, false));
  EXPECT_EQ("P* x~", Strip(free_browser));

  ShellBrowserWindow* their_browser = TheirBrowser();
  const std::string theirs_before = Strip(their_browser);
  content::WebContents* a = Open("a");
  Open("b");
  window_->ActivateBrowser(main_, true);
  TabStripModel* tabs = main_->browser()->tab_strip_model();
  // Closes everything ahead of `a`, so that it stands at index 0 and "b" at index 1, which the
  // close after the loop removes. The count is checked first because index 0 does not exist in an
  // empty strip.
  while (tabs->count() > 0 && tabs->GetWebContentsAt(0) != a) {
    tabs->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
  }
  tabs->CloseWebContentsAt(1, TabStripModel::CLOSE_NONE);
  ASSERT_EQ("a*", Strip(main_));
  EXPECT_NE(
      0, window_->MoveTabToSpace(ShellWindow::TabIdOf(a), theirs_, -1, false));
  // The placeholder takes the place of the last page, so the strip does not run empty when `a` is
  // closed here.
  EXPECT_EQ("P*", Strip(main_));
  EXPECT_EQ(theirs_before + " a", Strip(their_browser));
}

// A page that cannot open in the other profile stays, tied to its
// favorite; only the pages that opened there close here.
TEST_F(ShellWindowMovesTest, PagesThatDoNotReopenStayWithTheirFavorites) {
  const std::string theirs_before = Strip(TheirBrowser());
  content::WebContents* a = Open("a");
  content::WebContents* blank =
      AddTab(main_, GURL(), work_);  // no address to open again
  // One half of the split has an address and the other has none, so a move to another profile can
  // succeed for one page only.
  Pair(a, blank);
  const ShellRow favorite = FavoriteRow("a", blank);
  const int blank_id = ShellWindow::TabIdOf(blank);
  const int moved =
      window_->MoveTabToSpace(ShellWindow::TabIdOf(a), theirs_, -1, false);
  // One page that opened is enough for a result other than 0, even though the other half stayed.
  ASSERT_NE(0, moved);
  EXPECT_EQ(theirs_before + " a", Strip(TheirBrowser()));
  ASSERT_EQ(blank, PageOf(blank_id));
  EXPECT_EQ(favorite.entry_id, EntryOf(blank));
  EXPECT_EQ(std::string::npos, Strip(main_).find('a'));

  // Nothing reopened: nothing closes and nothing counts.
  EXPECT_EQ(0, window_->MoveTabToSpace(blank_id, theirs_, -1, false));
  EXPECT_EQ(blank, PageOf(blank_id));
  window_->MoveRowsToSpace({TabRow(blank)}, theirs_);
  // Still 0 after the successful MoveTabToSpace above: that call shows no toast itself, and
  // MoveRowsToSpace shows one only when something moved.
  EXPECT_EQ(0, window_->toasts().current().serial);
}

TEST_F(ShellWindowMovesTest,
       AMissingBrowserOpensFirstAndALateCompletionMovesNothing) {
  content::WebContents* a = Open("a");
  const int a_id = ShellWindow::TabIdOf(a);
  // The case depends on there being no browser for this space yet, so TheirBrowser() must not be
  // called before this point.
  ASSERT_FALSE(window_->FindBrowserForSpace(theirs_));
  window_->MoveRowsToSpace({TabRow(a)}, theirs_);
  // The profile loads first: nothing has moved yet.
  EXPECT_EQ(a, PageOf(a_id));
  RunUntilIdle();
  ShellBrowserWindow* opened = window_->FindBrowserForSpace(theirs_);
  ASSERT_TRUE(opened);
  // The new browser opens with its placeholder and the page comes after it. Three characters are
  // compared, which leaves out whatever follows the "a".
  EXPECT_EQ("P a", Strip(opened).substr(0, 3));
  EXPECT_FALSE(PageOf(a_id));
  EXPECT_EQ(u"Moved to \u201cTheirs\u201d", ToastText());

  // A completion that comes after the rows' tab closed moves nothing.
  const std::string later =
      library().CreateSpace(u"Later", "Profile 2", "", "");
  content::WebContents* b = Open("b");
  window_->MoveRowsToSpace({TabRow(b)}, later);
  // This is still the serial of the toast from the first move, since the second one is waiting for
  // its profile.
  const int serial = window_->toasts().current().serial;
  TabStripModel* tabs = main_->browser()->tab_strip_model();
  tabs->CloseWebContentsAt(tabs->GetIndexOfWebContents(b),
                           TabStripModel::CLOSE_NONE);
  RunUntilIdle();
  ShellBrowserWindow* later_browser = window_->FindBrowserForSpace(later);
  // The browser opens even though its row is gone by then. Only the move and its toast are left
  // out.
  ASSERT_TRUE(later_browser);
  EXPECT_EQ(std::string::npos, Strip(later_browser).find('b'));
  EXPECT_EQ(serial, window_->toasts().current().serial);
}

// The window is closed while the move still waits for the profile. The completion then runs
// without its window, and it must neither touch that window nor bring up a new one.
TEST_F(ShellWindowMovesTest, ACompletionAfterTheWindowWentMovesNothing) {
  content::WebContents* a = Open("a");
  window_->MoveRowsToSpace({TabRow(a)}, theirs_);
  CloseAllWindows();
  RunUntilIdle();
  EXPECT_TRUE(ShellWindow::GetMainWindows().empty());
}

// Checks the filter that keeps a folder and its contents from being handled twice. The tree in
// Work is top > inner > deep, with "beside" next to top.
TEST_F(ShellWindowMovesTest, NestedRowsAreDroppedOnce) {
  const ShellRow top = FolderRow("top");
  const ShellRow inner = FolderRow("inner", top.entry_id);
  const ShellRow deep = FavoriteRow("deep", nullptr, inner.entry_id);
  const ShellRow beside = FavoriteRow("beside");
  // A tab row has no entry id, so it shows up as "" in the expected lists.
  const ShellRow tab = TabRow(Open("a"));
  // Built by hand because the entry has to be filed in Home, while the other favorites here lie in
  // Work.
  const ShellRow other_space_row = [&] {
    ShellRow row;
    row.kind = kShellRowEntry;
    row.entry_id = library().AddEntry(home_, u"h", RowPage("h"), "", -1);
    return row;
  }();
  struct Case {
    const char* name;
    std::vector<ShellRow> rows;
    std::vector<std::string> kept;
  } cases[] = {
      {"no folders", {deep, beside}, {deep.entry_id, beside.entry_id}},
      {"a folder drops what lies below it at any depth",
       {deep, top, inner, beside, tab},
       {top.entry_id, beside.entry_id, ""}},
      {"an inner folder keeps its parent's order",
       {inner, deep, beside},
       {inner.entry_id, beside.entry_id}},
      {"rows of another space are not inside",
       {top, other_space_row},
       {top.entry_id, other_space_row.entry_id}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> kept;
    // In the second case "deep" comes before "top" and is dropped all the same, so an ancestor
    // counts wherever it stands in the list. The rows that remain keep their order: top, beside,
    // tab.
    for (const ShellRow& row : window_->DropNestedRows(work_, c.rows)) {
      kept.push_back(row.entry_id);
    }
    EXPECT_EQ(c.kept, kept);
  }
}

TEST_F(ShellWindowMovesTest, DroppedRowsFileInOrderAtTheirPlace) {
  const ShellRow folder = FolderRow("box");
  FavoriteRow("one", nullptr, folder.entry_id);
  FavoriteRow("two", nullptr, folder.entry_id);
  content::WebContents* a = Open("a");
  content::WebContents* b = Open("b");
  content::WebContents* c = Open("c");
  const ShellRow loose = FavoriteRow("loose");
  // The folder holds "one two", so place 1 lies between them. The three rows go in there in the
  // order given, the tabs as new entries and "loose" moved out of the top level.
  window_->MoveEntries({TabRow(a), loose, TabRow(b)}, folder.entry_id, 1);
  EXPECT_EQ("one a loose b two", Names(work_, folder.entry_id));
  EXPECT_NE("", EntryOf(a));
  // -1 appends; a tab that is a favorite already is not filed twice.
  window_->MoveEntries({TabRow(c), TabRow(a)}, "", -1);
  // "loose" has left the top level and c is added behind the folder. `a` is skipped, as it already
  // has an entry inside the folder.
  EXPECT_EQ("box c", Names(work_));
  EXPECT_EQ("one a loose b two", Names(work_, folder.entry_id));
  // A folder into its own subtree stays where it is.
  const ShellRow inner = FolderRow("inner", folder.entry_id);
  // Carrying this out would make the folder its own descendant and cut the whole branch off from
  // the space.
  window_->MoveEntries({folder}, inner.entry_id, 0);
  EXPECT_EQ("box c", Names(work_));
  EXPECT_TRUE(library().FindNode(inner.entry_id)->children.empty());
  // Nothing in the private space.
  ShellBrowserWindow* incognito =
      CreateAdapter(window_, ShellWindow::kPrivateSpaceId,
                    profile()->GetPrimaryOTRProfile(true));
  window_->ActivateBrowser(incognito, true);
  // In a normal space this would put "loose" in front and give "loose box c". With the private
  // browser active, Work's list has to stay "box c".
  window_->MoveEntries({TabRow(b), loose}, "", 0);
  EXPECT_EQ("box c", Names(work_));
}

TEST_F(ShellWindowMovesTest, OpenTabsListOneIndexPerRow) {
  TabStripModel* tabs = main_->browser()->tab_strip_model();
  content::WebContents* a = Open("a");
  content::WebContents* b = Open("b");
  content::WebContents* c = Open("c");
  content::WebContents* d = Open("d");
  content::WebContents* e = Open("e");
  content::WebContents* placeholder =
      AddTab(main_, GURL(kShellEmptyTabUrl), work_);
  content::WebContents* g = Open("g");
  Open("h", home_);
  SetTabInBox(Open("x"), true);
  // A tab tied to a favorite is left out of the list, so c gets no index.
  FavoriteRow("c", c);
  Pair(a, b);
  Pair(d, e);
  // Sets only the tab's entry id, without filing an entry. That is enough to take the pair (d, e)
  // off the list, although d has no id itself.
  SetTabEntryId(e, "en_gone");
  Pair(placeholder, g);
  // One row per pair: its first half unless the second carries an entry
  // id, its second half only beside the placeholder. Placeholders, other
  // spaces, box pages and favorites' tabs have no row.
  EXPECT_EQ((std::vector<int>{0, tabs->GetIndexOfWebContents(a),
                              tabs->GetIndexOfWebContents(g)}),
            window_->OpenTabStripIndexes());
}

TEST_F(ShellWindowMovesTest, TabsDropIntoOpenTabsBeforeTheirRow) {
  TabStripModel* tabs = main_->browser()->tab_strip_model();
  content::WebContents* a = Open("a");
  content::WebContents* b = Open("b");
  content::WebContents* c = Open("c");
  content::WebContents* d = Open("d");
  SetTabInBox(Open("x"), true);
  // Walks backwards, because closing a tab shifts the indexes after it and leaves the ones still
  // to be visited unchanged.
  for (int i = tabs->count() - 1; i >= 0; --i) {
    if (IsShellEmptyTab(tabs->GetWebContentsAt(i))) {
      tabs->CloseWebContentsAt(i, TabStripModel::CLOSE_NONE);
    }
  }
  ASSERT_EQ("k a b c d x~*", Strip(main_));
  // The tabs land in the order of the ids, d before c, and not in the order they had in the strip.
  window_->MoveTabs({ShellWindow::TabIdOf(d), ShellWindow::TabIdOf(c)}, 0);
  EXPECT_EQ("d c k a b x~*", Strip(main_));
  // After the last row: after the last listed tab, not at the strip's end.
  window_->MoveTabs({ShellWindow::TabIdOf(d)}, 99);
  EXPECT_EQ("c k a b d x~*", Strip(main_));
  // A split moves whole.
  Pair(a, b);
  // Naming either half moves the pair, and a and b keep their order inside it.
  window_->MoveTabs({ShellWindow::TabIdOf(b)}, 0);
  EXPECT_EQ("[a b] c k d x~*", Strip(main_));
  // A negative place means after the last listed row, just as 99 did above, so the pair lands
  // behind d and before the box page.
  window_->MoveTabs({ShellWindow::TabIdOf(a)}, -7);
  EXPECT_EQ("c k d [a b] x~*", Strip(main_));
  // A tab of another space comes into the shown one; another browser's
  // tab is moved over; a closed tab is skipped.
  // (Opened in the background: a shown tab of another space would take the
  // browser to that space.)
  content::WebContents* h = chrome::AddTabAt(main_->browser(), RowPage("h"), -1,
                                             /*foreground=*/false);
  SetTabSpaceId(h, home_);
  window_->MoveTabs({ShellWindow::TabIdOf(h)}, 0);
  EXPECT_EQ(work_, SpaceOf(h));
  EXPECT_EQ(0, tabs->GetIndexOfWebContents(h));
  ShellBrowserWindow* free_browser = FreeBrowser();
  content::WebContents* f =
      free_browser->browser()->tab_strip_model()->GetWebContentsAt(0);
  ASSERT_EQ("f", NameOf(f));
  // The unknown id is skipped without stopping the move of f. The browser that f leaves gets a
  // placeholder, as the last check shows.
  window_->MoveTabs({ShellWindow::TabIdOf(f), 1000000}, 1);
  EXPECT_EQ(1, tabs->GetIndexOfWebContents(f));
  EXPECT_EQ(std::string::npos, Strip(free_browser).find('f'));
  EXPECT_NE(std::string::npos, Strip(free_browser).find('P'));
}

// Favorites dropped into Open Tabs become plain tabs there (opened when
// they had none) and leave the library; Undo puts them back and ties them
// to those tabs again. A folder among the rows stops the drop.
TEST_F(ShellWindowMovesTest, FavoritesDroppedIntoOpenTabsBecomeTabs) {
  content::WebContents* a = Open("a");
  Open("b");
  content::WebContents* c = Open("c");
  const ShellRow with_tab = FavoriteRow("e", a);
  const ShellRow without_tab = FavoriteRow("f");
  const ShellRow folder = FolderRow("g");

  // The folder comes last in the list, yet the rows before it are not moved either: the list is
  // checked as a whole before anything changes.
  window_->MoveRowsIntoTabs({TabRow(c), with_tab, folder}, 0);
  EXPECT_NE(nullptr, library().FindNode(with_tab.entry_id));
  EXPECT_EQ(with_tab.entry_id, EntryOf(a));

  const int tabs_before = main_->browser()->tab_strip_model()->count();
  window_->MoveRowsIntoTabs({TabRow(c), with_tab, without_tab}, 0);
  EXPECT_EQ(nullptr, library().FindNode(with_tab.entry_id));
  EXPECT_EQ(nullptr, library().FindNode(without_tab.entry_id));
  EXPECT_EQ("", EntryOf(a));
  // Only "f" had no tab, so exactly one page is opened. The favorite "e" reuses `a`, which loses
  // its entry id and stays open.
  ASSERT_EQ(tabs_before + 1, main_->browser()->tab_strip_model()->count());
  // In row order before what was the first Open Tabs row.
  EXPECT_EQ("c* a f k P b", Strip(main_));
  TabStripModel* tabs = main_->browser()->tab_strip_model();
  content::WebContents* opened = nullptr;
  for (int i = 0; i < tabs->count(); ++i) {
    // The drop returns no handle to the page it opened, so the page is found by its address.
    if (tabs->GetWebContentsAt(i)->GetVisibleURL() == GURL("https://f.test/")) {
      opened = tabs->GetWebContentsAt(i);
    }
  }
  ASSERT_TRUE(opened);
  EXPECT_EQ(u"Removed from Favorites", ToastText());

  // Undo files them again (as new favorites) and ties their tabs to them.
  window_->OnToastAction(window_->toasts().current().serial);
  // Undo gives the favorites new ids, so the old ones in the rows are of no use. The way back goes
  // through the entry id each tab carries now.
  const LibraryNode* back = library().FindEntry(EntryOf(a));
  ASSERT_TRUE(back);
  // The address comes from the removed favorite and not from the page its tab shows.
  EXPECT_EQ(GURL("https://e.test/"), back->url);
  back = library().FindEntry(EntryOf(opened));
  ASSERT_TRUE(back);
  EXPECT_EQ(GURL("https://f.test/"), back->url);
  // c was a plain tab before the drop, so Undo must not make it a favorite.
  EXPECT_EQ("", EntryOf(c));
}

}  // namespace
}  // namespace halvex
