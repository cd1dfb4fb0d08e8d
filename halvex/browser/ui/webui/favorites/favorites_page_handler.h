// The favorites page's handler: a snapshot of every space with its tree of
// favorites, the page's edits as library changes, opening favorites the
// way the sidebar does, copying their addresses, and a data-less push
// after every library change.
#ifndef HALVEX_BROWSER_UI_WEBUI_FAVORITES_FAVORITES_PAGE_HANDLER_H_
#define HALVEX_BROWSER_UI_WEBUI_FAVORITES_FAVORITES_PAGE_HANDLER_H_

#include <string>
#include <vector>

#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/library_records.h"
#include "halvex/browser/library/scoped_library_observation.h"
#include "halvex/browser/ui/webui/favorites/favorites.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace content {
class WebContents;
}

namespace halvex {

class ShellWindow;

class FavoritesPageHandler : public favorites::mojom::PageHandler,
                             public LibraryModel::Observer {
 public:
  // `web_contents` shows the page and outlives the handler; `library` is
  // the library the page edits.
  FavoritesPageHandler(
      content::WebContents* web_contents,
      LibraryModel* library,
      mojo::PendingRemote<favorites::mojom::Page> page,
      mojo::PendingReceiver<favorites::mojom::PageHandler> receiver);
  FavoritesPageHandler(const FavoritesPageHandler&) = delete;
  FavoritesPageHandler& operator=(const FavoritesPageHandler&) = delete;
  ~FavoritesPageHandler() override;

  // favorites::mojom::PageHandler:
  void GetSnapshot(GetSnapshotCallback callback) override;
  void Move(std::vector<std::string> ids,
            const std::string& space_id,
            const std::string& parent_id,
            int32_t index,
            MoveCallback callback) override;
  void Rename(const std::string& id, const std::string& title) override;
  void Edit(const std::string& id,
            const std::string& title,
            const std::string& url,
            EditCallback callback) override;
  void Remove(std::vector<std::string> ids) override;
  void AddEntry(const std::string& space_id,
                const std::string& parent_id,
                int32_t index,
                const std::string& title,
                const std::string& url,
                AddEntryCallback callback) override;
  void AddFolder(const std::string& space_id,
                 const std::string& parent_id,
                 int32_t index,
                 const std::string& title,
                 AddFolderCallback callback) override;
  void Open(const std::string& id, favorites::mojom::OpenMode mode) override;
  void CopyUrls(std::vector<std::string> ids) override;

  // LibraryModel::Observer: one push per notification.
  void OnLibraryChanged() override;

  // Depth-first, pre-order: the node of `id` in `nodes` or below, or null.
  static const LibraryNode* FindNodeInTree(
      const std::vector<LibraryNode>& nodes,
      std::string_view id);
  // The shell window whose browser holds the page, or null.
  ShellWindow* PageShellWindow() const;
  // The space the page's tab belongs to, else its browser's; empty when
  // none.
  std::string PageSpaceId() const;
  // The tab handle id of the first tab of the page's shell window bound to
  // the entry; 0 when none.
  int FindOpenTabIdForEntry(const std::string& entry_id) const;

 private:
  // The first space, in library order, whose tree holds the node.
  std::string SpaceOfNode(std::string_view id) const;
  // The list a move or an add lands in; null when the space or the parent
  // folder is missing.
  const std::vector<LibraryNode>* TargetList(
      const std::string& space_id,
      const std::string& parent_id) const;
  void OpenUrl(const GURL& url, bool foreground);

  content::WebContents* const web_contents_;
  LibraryModel* const library_;
  mojo::Remote<favorites::mojom::Page> page_;
  mojo::Receiver<favorites::mojom::PageHandler> receiver_;
  ScopedLibraryObservation library_observation_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_FAVORITES_FAVORITES_PAGE_HANDLER_H_
