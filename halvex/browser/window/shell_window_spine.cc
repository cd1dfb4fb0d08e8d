// The refresh spine of the window: the tab-strip and library observers that
// turn bursts of platform notifications into at most one posted task per
// kind (sidebar rows, now playing, Temporary Box guard, empty-tab clean-up,
// library refresh), and the synchronous refresh of everything that follows
// the pages the panes show.
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_tab_watchers.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "ui/views/controls/webview/web_view.h"
#include "url/gurl.h"

namespace halvex {

namespace {

// The active page of `adapter`'s browser, or null.
content::WebContents* ActivePageOf(ShellBrowserWindow* adapter) {
  return adapter ? adapter->browser()->tab_strip_model()->GetActiveWebContents()
                 : nullptr;
}

LibraryModel* LoadedLibraryModel() {
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  return library && library->loaded() ? library : nullptr;
}

}  // namespace

void ShellWindow::OnTabStripModelChanged(
    TabStripModel* tab_strip_model,
    const TabStripModelChange& change,
    const TabStripSelectionChange& selection) {
  if (const TabStripModelChange::Remove* remove = change.GetRemove()) {
    OnTabsRemovedForBox(*remove);
  }
  const TabStripModelChange::Insert* insert = change.GetInsert();
  ShellWindowNeighbours* neighbours = ShellWindowNeighbours::Get();
  if (is_popup()) {
    neighbours->ScheduleNoticesChanged(notices_model_.get());
    if (insert) {
      for (const TabStripModelChange::ContentsWithIndex& inserted :
           insert->contents) {
        AttachShellPageWatchers(inserted.contents, /*main_window=*/false);
      }
    }
    UpdatePanes();
    return;
  }

  ScheduleSidebarRows();
  ScheduleEmptyTabCleanup();
  ScheduleNowPlaying();
  neighbours->ScheduleNoticesChanged(notices_model_.get());

  // Space resolution of inserted tabs, detached pages and the new active
  // tab's space and panes.
  HandleTabStripChange(tab_strip_model, change, selection);
  if (insert) {
    const gfx::Rect pane = FocusedPaneBounds();
    for (const TabStripModelChange::ContentsWithIndex& inserted :
         insert->contents) {
      content::WebContents* page = inserted.contents;
      AttachShellPageWatchers(page, /*main_window=*/true);
      ForgetShellEmptyTab(page);
      // A page that never showed gets the pane's size, so that it lays out
      // at the size it will be shown at.
      const gfx::Rect bounds = page->GetContainerBounds();
      if ((bounds.width() == 0 || bounds.height() == 0) && !pane.IsEmpty()) {
        page->Resize(gfx::Rect(pane.size()));
      }
    }
  }

  if (selection.active_tab_changed() && selection.new_contents &&
      IsTabInBox(selection.new_contents)) {
    ScheduleBoxGuard();
  }
  // A removal refreshes the box in the task OnTabsRemovedForBox posts.
  if (!change.GetRemove()) {
    UpdateTemporaryBox();
  }

  if (insert && active_browser_window_ &&
      active_browser_window_->browser()->tab_strip_model() == tab_strip_model) {
    for (const TabStripModelChange::ContentsWithIndex& inserted :
         insert->contents) {
      content::WebContents* page = inserted.contents;
      if (IsFreshNewTab(tab_strip_model, page)) {
        base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
            base::Location("OnTabStripModelChanged", __FILE__, __LINE__),
            base::BindOnce(&ShellWindow::OpenNewTabInCommandBar,
                           weak_factory_.GetWeakPtr(), TabIdOf(page)));
      }
    }
  }
}

void ShellWindow::TabChangedAt(content::WebContents* contents,
                               int index,
                               TabChangeType change_type) {
  if (is_popup()) {
    UpdatePanes();
    return;
  }
  if (change_type == TabChangeType::kLoadingOnly) {
    DropEmptyFaviconsOf(contents);
  }
  ScheduleSidebarRows();
  ScheduleEmptyTabCleanup();
  ScheduleNowPlaying();
  if (IsTabInBox(contents)) {
    UpdateTemporaryBox();
  }
  const int tab_id = TabIdOf(contents);
  ApplyTabChangeToToastKeys(tab_id, LastCommittedEntryIdOfTab(tab_id));
}

