/*
 * Serves the favorites page over Mojo: it reads the library's tree into snapshots, turns the
 * page's edits into library calls and opens entries through the page's shell window. Nodes are
 * named by id and looked up anew in each call, because pointers into the library's lists last only
 * until it changes. The window and the space are also found afresh, starting from the page's web
 * contents. The handler observes the library for its whole life, so edits made here come back as
 * pushes just like changes made elsewhere.
 */
#include "halvex/browser/ui/webui/favorites/favorites_page_handler.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/url_formatter/url_fixer.h"
#include "content/public/browser/page_navigator.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_delegate.h"
#include "halvex/browser/core/shell_row.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/scoped_library_batch.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window.h"
#include "ui/base/clipboard/scoped_clipboard_writer.h"
#include "ui/base/page_transition_types.h"
#include "ui/base/window_open_disposition.h"

namespace halvex {

namespace {

using favorites::mojom::OpenMode;

// Copies a node and its whole subtree by recursion, so the record holds nothing that points into
// the library. The url field is left at its default for folders and for entries whose address is
// not valid, since GURL::spec() is meant to be read from a valid URL.
favorites::mojom::NodePtr MakeNodeRecord(const LibraryNode& node) {
  auto record = favorites::mojom::Node::New();
  record->id = node.id;
  record->kind = node.is_folder() ? favorites::mojom::NodeKind::kFolder
                                  : favorites::mojom::NodeKind::kEntry;
  record->title = base::UTF16ToUTF8(node.title);
  if (!node.is_folder() && node.url.is_valid()) {
    record->url = node.url.spec();
  }
  record->children.reserve(node.children.size());
  for (const LibraryNode& child : node.children) {
    record->children.push_back(MakeNodeRecord(child));
  }
  return record;
}

// The title without ASCII white space at either end, as UTF-16.
std::u16string TrimmedTitle(const std::string& title) {
  return base::UTF8ToUTF16(
      base::TrimWhitespaceASCII(title, base::TrimPositions::TRIM_ALL));
}

// Adds the id of every node below `nodes`, at any depth.
void CollectDescendantIds(const std::vector<LibraryNode>& nodes,
                          std::unordered_set<std::string_view>& ids) {
  for (const LibraryNode& node : nodes) {
    ids.insert(node.id);
    CollectDescendantIds(node.children, ids);
  }
}

// Adds the ids of the folders that hold the node `id` below `nodes`;
// true when the node was found.
bool CollectAncestorIds(const std::vector<LibraryNode>& nodes,
                        std::string_view id,
                        std::unordered_set<std::string_view>& ids) {
  for (const LibraryNode& node : nodes) {
    if (node.id == id) {
      return true;
    }
    if (CollectAncestorIds(node.children, id, ids)) {
      // Ids are added while the recursion unwinds, so only folders on the path to the node get in;
      // branches searched in vain leave nothing behind. With outer holding inner holding deep, a
      // search for deep adds inner, then outer. The node's own id is not added.
      ids.insert(node.id);
      return true;
    }
  }
  return false;
}

// The browser whose tab strip holds `contents`, in the browsers' order.
Browser* BrowserHolding(const content::WebContents* contents) {
  for (Browser* browser : *BrowserList::GetInstance()) {
    if (browser->tab_strip_model()->GetIndexOfWebContents(contents) !=
        TabStripModel::kNoTab) {
      return browser;
    }
  }
  return nullptr;
}

}  // namespace

FavoritesPageHandler::FavoritesPageHandler(
    content::WebContents* web_contents,
    LibraryModel* library,
    mojo::PendingRemote<favorites::mojom::Page> page,
    mojo::PendingReceiver<favorites::mojom::PageHandler> receiver)
    : web_contents_(web_contents),
      library_(library),
      page_(std::move(page)),
      receiver_(this, std::move(receiver)) {
  // Observing starts once page_ is bound, so the first notification can already be pushed.
  library_observation_.Observe(library_, this);
}

FavoritesPageHandler::~FavoritesPageHandler() {
  // Ends the notifications while page_ is still alive, since OnLibraryChanged pushes through it.
  library_observation_.Reset();
}

// static
const LibraryNode* FavoritesPageHandler::FindNodeInTree(
    const std::vector<LibraryNode>& nodes,
    std::string_view id) {
  for (const LibraryNode& node : nodes) {
    if (node.id == id) {
      return &node;
    }
    if (const LibraryNode* found = FindNodeInTree(node.children, id)) {
      return found;
    }
  }
  return nullptr;
}

// Goes from the web contents to the browser that holds it, then to that browser's adapter and its
// shell window. Nothing is cached, so the result stays right when the page's tab moves to another
// browser. It is null while no tab strip holds the page.
ShellWindow* FavoritesPageHandler::PageShellWindow() const {
  Browser* browser = BrowserHolding(web_contents_);
  if (!browser) {
    return nullptr;
  }
  ShellBrowserWindow* adapter = ShellBrowserWindow::FromBrowser(browser);
  return adapter ? adapter->GetShellWindow() : nullptr;
}

std::string FavoritesPageHandler::PageSpaceId() const {
  if (std::optional<std::string> tab_space = GetTabSpaceId(web_contents_)) {
    return *tab_space;
  }
  Browser* browser = BrowserHolding(web_contents_);
  ShellBrowserWindow* adapter =
      browser ? ShellBrowserWindow::FromBrowser(browser) : nullptr;
  return adapter ? adapter->space_id() : std::string();
}

int FavoritesPageHandler::FindOpenTabIdForEntry(
    const std::string& entry_id) const {
  ShellWindow* window = PageShellWindow();
  if (!window) {
    return 0;
  }
  // One shell window can have several browsers, so the search covers those that share the page's
  // window and not just the page's own browser. The browser list's order, then the tab order,
  // decides which of several bound tabs is returned.
  for (Browser* browser : *BrowserList::GetInstance()) {
    ShellBrowserWindow* adapter = ShellBrowserWindow::FromBrowser(browser);
    if (!adapter || adapter->GetShellWindow() != window) {
      continue;
    }
    TabStripModel* tabs = browser->tab_strip_model();
    for (int i = 0; i < tabs->count(); ++i) {
      content::WebContents* tab = tabs->GetWebContentsAt(i);
      if (GetTabEntryId(tab) == entry_id) {
        return ShellWindow::TabIdOf(tab);
      }
    }
  }
  return 0;
}

std::string FavoritesPageHandler::SpaceOfNode(std::string_view id) const {
  for (const LibrarySpace& space : library_->spaces()) {
    if (FindNodeInTree(space.nodes, id)) {
      return space.id;
    }
  }
  return std::string();
}

// An empty `parent_id` stands for the top level of the space, and a parent that is an entry counts
// as missing. The returned pointer leads into the library's own data, so it must be fetched again
// after a change; Move does so for each node it places.
const std::vector<LibraryNode>* FavoritesPageHandler::TargetList(
    const std::string& space_id,
    const std::string& parent_id) const {
  const LibrarySpace* space = library_->FindSpace(space_id);
  if (!space) {
    return nullptr;
  }
  if (parent_id.empty()) {
    return &space->nodes;
  }
  const LibraryNode* parent = FindNodeInTree(space->nodes, parent_id);
  return parent && parent->is_folder() ? &parent->children : nullptr;
}

void FavoritesPageHandler::GetSnapshot(GetSnapshotCallback callback) {
  auto snapshot = favorites::mojom::Snapshot::New();
  if (library_) {
    snapshot->loaded = library_->loaded();
    const std::string current = PageSpaceId();
    for (const LibrarySpace& space : library_->spaces()) {
      auto record = favorites::mojom::Space::New();
      record->id = space.id;
      record->name = base::UTF16ToUTF8(space.name);
      record->icon = space.icon;
      record->color = space.color;
      // An empty current space means that the page belongs to none, and then no space is marked.
      record->current = !current.empty() && space.id == current;
      record->nodes.reserve(space.nodes.size());
      for (const LibraryNode& node : space.nodes) {
        record->nodes.push_back(MakeNodeRecord(node));
      }
      snapshot->spaces.push_back(std::move(record));
    }
  }
  // The reply is sent even without a library, with no spaces in it, because Mojo expects a
  // response callback to be run while its pipe is open.
  std::move(callback).Run(std::move(snapshot));
}

// Works in two phases. First it picks the nodes, refuses cycles and finds the anchor without
// touching the library; then it moves the nodes one by one, the first to the anchor and the others
// behind it. With a, b, c, d and a call for d, a at index 1, the children that stay are b, c, so
// the anchor is c and the result is b, d, a, c.
void FavoritesPageHandler::Move(std::vector<std::string> ids,
                                const std::string& space_id,
                                const std::string& parent_id,
                                int32_t index,
                                MoveCallback callback) {
  if (!library_ || !library_->loaded()) {
    std::move(callback).Run(false);
    return;
  }
  const std::vector<LibraryNode>* target = TargetList(space_id, parent_id);
  if (!target) {
    std::move(callback).Run(false);
    return;
  }
  // The nodes to move, in the call's order: each once, none that goes
  // along inside a folder that moves too. The sets hold views into the
  // library, which does not change before the moves start.
  std::unordered_set<std::string_view> inside_named;
  {
    // Keeps a folder that is named twice from having its subtree walked twice.
    std::unordered_set<std::string_view> folders_seen;
    for (const std::string& id : ids) {
      const LibraryNode* node = library_->FindNode(id);
      if (node && node->is_folder() && folders_seen.insert(node->id).second) {
        CollectDescendantIds(node->children, inside_named);
      }
    }
  }
  // The folders holding the target folder: moving one of them (or the
  // target itself) there would put a folder inside itself.
  std::unordered_set<std::string_view> around_target;
  // The top level lies inside no folder, so a move there cannot make a cycle. FindSpace cannot
  // give null here, because TargetList has already found the space.
  if (!parent_id.empty()) {
    CollectAncestorIds(library_->FindSpace(space_id)->nodes, parent_id,
                       around_target);
    around_target.insert(parent_id);
  }
  std::vector<std::string> to_move;
  std::unordered_set<std::string_view> moving;
  for (const std::string& id : ids) {
    // Unknown and repeated ids are passed over without failing the call, whereas a cycle below
    // ends it for all ids. That is why this loop only collects: a refusal must come before the
    // first change.
    if (!library_->FindNode(id) || moving.contains(id)) {
      continue;
    }
    if (around_target.contains(id)) {
      std::move(callback).Run(false);
      return;
    }
    if (!inside_named.contains(id)) {
      to_move.push_back(id);
      // The view refers to the string in `ids`, which stays put. A view of the copy in `to_move`
      // could dangle when that vector grows.
      moving.insert(id);
    }
  }
  // The anchor: the node the moved ones go in front of, counted among the
  // target's children that stay.
  std::string anchor;
  {
    // With a, b, c, d and b moving to index 2, the children that stay are a, c, d, so the anchor
    // is d. A negative index never equals the count, and one past the end is never reached; both
    // leave the anchor empty, which sends the nodes to the end.
    int32_t rest_index = 0;
    for (const LibraryNode& node : *target) {
      if (moving.contains(node.id)) {
        continue;
      }
      if (rest_index == index) {
        anchor = node.id;
        break;
      }
      ++rest_index;
    }
  }
  // Gives the position in the list as it stands now, which still counts the node about to move if
  // it is already there. A missing id gives -1.
  auto position_of = [](const std::vector<LibraryNode>& list,
                        const std::string& id) -> int32_t {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].id == id) {
        return static_cast<int32_t>(i);
      }
    }
    return -1;
  };

  bool moved = false;
  {
    // The batch makes the whole call one library change, and the enclosing block closes it before
    // the reply is run.
    ScopedLibraryBatch batch(library_);
    ShellWindow* window = PageShellWindow();
    std::string previous;
    for (const std::string& id : to_move) {
      if (SpaceOfNode(id) != space_id) {
        // MoveNode is given no space, so a node from elsewhere must first be refiled into the
        // target space. Going through the window takes an open tab bound to the entry along;
        // without a window only the library is changed.
        const bool refiled = window ? window->MoveEntryToSpace(id, space_id)
                                    : library_->MoveNodeToSpace(id, space_id);
        if (!refiled) {
          continue;
        }
      }
      // Fetched again for each node, since the refiling and the moves before it may have changed
      // the lists that the earlier pointer led to.
      const std::vector<LibraryNode>* list = TargetList(space_id, parent_id);
      if (!list) {
        break;
      }
      int32_t position = -1;
      if (!previous.empty()) {
        // From the second node on, the place is right behind the last one moved, which keeps the
        // nodes together and in the call's order.
        position = position_of(*list, previous) + 1;
      } else if (!anchor.empty()) {
        position = position_of(*list, anchor);
      }
      // A negative result means that the node was not moved. `previous` then stays as it was, so
      // the next node follows the last one that did move.
      if (library_->MoveNode(id, parent_id, position) < 0) {
        continue;
      }
      previous = id;
      moved = true;
    }
  }
  std::move(callback).Run(moved);
}

