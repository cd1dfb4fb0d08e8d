/*
 * Drives the handler through real Mojo pipes, as the page would, and checks the outcome in the
 * library, the tab strip and the clipboard. Calls with a reply wait for it on a TestFuture; calls
 * without one need RunUntilIdle before their effect can be checked. Pushes come back over a second
 * pipe to a page that only counts them, so tests of the count first let earlier pushes arrive and
 * then set it to zero.
 */
#include "halvex/browser/ui/webui/favorites/favorites_page_handler.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "base/test/test_future.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "ui/base/clipboard/clipboard.h"
#include "ui/base/clipboard/scoped_clipboard_writer.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using favorites::mojom::OpenMode;

class CountingPage : public favorites::mojom::Page {
 public:
  void OnChanged() override { ++changes; }
  int changes = 0;
};

// Gives each test two named spaces, a shell window on the first of them, and a tab there that
// plays the favorites page. Spaces made later by SpaceWith are therefore never the page's own,
// which decides how Move and Open treat their nodes.
class FavoritesPageHandlerTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    work_ = library().CreateSpace(u"Work", "Default", "house", "blue");
    home_ = library().CreateSpace(u"Home", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, work_);
    window_ = adapter_->GetShellWindow();
    EnsureShellEmptyTab(adapter_->browser(), false);
    page_contents_ = AddTab(adapter_, GURL("https://page.test/"), work_);
    RunUntilIdle();
    // Comes last because the handler takes an existing tab as its page and finds its window and
    // space through it.
    MakeHandler(page_contents_);
  }
  void TearDown() override {
    // The handler holds plain pointers to the library and the page's tab and ends its observation
    // in its destructor, so it has to go before the base class tears those down.
    handler_.reset();
    ShellWindowTestBase::TearDown();
  }

  void MakeHandler(content::WebContents* contents) {
    // The old handler stops observing first. Both pipe ends are then reset, because a bound
    // receiver or remote cannot be bound a second time.
    handler_.reset();
    page_receiver_.reset();
    remote_.reset();
    handler_ = std::make_unique<FavoritesPageHandler>(
        contents, &library(), page_receiver_.BindNewPipeAndPassRemote(),
        remote_.BindNewPipeAndPassReceiver());
  }

  // A space holding entries titled by `titles` ("F:" makes a folder).
  std::string SpaceWith(const std::vector<std::string>& titles) {
    const std::string space = library().CreateSpace(u"S", "Default", "", "");
    for (const std::string& title : titles) {
      if (title.starts_with("F:")) {
        library().AddFolder(space, base::UTF8ToUTF16(title.substr(2)), "", -1);
      } else {
        library().AddEntry(space, base::UTF8ToUTF16(title),
                           GURL("https://" + title + ".test/"), "", -1);
      }
    }
    return space;
  }
  // Looks only at the top level of the space. An unknown title gives an id that no node has, such
  // as "en_missing_nothing", so tables can name missing nodes by title too.
  std::string IdOf(const std::string& space, const std::string& title) {
    for (const LibraryNode& node : library().GetSpaceNodes(space)) {
      if (node.title == base::UTF8ToUTF16(title)) {
        return node.id;
      }
    }
    return "en_missing_" + title;
  }
  // Joins the top level's titles with commas, as in "a,outer"; what lies inside a folder is not
  // shown.
  static std::string Titles(const std::vector<LibraryNode>& nodes) {
    std::string out;
    for (const LibraryNode& node : nodes) {
      out += (out.empty() ? "" : ",") + base::UTF16ToUTF8(node.title);
    }
    return out;
  }
  bool Move(const std::vector<std::string>& ids,
            const std::string& space,
            const std::string& parent,
            int32_t index) {
    base::test::TestFuture<bool> moved;
    remote_->Move(ids, space, parent, index, moved.GetCallback());
    // Get() runs the message loop until the reply arrives, so the move is finished when this
    // returns.
    return moved.Get();
  }
  favorites::mojom::SnapshotPtr Snapshot() {
    base::test::TestFuture<favorites::mojom::SnapshotPtr> snapshot;
    remote_->GetSnapshot(snapshot.GetCallback());
    // The snapshot pointer can only be moved, hence Take() and not Get().
    return snapshot.Take();
  }
  TabStripModel* tabs() { return adapter_->browser()->tab_strip_model(); }

  std::string work_;
  std::string home_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  content::WebContents* page_contents_ = nullptr;
  CountingPage page_;
  mojo::Receiver<favorites::mojom::Page> page_receiver_{&page_};
  mojo::Remote<favorites::mojom::PageHandler> remote_;
  std::unique_ptr<FavoritesPageHandler> handler_;
};