void ShellWindow::DropEmptyFaviconsOf(content::WebContents* contents) {
  Profile* profile =
      contents ? Profile::FromBrowserContext(contents->GetBrowserContext())
               : nullptr;
  if (!profile) {
    return;
  }
  std::map<GURL, gfx::Image>& icons = favicon_cache_[FaviconProfileKey(
      profile->GetPath(), profile->IsOffTheRecord())];
  // An icon asked for and not found is asked for again once the page
  // loads.
  auto drop_if_empty = [&icons](const GURL& url) {
    auto it = icons.find(ToInternalUrl(url));
    if (it != icons.end() && it->second.IsEmpty()) {
      icons.erase(it);
    }
  };
  drop_if_empty(contents->GetLastCommittedURL());
  const std::optional<std::string> entry_id = GetTabEntryId(contents);
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  if (entry_id && library) {
    if (const LibraryNode* entry = library->FindEntry(*entry_id)) {
      drop_if_empty(entry->url);
    }
  }
}

void ShellWindow::UpdatePanes() {
  UpdatePaneBars();
  UpdatePageScrim();
  UpdatePageDialogs();
  UpdateSavePrompts();
  content::WebContents* left =
      left_page_view_ ? left_page_view_->GetWebContents() : nullptr;
  content::WebContents* right =
      right_page_view_ ? right_page_view_->GetWebContents() : nullptr;
  left_watcher_.Watch(left);
  right_watcher_.Watch(right);
  UpdateFindBar(nullptr);
  UpdateZoomWatch();
  if (right) {
    BuildSplitPanes();
    UpdateCommandBarInsets();
  }
  toasts_.Refresh();
}

void ShellWindow::OnPageSignalsChanged(content::WebContents* page) {
  if (closing_ || !widget_) {
    return;
  }
  UpdatePanes();
}

// Temporary Box guard.

void ShellWindow::ScheduleBoxGuard() {
  if (box_guard_posted_) {
    return;
  }
  box_guard_posted_ = true;
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      base::Location("ScheduleBoxGuard", __FILE__, __LINE__),
      base::BindOnce(&ShellWindow::RunBoxGuard, weak_factory_.GetWeakPtr()));
}

void ShellWindow::RunBoxGuard() {
  box_guard_posted_ = false;
  ++refresh_runs_.box_guard;
  const std::vector<ShellBrowserWindow*> adapters = browser_windows_;
  for (ShellBrowserWindow* adapter : adapters) {
    // Moving tabs may take adapters away; skip the gone.
    if (std::find(browser_windows_.begin(), browser_windows_.end(), adapter) ==
        browser_windows_.end()) {
      continue;
    }
    content::WebContents* active = ActivePageOf(adapter);
    if (active && IsTabInBox(active)) {
      EnsureActiveTabInSpace(adapter);
    }
  }
}

// Library.

void ShellWindow::OnLibraryChanged() {
  if (is_popup()) {
    return;
  }
  if (PruneSpaceLayouts()) {
    SaveLayout();
  }
  if (!library_change_posted_) {
    library_change_posted_ = true;
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        base::Location("OnLibraryChanged", __FILE__, __LINE__),
        base::BindOnce(&ShellWindow::RunLibraryChange,
                       weak_factory_.GetWeakPtr()));
  }
  OpenWaitingLinksSoon();
}

void ShellWindow::RunLibraryChange() {
  library_change_posted_ = false;
  ++refresh_runs_.library;
  base::WeakPtr<ShellWindow> alive = weak_factory_.GetWeakPtr();
  // Shared spaces are mapped only from a library read in full.
  if (!is_popup() && LoadedLibraryModel()) {
    ResolveSharedSpaces();
  }
  if (!alive) {
    return;
  }
  UpdateSpaceRows();
  if (!alive) {
    return;
  }
  ShowSpacesTip();
  if (!alive) {
    return;
  }
  BuildSyncNotices();
}

}  // namespace halvex