void FavoritesPageHandler::Rename(const std::string& id,
                                  const std::string& title) {
  const std::u16string trimmed = TrimmedTitle(title);
  // A title that is blank after trimming is ignored, and the node keeps the one it has.
  if (library_ && !trimmed.empty()) {
    library_->RenameNode(id, trimmed);
  }
}

void FavoritesPageHandler::Edit(const std::string& id,
                                const std::string& title,
                                const std::string& url,
                                EditCallback callback) {
  const LibraryNode* entry = library_ ? library_->FindEntry(id) : nullptr;
  const GURL fixed = url_formatter::FixupURL(url);
  if (!entry || !fixed.is_valid()) {
    std::move(callback).Run(false);
    return;
  }
  std::u16string new_title = TrimmedTitle(title);
  // Unlike in Rename, a blank title does not stop the edit: the old title is kept and the address
  // still changes. The title is copied out of `entry` before UpdateEntry, and `entry` is not read
  // afterwards.
  if (new_title.empty()) {
    new_title = entry->title;
  }
  library_->UpdateEntry(id, new_title, fixed);
  std::move(callback).Run(true);
}

void FavoritesPageHandler::Remove(std::vector<std::string> ids) {
  if (!library_) {
    return;
  }
  // Joins the removals into one library change. An id may already be gone when its turn comes, if
  // its folder was removed earlier in the loop.
  ScopedLibraryBatch batch(library_);
  for (const std::string& id : ids) {
    library_->RemoveNode(id);
  }
}