TEST_F(FavoritesPageHandlerTest, MovePlacesTheNodesTogetherBeforeTheAnchor) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // The index counts only the nodes that stay. For c, c, nothing, a at index 0, the second c and
  // the missing id drop out, b and d stay, and b is the anchor: c, a, b, d. Moving b to index 1
  // puts it back in front of c; the order is unchanged, yet it counts as a move. The negative
  // indexes and kMax find no anchor and append.
  const struct {
    std::vector<std::string> ids;
    int32_t index;
    const char* after;
    bool moved;
  } kCases[] = {
      {{"d", "a"}, 1, "b,d,a,c", true},
      {{"b"}, 1, "a,b,c,d", true},
      {{"b"}, 2, "a,c,b,d", true},
      {{"b"}, -1, "a,c,d,b", true},
      {{"b"}, 0, "b,a,c,d", true},
      {{"b"}, kMax, "a,c,d,b", true},
      {{"b"}, kMin, "a,c,d,b", true},
      {{"c", "c", "nothing", "a"}, 0, "c,a,b,d", true},
      {{"a", "b", "c", "d"}, 0, "a,b,c,d", true},
      {{"nothing"}, 0, "a,b,c,d", false},
      {{}, 0, "a,b,c,d", false},
  };
  for (const auto& c : kCases) {
    // A fresh space for each case, since the case before has reordered its own.
    const std::string space = SpaceWith({"a", "b", "c", "d"});
    std::vector<std::string> ids;
    for (const std::string& title : c.ids) {
      ids.push_back(IdOf(space, title));
    }
    SCOPED_TRACE(Titles(library().GetSpaceNodes(space)) + " index " +
                 std::to_string(c.index));
    // Lets the pushes caused by building the space arrive before the counter is cleared.
    RunUntilIdle();
    page_.changes = 0;
    EXPECT_EQ(c.moved, Move(ids, space, "", c.index));
    EXPECT_EQ(c.after, Titles(library().GetSpaceNodes(space)));
    // The reply and the push travel on different pipes with no order between them, so the push may
    // still be on its way when Move returns.
    RunUntilIdle();
    // The whole call is one library change, pushed once.
    EXPECT_EQ(c.moved ? 1 : 0, page_.changes);
  }
}

TEST_F(FavoritesPageHandlerTest, MoveRefusesCyclesAndCarriesDescendants) {
  const std::string space = SpaceWith({"a", "F:outer"});
  const std::string outer = IdOf(space, "outer");
  // Builds outer holding inner holding deep, next to the entry a.
  const std::string inner = library().AddFolder(space, u"inner", outer, -1);
  const std::string deep =
      library().AddEntry(space, u"deep", GURL("https://deep.test/"), inner, -1);
  const std::string a = IdOf(space, "a");

  // Into itself or below itself: nothing moves, not even the other ids.
  EXPECT_FALSE(Move({a, outer}, space, outer, 0));
  // inner lies inside outer, so outer is among the folders around the target and the call is
  // refused.
  EXPECT_FALSE(Move({outer}, space, inner, -1));
  EXPECT_EQ("a,outer", Titles(library().GetSpaceNodes(space)));
  // A folder with its own descendants: the folder alone moves.
  EXPECT_TRUE(Move({deep, outer, inner}, space, "", 0));
  // deep is named before outer and is still left out, because the descendants of named folders are
  // gathered before any node is picked.
  EXPECT_EQ("outer,a", Titles(library().GetSpaceNodes(space)));
  ASSERT_NE(nullptr, library().FindNode(inner));
  EXPECT_EQ(u"deep", library().FindNode(inner)->children[0].title);
  // Missing targets.
  EXPECT_FALSE(Move({a}, "sp_missing", "", 0));
  // deep is an entry, and an entry cannot be a parent.
  EXPECT_FALSE(Move({a}, space, deep, 0));
  EXPECT_FALSE(Move({a}, space, "fd_missing", 0));
}

