/*
 * Drives a ShellWindow's favorites actions and checks what they leave in the library's tree, in
 * the ids tying tabs to favorites, in the toasts and in the calls to the sidebar. The fixture
 * makes two spaces, puts the window in the first and counts the library's announcements. Tests
 * fill a space through short helpers, hand the window rows built by hand, then read the tree back
 * as a line of titles. Many use a table of cases run on one shared window, so state carries over
 * from case to case unless the loop resets it. A single announcement after several edits shows
 * that they were made in one batch.
 */
#include "halvex/browser/window/shell_window_favorites.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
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
#include "halvex/browser/window/shell_toasts.h"
#include "halvex/browser/window/shell_window_layout.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "ui/base/clipboard/clipboard.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// A well-formed id at the top of the 32-bit range that the tests use as the id of no open tab.
constexpr int kMaxTabId = std::numeric_limits<int32_t>::max();

// Joins the segments, so a test compares the whole message however the toast splits it.
std::u16string ToastText(const ShellToast& toast) {
  std::u16string text;
  for (const ShellToastSegment& segment : toast.text) {
    text += segment.text;
  }
  return text;
}

// Counts announcements, not edits: a batch of ten edits raises it by one. Tests either set count
// to 0 just before the action or compare with a value read earlier.
class ChangeCounter : public LibraryModel::Observer {
 public:
  void OnLibraryChanged() override { ++count; }
  int count = 0;
};

// Leaves entry_id unset even when the tab is tied to a favorite, so the window has to find the tie
// from the tab itself.
ShellRow TabRow(content::WebContents* contents) {
  ShellRow row;
  row.kind = 1;
  row.tab_id = ShellWindow::TabIdOf(contents);
  row.url = base::UTF8ToUTF16(contents->GetVisibleURL().spec());
  return row;
}

// Needs no page, so it can name a tab that was closed or never existed.
ShellRow TabRowWithId(int tab_id) {
  ShellRow row;
  row.kind = 1;
  row.tab_id = tab_id;
  return row;
}

// A tab_id of 0 stands for a favorite without an open tab. Neither id is checked, so tests can
// also name entries and tabs that are gone.
ShellRow EntryRow(const std::string& id, int tab_id = 0) {
  ShellRow row;
  row.kind = 0;
  row.entry_id = id;
  row.tab_id = tab_id;
  return row;
}

// The kind alone makes it a folder row; a test may pass the id of an entry to see that the kind is
// respected.
ShellRow FolderRow(const std::string& id) {
  ShellRow row;
  row.kind = 2;
  row.entry_id = id;
  return row;
}

// Keeps the window in space_, while other_ holds what must count as lying in another space. Tests
// that switch the window elsewhere can still read and compare the tree of space_.
class ShellWindowFavoritesTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    space_ = library().CreateSpace(u"Work", "Default", "", "");
    other_ = library().CreateSpace(u"Home", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, space_);
    window_ = adapter_->GetShellWindow();
    // The placeholder keeps the browser open while tests close tabs.
    EnsureShellEmptyTab(adapter_->browser(), false);
    // Start-up tasks finish before the observer is added, so nothing they do to the library is
    // counted as the work of a test.
    RunUntilIdle();
    library().AddObserver(&changes_);
  }

  // The observer leaves before the base class takes down what it set up. The locale is set for the
  // whole process, so a test that ends in Chinese would otherwise pass it on to the next one.
  void TearDown() override {
    library().RemoveObserver(&changes_);
    ui::Clipboard::DestroyClipboardForCurrentThread();
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    ShellWindowTestBase::TearDown();
  }

  TabStripModel* tabs() { return adapter_->browser()->tab_strip_model(); }
  // Names space_ explicitly, so the tab belongs there whatever space the window shows at that
  // moment.
  content::WebContents* Open(const std::string& url) {
    return AddTab(adapter_, GURL(url), space_);
  }
  // Appends to the parent, or to the top level when the parent is empty, and answers the new
  // entry's id. It goes straight to the library, so no toast or reveal of the window is involved,
  // but changes_ does rise.
  std::string Add(const std::u16string& title,
                  const std::string& url,
                  const std::string& parent = "") {
    return library().AddEntry(space_, title, GURL(url), parent, -1);
  }
  std::string Folder(const std::u16string& title,
                     const std::string& parent = "") {
    return library().AddFolder(space_, title, parent, -1);
  }
  // A tab without a tie gives an empty string, which lets tests compare with "" instead of
  // unpacking an optional.
  static std::string EntryOf(content::WebContents* contents) {
    return GetTabEntryId(contents).value_or("");
  }
  // Only the window's current space changes; the favorites of space_ stay in the library.
  void EnterPrivateSpace() {
    adapter_->SetSpaceId(ShellWindow::kPrivateSpaceId);
  }

  // The space's tree by titles: "A B F[C D]".
  std::string Tree(const std::string& space = "") {
    return Describe(library().GetSpaceNodes(space.empty() ? space_ : space));
  }
  // Recurses into folders, so an empty folder shows as "F[]" and a nested one as "F[G[B] A]".
  static std::string Describe(const std::vector<LibraryNode>& nodes) {
    std::string text;
    for (const LibraryNode& node : nodes) {
      // A node without a title adds no text of its own. Placed first it leaves no trace, as the
      // next title then finds text still empty; placed after "B A" it would leave a space at the
      // end.
      if (!text.empty()) {
        text += " ";
      }
      text += base::UTF16ToUTF8(node.title);
      if (node.is_folder()) {
        text += "[" + Describe(node.children) + "]";
      }
    }
    return text;
  }
  // The index counts top-level nodes only and is not checked. The reference reads the library's
  // present nodes, so fetch it again after an edit.
  const LibraryNode& Node(size_t index) {
    return library().GetSpaceNodes(space_)[index];
  }
  int StubCount(const std::string& entry) {
    return static_cast<int>(std::count(stub_log_.entries().begin(),
                                       stub_log_.entries().end(), entry));
  }
  // Matches the start of the logged call, so calls count whatever their arguments, and so does a
  // longer name that begins the same way.
  int StubCallsOf(const std::string& name) {
    return static_cast<int>(std::count_if(
        stub_log_.entries().begin(), stub_log_.entries().end(),
        [&](const std::string& entry) { return entry.starts_with(name); }));
  }
  // The library's batches are all closed: a change is announced at once.
  void ExpectNoBatchOpen() {
    // With a batch still open the announcement would be held back and the count would stay at
    // `before`. The probe goes into other_, so Tree() is not disturbed, but changes_ rises by one:
    // check the count of the action itself first.
    const int before = changes_.count;
    library().AddEntry(other_, u"probe", GURL("https://probe.test/"), "", -1);
    EXPECT_EQ(before + 1, changes_.count);
  }

  ScopedTestingBrowserProcess process_;
  std::string space_;
  std::string other_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  // Registered at the end of SetUp and removed at the start of TearDown, so it hears only what
  // happens during the test body.
  ChangeCounter changes_;
};

