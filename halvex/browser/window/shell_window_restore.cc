// The end of a session restore, window by window: the restored tabs decide
// the space each browser shows, the browsers behind the active one park on
// their placeholders, the merge held back during the restore runs, and
// restored tabs that are not on screen stop rendering.
#include <algorithm>
#include <string>
#include <vector>

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/visibility.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"

namespace halvex {

// static
void ShellWindow::OnSessionRestoreDone() {
  for (ShellWindow* window : GetAllWindows()) {
    window->FixUpAfterRestore();
  }
  std::vector<ShellWindow*> main = GetMainWindowsWithBrowsers();
  if (!main.empty()) {
    main.front()->OpenWaitingLinksSoon();
  }
}

void ShellWindow::FixUpAfterRestore() {
  if (closing_) {
    return;
  }
  if (is_popup()) {
    if (Browser* browser = GetActiveBrowser()) {
      ShowActiveContents(browser->tab_strip_model()->GetActiveWebContents());
    }
    return;
  }
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  const std::vector<ShellBrowserWindow*> adapters = browser_windows_;
  for (ShellBrowserWindow* adapter : adapters) {
    if (!IsAdoptedAndStaying(adapter) ||
        adapter->space_id() == kPrivateSpaceId) {
      continue;
    }
    content::WebContents* active =
        adapter->browser()->tab_strip_model()->GetActiveWebContents();
    if (active && !IsShellEmptyTab(active) && !IsTabInBox(active) && library) {
      const std::string space_id = GetTabSpaceIdOrEmpty(active);
      if (!space_id.empty() && library->FindSpace(space_id)) {
        adapter->SetSpaceId(space_id);
      }
    }
    if (adapter != active_browser_window_) {
      RememberActiveTabOfSpace(adapter);
      ParkBrowser(adapter);
    }
  }
  // The resolution held back while the restore ran: browsers whose restored
  // tabs named no known space get one of their profile.
  ResolveSharedSpaces();
  ShellBrowserWindow* active = active_browser_window_;
  const bool active_is_private =
      active && active->space_id() == kPrivateSpaceId;
  if (active && !active_is_private && library &&
      library->FindSpace(active->space_id())) {
    last_space_id_ = active->space_id();
    library->SetActiveSpace(active->space_id());
  }
  if (active && !active_is_private) {
    EnsureActiveTabInSpace(active);
    UpdateSpaceRows();
  }
  ScheduleBrowserMerge();
  if (active) {
    ShowActiveContents(
        active->browser()->tab_strip_model()->GetActiveWebContents());
    UpdateTemporaryBox();
  }
  // Restored background tabs do not keep rendering.
  const std::vector<content::WebContents*> visible = GetVisiblePageContents();
  for (ShellBrowserWindow* adapter : browser_windows_) {
    TabStripModel* tabs = adapter->browser()->tab_strip_model();
    for (int i = 0; i < tabs->count(); ++i) {
      content::WebContents* contents = tabs->GetWebContentsAt(i);
      if (contents->GetVisibility() != content::Visibility::HIDDEN &&
          std::find(visible.begin(), visible.end(), contents) ==
              visible.end()) {
        contents->WasHidden();
      }
    }
  }
}

}  // namespace halvex