TEST_F(FavoritesPageHandlerTest, MoveFromAnotherSpaceTakesTheOpenTabAlong) {
  const std::string target = SpaceWith({"x", "y"});
  const std::string entry =
      library().AddEntry(work_, u"w", GURL("https://w.test/"), "", -1);
  content::WebContents* open = AddTab(adapter_, GURL("https://w.test/"), work_);
  // Binds the tab to the entry, as if it had been opened from there. The page sits in a shell
  // window, so the handler refiles the entry through that window, which is what moves the tab.
  SetTabEntryId(open, entry);
  EXPECT_TRUE(Move({entry}, target, "", 1));
  // Index 1 among x and y makes y the anchor, so w lands between them.
  EXPECT_EQ("x,w,y", Titles(library().GetSpaceNodes(target)));
  // The entry's tab went with it to the target space, still bound.
  EXPECT_TRUE(IsTabInSpace(open, target));
  EXPECT_EQ(entry, GetTabEntryId(open).value_or(""));
}

TEST_F(FavoritesPageHandlerTest, EditsTitlesAndAddresses) {
  const std::string space = SpaceWith({"a", "F:f"});
  const std::string a = IdOf(space, "a");
  const std::string f = IdOf(space, "f");
  // Only white space: the rename is ignored. The next call shows that a real title is trimmed at
  // both ends.
  remote_->Rename(a, "  \t ");
  remote_->Rename(f, "  Folder  ");
  // Rename sends no reply, so the loop has to run before the library is read.
  RunUntilIdle();
  EXPECT_EQ(u"a", library().FindNode(a)->title);
  EXPECT_EQ(u"Folder", library().FindNode(f)->title);

  const struct {
    std::string id;
    const char* title;
    const char* url;
    bool ok;
    const char16_t* title_after;
    const char* url_after;
  } kEdits[] = {
      {a, " ", "example.com/x", true, u"a", "http://example.com/x"},
      {a, " New ", "https://n.test/", true, u"New", "https://n.test/"},
      {a, "Kept?", "", false, u"New", "https://n.test/"},
      {a, "Kept?", "a b c", false, u"New", "https://n.test/"},
      {f, "Folder", "https://f.test/", false, nullptr, nullptr},
      {"en_missing", "x", "https://x.test/", false, nullptr, nullptr},
  };
  for (const auto& e : kEdits) {
    SCOPED_TRACE(e.url);
    base::test::TestFuture<bool> ok;
    remote_->Edit(e.id, e.title, e.url, ok.GetCallback());
    EXPECT_EQ(e.ok, ok.Get());
    // A null title marks the ids that name no entry, the folder and the missing one, for which
    // FindEntry would have nothing to compare.
    if (e.title_after) {
      EXPECT_EQ(e.title_after, library().FindEntry(e.id)->title);
      EXPECT_EQ(e.url_after, library().FindEntry(e.id)->url.spec());
    }
  }

  base::test::TestFuture<std::string> added;
  remote_->AddEntry(space, f, 0, "  untrimmed ", "t.test", added.GetCallback());
  // Take() empties the future, so the same one can serve the next call.
  const std::string added_id = added.Take();
  ASSERT_TRUE(added_id.starts_with("en_"));
  // Adding keeps the title as given, unlike Rename and Edit.
  EXPECT_EQ(u"  untrimmed ", library().FindEntry(added_id)->title);
  remote_->AddEntry(space, "", 0, "x", "", added.GetCallback());
  EXPECT_EQ("", added.Take());
  remote_->AddEntry("sp_missing", "", 0, "x", "x.test", added.GetCallback());
  EXPECT_EQ("", added.Take());
  remote_->AddFolder(space, "", 0, "", added.GetCallback());
  const std::string folder_id = added.Take();
  ASSERT_TRUE(folder_id.starts_with("fd_"));
  EXPECT_EQ(u"", library().FindNode(folder_id)->title);
  // a is an entry, so nothing can be added below it and the id comes back empty.
  remote_->AddFolder(space, a, 0, "x", added.GetCallback());
  EXPECT_EQ("", added.Take());

  // A missing id in the middle does not stop the removals after it. Removing f also takes the
  // entry added inside it, which the last check looks for.
  remote_->Remove({f, "en_missing", folder_id});
  RunUntilIdle();
  EXPECT_EQ("New", Titles(library().GetSpaceNodes(space)));
  EXPECT_EQ(nullptr, library().FindNode(added_id));
}