// Adding tabs.

TEST_F(ShellWindowFavoritesTest, AddTabAsFavoriteAnswersWhereTheFavoriteWent) {
  // The cases share one growing tree. One and Two make two nodes, the inserts at 0 and 1 make
  // four, so appending with -1 answers 4; -5 and 1000000 also mean the end and answer 5 and 6.
  Add(u"One", "https://one.test/");
  Add(u"Two", "https://two.test/");
  const struct {
    const char* url;
    int index;
    int expected;
  } kCases[] = {
      {"https://a.test/", 0, 0},
      {"https://b.test/", 1, 1},
      // Appending answers the real position: success never reads as -1.
      {"https://c.test/", -1, 4},
      {"https://d.test/", -5, 5},
      {"https://e.test/", 1000000, 6},
      {"about:blank", -1, -1},
      {"about:blank#halvex-empty", -1, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    content::WebContents* page = Open(c.url);
    const size_t count = library().GetSpaceNodes(space_).size();
    const int position = window_->AddTabAsFavorite(ShellWindow::TabIdOf(page),
                                                   "", c.index, u"Named");
    EXPECT_EQ(c.expected, position);
    // A refused page must leave both sides alone: the number of nodes stays the same and the tab
    // gets no tie.
    if (c.expected < 0) {
      EXPECT_EQ(count, library().GetSpaceNodes(space_).size());
      EXPECT_EQ("", EntryOf(page));
      continue;
    }
    const LibraryNode& added = Node(static_cast<size_t>(position));
    EXPECT_EQ(added.id, EntryOf(page));
    EXPECT_EQ(GURL(c.url), added.url);
    EXPECT_EQ(u"Named", added.title);
  }
  // The two pages inserted at 0 and 1 stand before One; the three appended ones follow Two.
  EXPECT_EQ("Named Named One Two Named Named Named", Tree());
}

// Runs one live page through every reason to refuse, so a failure comes from the case's own id,
// parent or place and not from the page.
TEST_F(ShellWindowFavoritesTest, AddTabAsFavoriteRefusesWhatCannotBeAdded) {
  const std::string folder = Folder(u"F");
  content::WebContents* page = Open("https://a.test/");
  const int tab = ShellWindow::TabIdOf(page);
  // Building the table already adds the entry E, so E is part of the tree in every case, including
  // those listed before it.
  const struct {
    const char* name;
    int tab_id;
    std::string parent;
    std::function<void()> before;
  } kCases[] = {
      {"tab id 0", 0, "", nullptr},
      {"negative tab id", -7, "", nullptr},
      {"largest tab id", kMaxTabId, "", nullptr},
      {"folder gone", tab, "fd_gone", nullptr},
      {"an entry as the parent", tab, Add(u"E", "https://e.test/"), nullptr},
      {"private space", tab, "", [this] { EnterPrivateSpace(); }},
      {"no library", tab, "",
       [this] { neighbours_->set_library_available(false); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.before) {
      c.before();
    }
    // Read after `before` has run, so that a change made by preparing the case is not blamed on
    // the action.
    const std::string tree = Tree();
    const int changes = changes_.count;
    EXPECT_EQ(-1, window_->AddTabAsFavorite(c.tab_id, c.parent, -1, u""));
    EXPECT_EQ(tree, Tree());
    EXPECT_EQ(changes, changes_.count);
    EXPECT_EQ("", EntryOf(page));
    // Both settings are put back after every case, changed or not, so the private space does not
    // leak into the case about the library.
    neighbours_->set_library_available(true);
    adapter_->SetSpaceId(space_);
  }
  // Inside a folder it lands at the folder's position asked for.
  EXPECT_EQ(0, window_->AddTabAsFavorite(tab, folder, 3, u""));
  // The folder was empty, so index 3 is taken as its end, which is 0. F was made before E and is
  // therefore Node(0).
  EXPECT_EQ(EntryOf(page), Node(0).children[0].id);
}

// Follows one tab through four states: not a favorite, already one, its favorite deleted, and the
// favorites section collapsed.
TEST_F(ShellWindowFavoritesTest, TheStarAddsOnceAndRevealsTheFavorite) {
  content::WebContents* page = Open("https://a.test/");
  window_->AddTabToFavorites(TabRow(page));
  const std::string first = EntryOf(page);
  ASSERT_NE("", first);
  EXPECT_EQ(first, bridges_.sidebar->revealed_entry());
  EXPECT_EQ(1u, library().GetSpaceNodes(space_).size());

  // Already a favorite: nothing is added, the favorite is revealed again.
  log_.Clear();
  window_->AddTabToFavorites(TabRow(page));
  EXPECT_EQ(1u, library().GetSpaceNodes(space_).size());
  // Comparing the whole list checks two things: the right favorite is revealed, and it is revealed
  // exactly once.
  EXPECT_EQ(std::vector<std::string>{"sidebar.RevealEntry(" + first + ")"},
            log_.Matching("sidebar.RevealEntry"));

  // Its favorite deleted meanwhile, the tab can be added again.
  library().RemoveNode(first);
  // The favorite was removed through the library and not by the window's own action. A tie to an
  // entry that is gone must not count as being a favorite, so a new entry with a new id is made.
  window_->AddTabToFavorites(TabRow(page));
  ASSERT_EQ(1u, library().GetSpaceNodes(space_).size());
  EXPECT_NE(first, EntryOf(page));
  EXPECT_EQ(EntryOf(page), Node(0).id);

  // A revealed favorite is shown even when its section was collapsed.
  library().RemoveNode(EntryOf(page));
  window_->SetFavoritesCollapsed(true);
  // Without this the last check would pass even if revealing a favorite never opened the section.
  ASSERT_TRUE(bridges_.sidebar->library_collapsed());
  window_->AddTabToFavorites(TabRow(page));
  EXPECT_FALSE(bridges_.sidebar->library_collapsed());
}

TEST_F(ShellWindowFavoritesTest, TitlesAreKeptWhole) {
  const std::u16string long_title(100000, u'x');
  // A lone surrogate is not valid UTF-16. A title converted to UTF-8 and back would return with a
  // replacement character, so equality shows that no such conversion loses it.
  const std::u16string lone_surrogate = u"half \xD800 a pair";
  const std::u16string titles[] = {long_title, lone_surrogate};
  for (const std::u16string& title : titles) {
    content::WebContents* page = Open("https://a.test/");
    // Fatal on failure, because the lookup below is dereferenced and a page that was not added has
    // no entry to find.
    ASSERT_GE(
        window_->AddTabAsFavorite(ShellWindow::TabIdOf(page), "", -1, title),
        0);
    EXPECT_EQ(title, library().FindEntry(EntryOf(page))->title);
  }
  // Renaming to them keeps them too, and the library still saves.
  const std::string entry = Add(u"Short", "https://s.test/");
  window_->RenameRow(EntryRow(entry), long_title);
  EXPECT_EQ(long_title, library().FindEntry(entry)->title);
  // Both odd titles are in the library at this point, so saving has to cope with them. The result
  // is read only after the pending tasks have run.
  library().Save();
  RunUntilIdle();
  EXPECT_FALSE(library().save_failed_for_testing());
}

TEST_F(ShellWindowFavoritesTest, AddingRowsIsOneBatchEvenWhenRowsFail) {
  content::WebContents* a = Open("https://a.test/");
  content::WebContents* blank = Open("about:blank");
  content::WebContents* b = Open("https://b.test/");
  const std::string old = Add(u"Old", "https://old.test/");
  // Adding Old above was announced too and must not count.
  changes_.count = 0;
  // The rows that work stand among rows that do not, so a bad row may neither stop the ones after
  // it nor split the batch. Only a and b are added: an entry row, an unknown tab, a blank page and
  // a folder row give nothing.
  window_->AddRowsToFavorites({EntryRow(old), TabRowWithId(kMaxTabId),
                               TabRow(blank), TabRow(a), FolderRow("fd_x"),
                               TabRow(b)});
  EXPECT_EQ(1, changes_.count);
  ExpectNoBatchOpen();
  // Old comes first, then a and b in the order of their rows.
  ASSERT_EQ(3u, library().GetSpaceNodes(space_).size());
  EXPECT_EQ(EntryOf(a), Node(1).id);
  EXPECT_EQ(EntryOf(b), Node(2).id);
  EXPECT_EQ("", EntryOf(blank));
  // The first tab row that became a favorite is revealed.
  EXPECT_EQ(EntryOf(a), bridges_.sidebar->revealed_entry());

  // Nothing to add: no change at all.
  changes_.count = 0;
  window_->AddRowsToFavorites({TabRow(blank), TabRowWithId(0)});
  EXPECT_EQ(0, changes_.count);
  ExpectNoBatchOpen();
}

// Removing favorites.

TEST_F(ShellWindowFavoritesTest, RemovingAFavoriteCanBeUndoneInBothLanguages) {
  for (const char* locale : {"en-US", "zh-CN"}) {
    SCOPED_TRACE(locale);
    test::ScopedUiLocale::UseOnCurrentProcess(locale);
    const bool chinese = std::string(locale) == "zh-CN";
    const std::string folder = Folder(u"F");
    Add(u"A", "https://a.test/", folder);
    const std::string b = Add(u"B", "https://b.test/", folder);
    Add(u"C", "https://c.test/", folder);
    content::WebContents* page = Open("https://b.test/");
    // Opening a page at the favorite's address does not tie it, so the test makes the tie that the
    // removal must clear and the undo must restore.
    SetTabEntryId(page, b);

    window_->RemoveFromFavorites(EntryRow(b, ShellWindow::TabIdOf(page)));
    EXPECT_EQ("F[A C]", Tree());
    EXPECT_EQ("", EntryOf(page));
    const ShellToast& toast = window_->toasts().current();
    EXPECT_EQ(3, toast.icon);
    EXPECT_EQ(chinese ? u"已取消收藏" : u"Removed from Favorites",
              ToastText(toast));
    EXPECT_EQ(chinese ? u"撤销" : u"Undo", toast.action_text);

    stub_log_.Clear();
    changes_.count = 0;
    // The action is addressed by the toast's serial, which ties the undo to this removal.
    window_->OnToastAction(toast.serial);
    EXPECT_EQ(1, changes_.count);
    // Back in its place with a new id, and its tab tied to it again.
    EXPECT_EQ("F[A B C]", Tree());
    // B was child 1 of F, between A and C, so that is where the undo must put it. The id is copied
    // because the folder is removed below.
    const std::string back = Node(0).children[1].id;
    EXPECT_NE(b, back);
    EXPECT_EQ(back, EntryOf(page));

    // Clears the tree for the second language. Otherwise the old F would still be Node(0) and the
    // tree would read "F[A B C] F[A C]" after the next removal.
    library().RemoveNode(folder);
    tabs()->CloseWebContentsAt(tabs()->GetIndexOfWebContents(page),
                               TabStripModel::CLOSE_NONE);
    RunUntilIdle();
  }
}

TEST_F(ShellWindowFavoritesTest, UndoFollowsWhatWentMeanwhile) {
  const std::string folder = Folder(u"F");
  const std::string a = Add(u"A", "https://a.test/", folder);
  Add(u"Top", "https://top.test/");
  content::WebContents* page = Open("https://a.test/");
  SetTabEntryId(page, a);

  // The folder went: the favorite comes back at the end of the top level;
  // its tab went too, so nothing is tied.
  window_->RemoveFromFavorites(EntryRow(a, ShellWindow::TabIdOf(page)));
  library().RemoveNode(folder);
  tabs()->CloseWebContentsAt(tabs()->GetIndexOfWebContents(page),
                             TabStripModel::CLOSE_NONE);
  window_->OnToastAction(window_->toasts().current().serial);
  // A was child 0 of F, yet it lands after Top: a remembered index means something only together
  // with its parent, so without the folder it is not used.
  EXPECT_EQ("Top A", Tree());

  // The space went: nothing comes back anywhere.
  const std::string elsewhere =
      library().AddEntry(other_, u"X", GURL("https://x.test/"), "", -1);
  // The entry lies in other_ while the window shows space_; the row's id is enough to remove it.
  window_->RemoveFromFavorites(EntryRow(elsewhere));
  ASSERT_EQ(nullptr, library().FindNode(elsewhere));
  library().RemoveSpace(other_);
  // Read after the space was removed, since that removal is itself a change. From here on the undo
  // must announce nothing.
  const int changes = changes_.count;
  window_->OnToastAction(window_->toasts().current().serial);
  EXPECT_EQ(changes, changes_.count);
  EXPECT_EQ("Top A", Tree());
}

// The tree is "F[G[B] A] K". B lies two levels down, so clearing ties only for the folder's direct
// children would miss page_b.
TEST_F(ShellWindowFavoritesTest, RemovingAFolderUnlinksTheTabsOfEverythingIn) {
  const std::string folder = Folder(u"F");
  const std::string inner = Folder(u"G", folder);
  const std::string a = Add(u"A", "https://a.test/", folder);
  const std::string b = Add(u"B", "https://b.test/", inner);
  const std::string keep = Add(u"K", "https://k.test/");
  content::WebContents* page_a = Open("https://a.test/");
  content::WebContents* page_b = Open("https://b.test/");
  content::WebContents* page_k = Open("https://k.test/");
  SetTabEntryId(page_a, a);
  SetTabEntryId(page_b, b);
  SetTabEntryId(page_k, keep);
  // A tab of another window's browser keeps its (now dangling) id.
  ShellBrowserWindow* elsewhere = CreateAdapter(nullptr, other_);
  content::WebContents* far = AddTab(elsewhere, GURL("https://a.test/"));
  SetTabEntryId(far, a);

  // Removing favorites closes no tabs, so this number must hold afterwards.
  const int count = tabs()->count();
  window_->RemoveFromFavorites(FolderRow(folder));
  EXPECT_EQ("K", Tree());
  EXPECT_EQ(count, tabs()->count());
  EXPECT_EQ("", EntryOf(page_a));
  EXPECT_EQ("", EntryOf(page_b));
  EXPECT_EQ(keep, EntryOf(page_k));
  // Only the tabs of the window's own browser are untied. Code that reads a tab's entry id
  // therefore has to expect one that no longer exists.
  EXPECT_EQ(a, EntryOf(far));
  // A folder is removed without an undo toast.
  EXPECT_NE(u"Removed from Favorites", ToastText(window_->toasts().current()));
}

TEST_F(ShellWindowFavoritesTest, RemovingRowsIsOneBatchWithoutAToast) {
  const std::string a = Add(u"A", "https://a.test/");
  const std::string folder = Folder(u"F");
  Add(u"B", "https://b.test/", folder);
  const std::string c = Add(u"C", "https://c.test/");
  content::WebContents* page = Open("https://z.test/");
  changes_.count = 0;
  // A new toast would bring another serial, so an unchanged one shows that none was put up.
  const int serial = window_->toasts().current().serial;
  // Row a is named twice and is already gone the second time; the gone id, the empty id and the
  // tab row are passed over. Removing F takes B with it, which leaves C alone.
  window_->RemoveRowsFromFavorites({EntryRow(a), EntryRow("en_gone"),
                                    TabRow(page), FolderRow(folder),
                                    EntryRow(""), EntryRow(a)});
  EXPECT_EQ(1, changes_.count);
  ExpectNoBatchOpen();
  EXPECT_EQ("C", Tree());
  EXPECT_EQ(c, Node(0).id);
  EXPECT_EQ(serial, window_->toasts().current().serial);
  // A tab row among the removed rows does not close its tab.
  EXPECT_NE(TabStripModel::kNoTab, tabs()->GetIndexOfWebContents(page));
}

// In the private space new favorites are refused, but existing ones named by their id can still be
// renamed and removed.
TEST_F(ShellWindowFavoritesTest, RemovalAndRenameStillActInThePrivateSpace) {
  const std::string a = Add(u"A", "https://a.test/");
  const std::string b = Add(u"B", "https://b.test/");
  EnterPrivateSpace();
  window_->RenameRow(EntryRow(a), u"Renamed");
  window_->RemoveFromFavorites(EntryRow(b));
  EXPECT_EQ("Renamed", Tree());
  // RemoveLibraryNode is a second way to remove an entry and must act here just as
  // RemoveFromFavorites does.
  window_->RemoveLibraryNode(EntryRow(a));
  EXPECT_EQ("", Tree());
}

// Nothing is made where favorites may not be made.

TEST_F(ShellWindowFavoritesTest, NothingIsCreatedWithoutAFavoritesSpace) {
  content::WebContents* page = Open("https://a.test/");
  const std::string entry = Add(u"E", "https://e.test/");
  const struct {
    const char* name;
    std::function<void()> run;
  } kOperations[] = {
      {"star", [&] { window_->AddTabToFavorites(TabRow(page)); }},
      {"rows", [&] { window_->AddRowsToFavorites({TabRow(page)}); }},
      {"folder", [&] { window_->AddFolder("", -1); }},
      {"folder with rows",
       [&] {
         window_->NewFolderWithRows({EntryRow(entry), TabRow(page)});
       }},
      {"save tabs", [&] { EXPECT_FALSE(window_->SaveOpenTabsToFolder()); }},
      {"dropped address",
       [&] { window_->AddDroppedUrl(u"x.test", u"", true, "", -1); }},
  };
  const struct {
    const char* name;
    std::function<void()> enter;
    std::function<void()> leave;
  } kPlaces[] = {
      {"private space", [&] { EnterPrivateSpace(); },
       [&] { adapter_->SetSpaceId(space_); }},
      {"library not available",
       [&] { neighbours_->set_library_available(false); },
       [&] { neighbours_->set_library_available(true); }},
  };
  // Runs all six operations in both places, twelve runs in all, entering and leaving the place
  // around each one.
  for (const auto& place : kPlaces) {
    for (const auto& operation : kOperations) {
      SCOPED_TRACE(std::string(place.name) + ": " + operation.name);
      const std::string tree = Tree();
      place.enter();
      operation.run();
      // The place is left before anything is compared, so both trees are read under the same
      // conditions.
      place.leave();
      EXPECT_EQ(tree, Tree());
      EXPECT_EQ("", EntryOf(page));
      // Making a folder around rows also moves them; when the folder cannot be made, no move may
      // be asked for.
      EXPECT_EQ(0, StubCallsOf("MoveEntries"));
    }
  }
  EXPECT_EQ(space_, window_->FavoriteTargetSpaceId());
  EnterPrivateSpace();
  // An empty id is how the window says that there is no space to save favorites into.
  EXPECT_EQ("", window_->FavoriteTargetSpaceId());
}

// Crosses four operations with eight rows whose entry, tab or both are missing. Nothing may
// change: not the library, the strip, the active tab or the page's address.
TEST_F(ShellWindowFavoritesTest, RowsNamingGoneThingsChangeNothing) {
  const std::string entry = Add(u"E", "https://e.test/");
  content::WebContents* page = Open("https://a.test/");
  const int gone_tab = ShellWindow::TabIdOf(Open("https://gone.test/"));
  // New tabs go to the end of the strip, so the last one is the tab whose id was just kept.
  tabs()->CloseWebContentsAt(tabs()->count() - 1, TabStripModel::CLOSE_NONE);
  RunUntilIdle();
  const std::vector<ShellRow> kRows = {
      EntryRow("en_gone", ShellWindow::TabIdOf(page)),
      EntryRow(entry, gone_tab),
      EntryRow(entry, 0),
      EntryRow(entry, -5),
      EntryRow(entry, kMaxTabId),
      EntryRow(""),
      TabRowWithId(gone_tab),
      FolderRow("fd_gone"),
  };
  const struct {
    const char* name;
    std::function<void(const ShellRow&)> run;
  } kOperations[] = {
      {"return", [&](const ShellRow& r) { window_->ReturnToEntry(r); }},
      {"update", [&](const ShellRow& r) { window_->UpdateEntryFromTab(r); }},
      {"edit",
       [&](const ShellRow& r) {
         // An entry can be edited without its tab, so the four rows that name the live entry would
         // rightly change it. They are left out here and for renaming, which leaves 24 of the 32
         // combinations.
         if (r.entry_id != entry) {
           window_->EditEntry(r, u"T", u"https://new.test/");
         }
       }},
      {"rename",
       [&](const ShellRow& r) {
         if (r.entry_id != entry) {
           window_->RenameRow(r, u"T");
         }
       }},
  };
  for (const auto& operation : kOperations) {
    for (const ShellRow& row : kRows) {
      SCOPED_TRACE(std::string(operation.name) + " " + row.entry_id + " " +
                   std::to_string(row.tab_id));
      const int changes = changes_.count;
      const int count = tabs()->count();
      const int active = tabs()->active_index();
      operation.run(row);
      EXPECT_EQ(changes, changes_.count);
      EXPECT_EQ(count, tabs()->count());
      EXPECT_EQ(active, tabs()->active_index());
      EXPECT_EQ(GURL("https://a.test/"), page->GetVisibleURL());
      EXPECT_EQ(GURL("https://e.test/"), library().FindEntry(entry)->url);
    }
  }
}

// A favorite and its tab.

TEST_F(ShellWindowFavoritesTest, ReturnAndUpdateMoveAddressesBetweenThem) {
  const std::string entry = Add(u"Docs", "https://docs.test/");
  content::WebContents* page = Open("https://docs.test/elsewhere");
  SetTabEntryId(page, entry);
  // With another tab opened after it, returning to the favorite has to pick out the right tab and
  // bring it to the front.
  Open("https://front.test/");
  const ShellRow row = EntryRow(entry, ShellWindow::TabIdOf(page));

  window_->ReturnToEntry(row);
  EXPECT_EQ(page, tabs()->GetActiveWebContents());
  EXPECT_EQ(GURL("https://docs.test/"), page->GetVisibleURL());
  EXPECT_EQ(ui::PAGE_TRANSITION_AUTO_BOOKMARK,
            page->GetController().GetLastCommittedEntry()->GetTransitionType());
  // One entry for the page it strayed to and one for the favorite's address: the return is a
  // normal navigation in the same tab, so the user can still go back.
  EXPECT_EQ(2, page->GetController().GetEntryCount());

  page->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(
          GURL("https://docs.test/v2")));
  window_->UpdateEntryFromTab(row);
  EXPECT_EQ(GURL("https://docs.test/v2"), library().FindEntry(entry)->url);
  // Only the address is taken from the tab; the title the favorite had is kept.
  EXPECT_EQ(u"Docs", library().FindEntry(entry)->title);

  // A blank page is never stored in the favorite.
  page->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(GURL("about:blank")));
  window_->UpdateEntryFromTab(row);
  EXPECT_EQ(GURL("https://docs.test/v2"), library().FindEntry(entry)->url);
}