void FavoritesPageHandler::AddEntry(const std::string& space_id,
                                    const std::string& parent_id,
                                    int32_t index,
                                    const std::string& title,
                                    const std::string& url,
                                    AddEntryCallback callback) {
  const GURL fixed = url_formatter::FixupURL(url);
  if (!library_ || !fixed.is_valid()) {
    std::move(callback).Run(std::string());
    return;
  }
  // The title goes in untrimmed, unlike in Rename and Edit. An empty id tells the page that
  // nothing was added, whether the address was refused above or the library refused the place.
  std::move(callback).Run(library_->AddEntry(space_id, base::UTF8ToUTF16(title),
                                             fixed, parent_id, index));
}

void FavoritesPageHandler::AddFolder(const std::string& space_id,
                                     const std::string& parent_id,
                                     int32_t index,
                                     const std::string& title,
                                     AddFolderCallback callback) {
  if (!library_) {
    std::move(callback).Run(std::string());
    return;
  }
  std::move(callback).Run(library_->AddFolder(
      space_id, base::UTF8ToUTF16(title), parent_id, index));
}

// The way out for Open when it does not hand the entry to the shell window: the page's delegate
// opens the bare address, with no entry id attached. The bookmark transition records that the
// visit did not come from a link in a page.
void FavoritesPageHandler::OpenUrl(const GURL& url, bool foreground) {
  content::WebContentsDelegate* delegate = web_contents_->GetDelegate();
  if (!delegate) {
    return;
  }
  content::OpenURLParams params(url,
                                foreground
                                    ? WindowOpenDisposition::NEW_FOREGROUND_TAB
                                    : WindowOpenDisposition::NEW_BACKGROUND_TAB,
                                /*is_renderer_initiated=*/false);
  params.transition = ui::PAGE_TRANSITION_AUTO_BOOKMARK;
  delegate->OpenURLFromTab(web_contents_, params);
}