TEST_F(FavoritesPageHandlerTest, SnapshotListsEverySpaceAndMarksThePagesOwn) {
  // The markup in the title has to come back unchanged, as plain text.
  const std::string entry =
      library().AddEntry(work_, u"<b>W</b>", GURL("https://w.test/"), "", -1);
  const std::string folder = library().AddFolder(home_, u"F", "", -1);
  library().AddEntry(home_, u"In", GURL("https://in.test/"), folder, -1);
  favorites::mojom::SnapshotPtr snapshot = Snapshot();
  EXPECT_TRUE(snapshot->loaded);
  // Compared with the library's own count, since there may be spaces other than the two made in
  // SetUp.
  ASSERT_EQ(library().spaces().size(), snapshot->spaces.size());
  int current = 0;
  for (const auto& space : snapshot->spaces) {
    // A bool adds 0 or 1, so the sum at the end shows that exactly one space is marked.
    current += space->current;
    if (space->id == work_) {
      EXPECT_TRUE(space->current);
      EXPECT_EQ("house", space->icon);
      EXPECT_EQ("blue", space->color);
      ASSERT_EQ(1u, space->nodes.size());
      EXPECT_EQ(entry, space->nodes[0]->id);
      EXPECT_EQ("<b>W</b>", space->nodes[0]->title);
      EXPECT_EQ("https://w.test/", space->nodes[0]->url);
    }
    if (space->id == home_) {
      ASSERT_EQ(1u, space->nodes.size());
      EXPECT_EQ(favorites::mojom::NodeKind::kFolder, space->nodes[0]->kind);
      // A folder has no address, so its record keeps the empty default.
      EXPECT_EQ("", space->nodes[0]->url);
      ASSERT_EQ(1u, space->nodes[0]->children.size());
      EXPECT_EQ("In", space->nodes[0]->children[0]->title);
    }
  }
  EXPECT_EQ(1, current);
}