// Folders.

TEST_F(ShellWindowFavoritesTest, ANewFolderIsShownWithItsNameBeingEdited) {
  for (const char* locale : {"en-US", "zh-CN"}) {
    SCOPED_TRACE(locale);
    test::ScopedUiLocale::UseOnCurrentProcess(locale);
    // Starts collapsed, because the name of a new folder can be edited only where its row is
    // shown; AddFolder has to open the section itself.
    window_->SetFavoritesCollapsed(true);
    log_.Clear();
    window_->AddFolder("", -1);
    const LibraryNode& folder = library().GetSpaceNodes(space_).back();
    EXPECT_EQ(std::string(locale) == "zh-CN" ? u"新建文件夹" : u"New Folder",
              folder.title);
    EXPECT_FALSE(window_->library_collapsed());
    // The rows exist before the sidebar is asked to edit the name.
    const std::vector<std::string> calls = log_.entries();
    ASSERT_FALSE(log_.Matching("sidebar.SetEntryRows").empty());
    // It must also be the last call of all, so no later call to the sidebar follows the start of
    // the edit.
    EXPECT_EQ("sidebar.BeginRenameEntry(" + folder.id + ")", calls.back());
    library().RemoveNode(folder.id);
  }
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");
  // Inside a folder at an index; into a folder that is gone, nothing.
  const std::string outer = Folder(u"F");
  Add(u"A", "https://a.test/", outer);
  // F starts with A alone. Index 0 puts a folder before A, then -5 and 1000000 both mean the end,
  // which gives folder, A, folder, folder.
  window_->AddFolder(outer, 0);
  window_->AddFolder(outer, -5);
  window_->AddFolder(outer, 1000000);
  log_.Clear();
  window_->AddFolder("fd_gone", 0);
  EXPECT_EQ("F[New Folder[] A New Folder[] New Folder[]]", Tree());
  EXPECT_TRUE(log_.Matching("sidebar.BeginRenameEntry").empty());
}

