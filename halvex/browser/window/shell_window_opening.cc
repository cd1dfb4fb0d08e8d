// Opening sidebar rows: a click brings the row's tab forward or opens the
// row's favorite as a new tab tied to it; a favorite of another space
// first brings that space here.
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/shell_row.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_tips.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_favorites.h"
#include "halvex/browser/window/shell_window_neighbours.h"

namespace halvex {

namespace {

constexpr int kEntryRow = 0;
constexpr char kFavoriteTipTopic[] = "sidebar-and-spaces";

// Clicks the favorite's row once the space's browser came forward.
void ClickRowInOpenedSpace(base::WeakPtr<ShellWindow> window,
                           const ShellRow& row,
                           ShellBrowserWindow* adapter) {
  // By the time this runs the window may be gone or another browser may be in front. The click is
  // dropped then, since OnRowClicked acts on whichever browser is active.
  if (window && adapter && window->active_browser_window() == adapter) {
    window->OnRowClicked(row);
  }
}

}  // namespace

// Tries the row's open tab first, whatever the row's kind, and falls back to its favorite if no
// tab is found. Only rows of kind 0 with a known entry and a valid URL get past the second check.
void ShellWindow::OnRowClicked(const ShellRow& row) {
  Browser* browser = GetActiveBrowser();
  if (!browser) {
    return;
  }
  if (const ShellTabLocation tab = LocateShellTab(row.tab_id)) {
    tab.tab_strip->ActivateTabAt(tab.index);
    return;
  }
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  const LibraryNode* entry = row.kind == kEntryRow && library
                                 ? library->FindEntry(row.entry_id)
                                 : nullptr;
  if (!entry || !entry->url.is_valid()) {
    return;
  }
  // Copied because entry points into the library, and opening a tab runs code that could change
  // it.
  const std::string entry_id = entry->id;
  content::WebContents* contents =
      AddSelectedTabInSpace(browser, GetActiveSpaceId(), entry->url,
                            ui::PAGE_TRANSITION_AUTO_BOOKMARK);
  if (!contents) {
    ScheduleSidebarRows();
    return;
  }
  // The tie is made before the rows are scheduled, so the rebuild can find the tab under its
  // favorite.
  SetTabEntryId(contents, entry_id);
  ScheduleSidebarRows();
  if (ShellTips::TakeTip(browser->profile(), kTipFavorite)) {
    ShowTip(Localized(u"This favorite stays with this tab; \u201c\u203a\u201d "
                      u"marks a new address",
                      u"收藏会一直对应这个标签页；离开原网址时标题前有「›」"),
            kFavoriteTipTopic, TabIdOf(contents));
  }
}

// Turns the ids into a row and clicks it once the space is in front, so the open-tab and new-tab
// paths of OnRowClicked serve here as well. An unknown entry or space ends the call before
// anything switches.
void ShellWindow::OpenFavorite(const std::string& space_id,
                               const std::string& entry_id,
                               int tab_id) {
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  const LibraryNode* entry = library ? library->FindEntry(entry_id) : nullptr;
  const LibrarySpace* space = library ? library->FindSpace(space_id) : nullptr;
  if (!entry || !space) {
    return;
  }
  ShellRow row;
  row.kind = kEntryRow;
  row.entry_id = entry_id;
  row.title = entry->title;
  row.url = base::UTF8ToUTF16(entry->url.spec());
  row.tab_id = tab_id;
  std::string profile_name = space->profile;
  auto click = base::BindOnce(&ClickRowInOpenedSpace,
                              weak_factory_.GetWeakPtr(), std::move(row));
  if (ShellBrowserWindow* adapter = FindBrowserForSpace(space_id)) {
    // The last argument is false only for a window that is visible but not active.
    SetBrowserSpace(adapter, space_id,
                    !widget_->IsVisible() || widget_->IsActive());
    std::move(click).Run(adapter);
    return;
  }
  // A space that names no profile opens in the active browser's profile.
  if (profile_name.empty() && active_browser_window_) {
    profile_name = ProfileNameOf(active_browser_window_->browser());
  }
  // The click waits in the callback, which owns the row and holds the window weakly, so a window
  // closed during the load is not touched.
  OpenSpaceInProfile(space_id, profile_name, {}, 0, /*show=*/true,
                     std::move(click));
}

}  // namespace halvex