TEST_F(FavoritesPageHandlerTest, OpenGoesWhereTheModeAndTheSpaceSay) {
  const std::string here =
      library().AddEntry(work_, u"H", GURL("https://here.test/"), "", -1);
  const std::string there =
      library().AddEntry(home_, u"T", GURL("https://there.test/"), "", -1);
  const std::string folder = library().AddFolder(work_, u"F", "", -1);

  // Activate in the page's space: a new tab in front, bound to the entry;
  // again: that tab comes forward, nothing opens.
  const int count = tabs()->count();
  remote_->Open(here, OpenMode::kActivate);
  RunUntilIdle();
  ASSERT_EQ(count + 1, tabs()->count());
  content::WebContents* opened = tabs()->GetActiveWebContents();
  EXPECT_EQ(here, GetTabEntryId(opened).value_or(""));
  // Puts the page's tab in front again; otherwise the opened tab would already be active and the
  // second activation would prove nothing.
  tabs()->ActivateTabAt(tabs()->GetIndexOfWebContents(page_contents_));
  remote_->Open(here, OpenMode::kActivate);
  RunUntilIdle();
  EXPECT_EQ(count + 1, tabs()->count());
  EXPECT_EQ(opened, tabs()->GetActiveWebContents());

  // A new tab not bound to it, and a background tab that is (already
  // open: nothing more).
  remote_->Open(here, OpenMode::kNewTab);
  RunUntilIdle();
  EXPECT_EQ(count + 2, tabs()->count());
  EXPECT_FALSE(GetTabEntryId(tabs()->GetActiveWebContents()));
  remote_->Open(here, OpenMode::kBackgroundTab);
  RunUntilIdle();
  // The tab from the first activation is still bound to the entry, so the count stays at two above
  // the start.
  EXPECT_EQ(count + 2, tabs()->count());

  // Folders and missing ids open nothing.
  remote_->Open(folder, OpenMode::kActivate);
  remote_->Open("en_missing", OpenMode::kNewTab);
  RunUntilIdle();
  EXPECT_EQ(count + 2, tabs()->count());

  // An entry of another space switches the window to that space.
  remote_->Open(there, OpenMode::kActivate);
  RunUntilIdle();
  // The entry's space may be shown by another browser of the same shell window, so the check asks
  // the window for its active one instead of using adapter_.
  ShellBrowserWindow* active = window_->active_browser_window();
  ASSERT_NE(nullptr, active);
  EXPECT_EQ(home_, active->space_id());
  // The visible URL also covers a navigation that is still pending, so the test need not wait for
  // the page to load.
  EXPECT_EQ(GURL("https://there.test/"), active->browser()
                                             ->tab_strip_model()
                                             ->GetActiveWebContents()
                                             ->GetVisibleURL());
}

TEST_F(FavoritesPageHandlerTest, CopyUrlsWritesEntryAddressesOnly) {
  const std::string a =
      library().AddEntry(work_, u"A", GURL("https://a.test/"), "", -1);
  const std::string b =
      library().AddEntry(work_, u"B", GURL("https://b.test/x"), "", -1);
  const std::string folder = library().AddFolder(work_, u"F", "", -1);
  library().AddEntry(work_, u"C", GURL("https://c.test/"), folder, -1);
  // Known text on the clipboard makes it visible whether a later call wrote anything.
  ui::ScopedClipboardWriter(ui::ClipboardBuffer::kCopyPaste)
      .WriteText(u"before");
  auto read = [] {
    std::u16string text;
    ui::Clipboard::GetForCurrentThread()->ReadText(
        ui::ClipboardBuffer::kCopyPaste, nullptr, &text);
    return text;
  };
  remote_->CopyUrls({folder, "en_missing"});
  RunUntilIdle();
  // Neither id names an entry, so the old text stays. The entry inside the folder is not copied on
  // the folder's behalf.
  EXPECT_EQ(u"before", read());
  remote_->CopyUrls({b, folder, a, b});
  RunUntilIdle();
  // The lines follow the order of the call, the folder adds none, and b appears twice because it
  // was named twice.
  EXPECT_EQ(u"https://b.test/x\nhttps://a.test/\nhttps://b.test/x", read());
}

TEST_F(FavoritesPageHandlerTest,
       EveryLibraryChangeIsPushedUntilTheHandlerGoes) {
  // Clears out pushes left from the set-up, so that only the changes below are counted.
  RunUntilIdle();
  page_.changes = 0;
  library().RenameSpace(home_, u"Elsewhere");
  library().AddEntry(home_, u"x", GURL("https://x.test/"), "", -1);
  RunUntilIdle();
  // Two separate changes with no batch around them give two pushes.
  EXPECT_EQ(2, page_.changes);
  // Destroying the handler ends its observation, so the next rename must leave the count at two.
  handler_.reset();
  library().RenameSpace(home_, u"Gone");
  RunUntilIdle();
  EXPECT_EQ(2, page_.changes);
}

}  // namespace
}  // namespace halvex