// The new folder goes where the first row that names a favorite of this space stood, in the same
// parent, and the rows move into it in the order given.
TEST_F(ShellWindowFavoritesTest, AFolderAroundRowsTakesTheFirstFavoritesPlace) {
  struct Nodes {
    std::string outer, inner, a, b, far;
  };
  // Every case starts from F[I] A B here and X in the other space.
  auto reset = [&] {
    // other_ is emptied as well, because X may have been moved out of it and ExpectNoBatchOpen
    // leaves its probe there.
    for (const std::string& space : {space_, other_}) {
      while (!library().GetSpaceNodes(space).empty()) {
        library().RemoveNode(library().GetSpaceNodes(space).front().id);
      }
    }
    Nodes nodes;
    nodes.outer = Folder(u"F");
    nodes.inner = Add(u"I", "https://i.test/", nodes.outer);
    nodes.a = Add(u"A", "https://a.test/");
    nodes.b = Add(u"B", "https://b.test/");
    nodes.far =
        library().AddEntry(other_, u"X", GURL("https://x.test/"), "", -1);
    return nodes;
  };
  content::WebContents* page = Open("https://p.test/");
  const struct {
    const char* name;
    std::function<std::vector<ShellRow>(const Nodes&)> rows;
    // The tree once the rows moved into the new folder (the page's
    // favorite has no title, so it does not show).
    std::string tree;
    bool page_in_folder;
  } kCases[] = {
      {"second favorite",
       [&](const Nodes& n) {
         // The page has no place in the tree, so B, the first favorite named, decides. The folder
         // is made at B's place, and moving B and A into it leaves "F[I]" followed by the folder.
         // B stays before A because the rows say so.
         return std::vector<ShellRow>{TabRow(page), EntryRow(n.b),
                                      EntryRow(n.a)};
       },
       "F[I] New Folder[B A]", true},
      {"inside a folder",
       [&](const Nodes& n) {
         return std::vector<ShellRow>{EntryRow("en_gone"), EntryRow(n.inner)};
       },
       "F[New Folder[I]] A B", false},
      {"only tabs and favorites of another space",
       [&](const Nodes& n) {
         // X has a place only in the other space, so it cannot decide where the folder goes. The
         // folder is appended to this space, and X still moves over into it.
         return std::vector<ShellRow>{TabRow(page), EntryRow(n.far)};
       },
       "F[I] A B New Folder[X]", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // An earlier case tied the page to a favorite that reset() removes; every case has to start
    // with an untied tab.
    ClearTabEntryId(page);
    const Nodes nodes = reset();
    // reset() removes and adds many nodes, all of them announced, so the count starts over after
    // it.
    changes_.count = 0;
    window_->NewFolderWithRows(c.rows(nodes));
    EXPECT_EQ(c.tree, Tree());
    EXPECT_EQ(1, changes_.count);
    ExpectNoBatchOpen();
    // The rows moved into the folder, which is then named by the user.
    const std::string folder = bridges_.sidebar->renaming_entry();
    ASSERT_NE(nullptr, library().FindNode(folder));
    std::vector<const LibraryNode*> path;
    const std::optional<std::string> linked = GetTabEntryId(page);
    // The path holds the folders above the node with the nearest last, so path.back() is its
    // direct parent. An empty path means the top level and has to be ruled out before back() is
    // called.
    const bool in_folder =
        linked &&
        FindNodePath(library().GetSpaceNodes(space_), *linked, path) &&
        !path.empty() && path.back()->id == folder;
    EXPECT_EQ(c.page_in_folder, in_folder);
  }
  reset();
  stub_log_.Clear();
  // No rows means no folder: neither the tree nor the log of calls may show anything.
  window_->NewFolderWithRows({});
  EXPECT_EQ("F[I] A B", Tree());
  EXPECT_TRUE(stub_log_.entries().empty());
}

// Opens one tab for each reason to be passed over, mixed with pages that can be saved, so the
// order of the saved ones is tested too.
TEST_F(ShellWindowFavoritesTest, SavingTabsSkipsWhatCannotBeAFavorite) {
  const std::string kept = Add(u"Kept", "https://kept.test/");
  const std::string deleted = Add(u"Deleted", "https://deleted.test/");
  content::WebContents* a = Open("https://a.test/");
  Open("about:blank");
  content::WebContents* linked = Open("https://kept.test/");
  SetTabEntryId(linked, kept);
  content::WebContents* relinked = Open("https://deleted.test/");
  SetTabEntryId(relinked, deleted);
  // The tab's favorite is gone, so the tab counts as not saved and gets a new one, unlike the tab
  // tied to Kept.
  library().RemoveNode(deleted);
  SetTabInBox(Open("https://box.test/"), true);
  content::WebContents* other_space =
      AddTab(adapter_, GURL("https://o.test/"), other_);
  content::WebContents* b = Open("https://b.test/");

  changes_.count = 0;
  ASSERT_TRUE(window_->SaveOpenTabsToFolder());
  EXPECT_EQ(1, changes_.count);
  ExpectNoBatchOpen();
  // The new folder comes first and holds the pages in strip order.
  const LibraryNode& folder = Node(0);
  ASSERT_TRUE(folder.is_folder());
  // Saved are a, the tab whose favorite was deleted, and b. Passed over are the blank page, the
  // tab already tied to Kept, the one in the box and the one of the other space.
  ASSERT_EQ(3u, folder.children.size());
  EXPECT_EQ(GURL("https://a.test/"), folder.children[0].url);
  EXPECT_EQ(GURL("https://deleted.test/"), folder.children[1].url);
  EXPECT_EQ(GURL("https://b.test/"), folder.children[2].url);
  EXPECT_EQ(folder.children[0].id, EntryOf(a));
  EXPECT_EQ(folder.children[1].id, EntryOf(relinked));
  EXPECT_EQ(folder.children[2].id, EntryOf(b));
  EXPECT_EQ(kept, EntryOf(linked));
  EXPECT_EQ("", EntryOf(other_space));
  EXPECT_EQ(folder.id, bridges_.sidebar->renaming_entry());

  // Every tab is a favorite now: nothing left to save.
  changes_.count = 0;
  // The three saved tabs are tied now and the rest are still passed over, so the answer is false
  // and no empty folder is made.
  EXPECT_FALSE(window_->SaveOpenTabsToFolder());
  EXPECT_EQ(0, changes_.count);
}

TEST_F(ShellWindowFavoritesTest, SavedTabsFolderIsNamedByTheLocalDay) {
  const struct {
    int month;
    int day;
    const char16_t* english;
    const char16_t* chinese;
  } kCases[] = {
      {3, 7, u"Pages from Mar 7", u"3月7日的网页"},
      {1, 1, u"Pages from Jan 1", u"1月1日的网页"},
      {10, 10, u"Pages from Oct 10", u"10月10日的网页"},
      {12, 31, u"Pages from Dec 31", u"12月31日的网页"},
  };
  for (const auto& c : kCases) {
    base::Time::Exploded exploded = {};
    exploded.year = 2026;
    exploded.month = c.month;
    exploded.day_of_month = c.day;
    // One minute before local midnight: in time zones behind UTC it is already the next day in
    // UTC, so a name built from UTC would show the wrong day, and for the last case the wrong
    // month too.
    exploded.hour = 23;
    exploded.minute = 59;
    base::Time time;
    ASSERT_TRUE(base::Time::FromLocalExploded(exploded, &time));
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    EXPECT_EQ(c.english, SavedTabsFolderName(time));
    test::ScopedUiLocale::UseOnCurrentProcess("zh-CN");
    EXPECT_EQ(c.chinese, SavedTabsFolderName(time));
  }
  // The window names its folder by the test clock's day.
  base::Time::Exploded march_7 = {};
  march_7.year = 2027;
  march_7.month = 3;
  march_7.day_of_month = 7;
  march_7.hour = 12;
  base::Time noon;
  ASSERT_TRUE(base::Time::FromLocalExploded(march_7, &noon));
  // The test clock can only be moved forward, so the target has to lie ahead of its present time.
  ASSERT_GT(noon, base::Time::Now());
  task_environment().AdvanceClock(noon - base::Time::Now());
  Open("https://a.test/");
  ASSERT_TRUE(window_->SaveOpenTabsToFolder());
  // The title is Chinese because the last pass of the loop left zh-CN in use for the whole
  // process.
  EXPECT_EQ(u"3月7日的网页", Node(0).title);
}

TEST_F(ShellWindowFavoritesTest, CollapsingIsKeptPerSpaceForEveryWindow) {
  // The layout state is shared beyond this window, so anything already kept there is cleared
  // first.
  GetShellWindowLayoutState().spaces.clear();
  ShellBrowserWindow* second = CreateAdapter(nullptr, space_);
  ShellWindow* other_window = second->GetShellWindow();
  RunUntilIdle();
  window_->SetFavoritesCollapsed(true);
  EXPECT_TRUE(GetShellWindowLayoutState().spaces.at(space_));
  EXPECT_TRUE(window_->library_collapsed());
  // The other window was never told directly; it shows the same space and has to follow the shared
  // state.
  EXPECT_TRUE(other_window->library_collapsed());

  // The private space keeps it in the window alone.
  EnterPrivateSpace();
  // The opposite of the value kept for space_, so a write that reached the shared state would show
  // up in the checks below.
  window_->SetFavoritesCollapsed(false);
  EXPECT_FALSE(window_->library_collapsed());
  EXPECT_TRUE(GetShellWindowLayoutState().spaces.at(space_));
  EXPECT_TRUE(other_window->library_collapsed());
}

// Names and addresses.

TEST_F(ShellWindowFavoritesTest, RenamingAndEditingKeepTheOldTitleWhenEmpty) {
  const std::string entry = Add(u"Old", "https://old.test/");
  const std::string folder = Folder(u"F");
  window_->RenameRow(EntryRow(entry), u"");
  window_->RenameRow(FolderRow(folder), u"Papers");
  EXPECT_EQ("Old Papers[]", Tree());
  // Title and address are handled apart: the empty title keeps Old while the new address is still
  // taken.
  window_->EditEntry(EntryRow(entry), u"", u"new.test/page");
  EXPECT_EQ(u"Old", library().FindEntry(entry)->title);
  EXPECT_EQ(GURL("http://new.test/page"), library().FindEntry(entry)->url);
  // A folder has no address to edit.
  window_->EditEntry(FolderRow(folder), u"X", u"https://x.test/");
  // The title X was not taken either, so the whole edit is refused for a folder.
  EXPECT_EQ("Old Papers[]", Tree());
}

// A refused text must leave the old address in place rather than store an invalid one.
TEST_F(ShellWindowFavoritesTest, EditedAddressesAreFixedUpOrRefused) {
  const std::string entry = Add(u"E", "https://start.test/");
  std::u16string huge = u"https://big.test/";
  // The filler alone is 2 * 1024 * 1024 characters, so with the 17 in front the text is longer
  // than a URL may be.
  huge.append(2 * 1024 * 1024, u'a');
  // The port case matters because the text before a colon could also be read as a scheme; it has
  // to be taken as a host with a port.
  const struct {
    const char* name;
    std::u16string text;
    const char* expected;  // empty: unchanged
  } kCases[] = {
      {"bare host", u"example.com", "http://example.com/"},
      {"trimmed", u"  \n https://x.test/a \t", "https://x.test/a"},
      {"explicit scheme", u"ftp://files.test/f", "ftp://files.test/f"},
      {"port", u"localhost:8080", "http://localhost:8080/"},
      {"internal page", u"halvex://settings/", "halvex://settings/"},
      {"IDN", u"b\u00fccher.example", "http://xn--bcher-kva.example/"},
      {"empty", u"", ""},
      {"whitespace", u" \t\n ", ""},
      {"no address", u"not an address", ""},
      {"2 MB", huge, ""},
      {"lone surrogate in the host", u"ab\xD800.test", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the same known address, so a refused text can be told from one that
    // was accepted.
    window_->EditEntry(EntryRow(entry), u"E", u"https://start.test/");
    window_->EditEntry(EntryRow(entry), u"E", c.text);
    // The first character decides: an empty expectation means the text is refused and the address
    // set just before must still be there.
    EXPECT_EQ(*c.expected ? GURL(c.expected) : GURL("https://start.test/"),
              library().FindEntry(entry)->url);
    EXPECT_EQ(u"E", library().FindEntry(entry)->title);
  }
}

// A `how` of 0 opens in the background and ties the new tab to the favorite; 1 opens in front
// without a tie; the 7 tried here does nothing.
TEST_F(ShellWindowFavoritesTest, OpenEntryOpensAsAskedOnlyWhenItMust) {
  const std::string entry = Add(u"E", "https://e.test/");
  content::WebContents* front = Open("https://front.test/");
  const struct {
    const char* name;
    ShellRow row;
    int how;
    int added;
    bool linked;
    bool becomes_active;
  } kCases[] = {
      {"background", EntryRow(entry), 0, 1, true, false},
      {"foreground", EntryRow(entry), 1, 1, false, true},
      {"unknown way", EntryRow(entry), 7, 0, false, false},
      {"gone entry", EntryRow("en_gone"), 1, 0, false, false},
      {"folder row", FolderRow(entry), 1, 0, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The foreground case leaves its own tab active, so the same front tab is chosen again before
    // each case.
    tabs()->ActivateTabAt(tabs()->GetIndexOfWebContents(front));
    const int count = tabs()->count();
    window_->OpenEntry(c.row, c.how);
    ASSERT_EQ(count + c.added, tabs()->count());
    if (!c.added) {
      continue;
    }
    // The new tab is appended, so its index equals the number of tabs there were before.
    content::WebContents* opened = tabs()->GetWebContentsAt(count);
    EXPECT_EQ(GURL("https://e.test/"), opened->GetVisibleURL());
    EXPECT_EQ(c.linked ? entry : "", EntryOf(opened));
    EXPECT_EQ(c.becomes_active ? opened : front,
              tabs()->GetActiveWebContents());
    EXPECT_TRUE(IsTabInSpace(opened, space_));
  }
  // In the background with its tab open: nothing, not even a switch.
  content::WebContents* tied = tabs()->GetWebContentsAt(tabs()->count() - 2);
  // The last two tabs are the background one and then the foreground one, as the other cases added
  // none. The tied tab is therefore the last but one.
  ASSERT_EQ(entry, EntryOf(tied));
  const int count = tabs()->count();
  const int active = tabs()->active_index();
  window_->OpenEntry(EntryRow(entry, ShellWindow::TabIdOf(tied)), 0);
  EXPECT_EQ(count, tabs()->count());
  EXPECT_EQ(active, tabs()->active_index());
}

TEST_F(ShellWindowFavoritesTest, CopiedAddressesAreOnePerLine) {
  ShellRow entry = EntryRow("en_1");
  entry.url = u"https://a.test/";
  ShellRow folder = FolderRow("fd_1");
  folder.url = u"https://folder.test/";
  ShellRow tab = TabRowWithId(3);
  tab.url = u"https://b.test/";
  ShellRow empty = EntryRow("en_2");
  // The folder has an address and is still left out because of its kind. The entry without an
  // address leaves no blank line, and no line break follows the last address.
  window_->CopyRowUrls({entry, folder, empty, tab});
  std::u16string text;
  ui::Clipboard::GetForCurrentThread()->ReadText(
      ui::ClipboardBuffer::kCopyPaste, nullptr, &text);
  EXPECT_EQ(u"https://a.test/\nhttps://b.test/", text);
  // Rows without addresses leave the clipboard alone.
  window_->CopyRowUrls({folder, empty});
  ui::Clipboard::GetForCurrentThread()->ReadText(
      ui::ClipboardBuffer::kCopyPaste, nullptr, &text);
  EXPECT_EQ(u"https://a.test/\nhttps://b.test/", text);
}

TEST_F(ShellWindowFavoritesTest, DroppedAddressesBecomeFavoritesOrTabs) {
  const std::string folder = Folder(u"F");
  Add(u"A", "https://a.test/", folder);
  window_->AddDroppedUrl(u"  drop.test/x  ", u"", true, folder, 0);
  window_->AddDroppedUrl(u"https://named.test/", u"Named", true, "", -1);
  window_->AddDroppedUrl(u"not an address", u"Bad", true, "", -1);
  window_->AddDroppedUrl(u"https://x.test/", u"Gone", true, "fd_gone", -1);
  // Without a title the favorite is named by its address without the scheme, with the spaces
  // around it trimmed. The text that is no address and the drop into a missing folder both add
  // nothing.
  EXPECT_EQ("F[drop.test/x A] Named", Tree());
  EXPECT_EQ(GURL("http://drop.test/x"), Node(0).children[0].url);

  // Into Open Tabs: a new tab opened as a link, then moved to the drop.
  content::WebContents* first = Open("https://first.test/");
  const int count = tabs()->count();
  // With the fourth argument false the drop goes to Open Tabs, and the index counts the rows of
  // that list and not positions in the tab strip.
  window_->AddDroppedUrl(u"tab.test", u"", false, "", 0);
  ASSERT_EQ(count + 1, tabs()->count());
  content::WebContents* opened = tabs()->GetActiveWebContents();
  EXPECT_EQ(GURL("http://tab.test/"), opened->GetVisibleURL());
  EXPECT_EQ(
      ui::PAGE_TRANSITION_LINK,
      opened->GetController().GetLastCommittedEntry()->GetTransitionType());
  // The first Open Tabs row now, before the tab that was first.
  const std::vector<int> rows = window_->OpenTabStripIndexes();
  // Only the two pages have rows; the placeholder tab from SetUp is in the strip but is not
  // listed.
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ(opened, tabs()->GetWebContentsAt(rows[0]));
  EXPECT_EQ(first, tabs()->GetWebContentsAt(rows[1]));
  // An empty address opens no tab, even though the position asked for would be fine.
  window_->AddDroppedUrl(u"", u"", false, "", 2);
  EXPECT_EQ(count + 1, tabs()->count());
}

}  // namespace
}  // namespace halvex