void FavoritesPageHandler::Open(const std::string& id, OpenMode mode) {
  const LibraryNode* entry = library_ ? library_->FindEntry(id) : nullptr;
  if (!entry || !entry->url.is_valid()) {
    return;
  }
  // The address, title and id are copied before anything is opened, so nothing below depends on
  // `entry` should opening a tab change the library.
  const GURL url = entry->url;
  ShellWindow* window = PageShellWindow();
  const std::string space = SpaceOfNode(id);
  // Rows are opened only in the space that the page shows. For an entry of another space,
  // kActivate has the window open it there, while the two tab modes open its plain address from
  // the page.
  const bool same_space = window && space == PageSpaceId();
  ShellRow row;
  row.kind = 0;
  row.title = entry->title;
  row.entry_id = id;
  // This is 0 when no tab of the window is bound to the entry; otherwise it lets the window bring
  // that tab forward instead of opening another.
  row.tab_id = FindOpenTabIdForEntry(id);
  row.url = base::UTF8ToUTF16(url.spec());
  switch (mode) {
    case OpenMode::kActivate:
      if (same_space) {
        window->OnRowClicked(row);
      } else if (window) {
        window->OpenFavorite(space, id, row.tab_id);
      } else {
        OpenUrl(url, /*foreground=*/true);
      }
      return;
    case OpenMode::kBackgroundTab:
      if (same_space) {
        window->OpenEntry(row, 0);
      } else {
        OpenUrl(url, /*foreground=*/false);
      }
      return;
    case OpenMode::kNewTab:
      if (same_space) {
        window->OpenEntry(row, 1);
      } else {
        OpenUrl(url, /*foreground=*/true);
      }
      return;
    case OpenMode::kTemporaryBox:
      if (window) {
        window->OpenInBox({url});
      }
      return;
  }
}

void FavoritesPageHandler::CopyUrls(std::vector<std::string> ids) {
  if (!library_) {
    return;
  }
  std::u16string text;
  // Tracks whether an entry was found, rather than whether the text is empty, so the separators
  // stay right even after an entry with an empty address. Entries named twice are written twice.
  bool any = false;
  for (const std::string& id : ids) {
    const LibraryNode* entry = library_->FindEntry(id);
    if (!entry) {
      continue;
    }
    if (any) {
      text += u'\n';
    }
    text += base::UTF8ToUTF16(entry->url.spec());
    any = true;
  }
  if (any) {
    // The writer commits when this temporary is destroyed at the end of the statement. With no
    // entry among the ids, no writer is made and the clipboard keeps its content.
    ui::ScopedClipboardWriter(ui::ClipboardBuffer::kCopyPaste).WriteText(text);
  }
}

void FavoritesPageHandler::OnLibraryChanged() {
  // This only queues a message, so a call that the page makes in answer reaches the handler later,
  // not from inside the library's notification.
  page_->OnChanged();
}

}  // namespace halvex
