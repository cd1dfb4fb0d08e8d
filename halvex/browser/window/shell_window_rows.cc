// The shell window's sidebar rows and the icon cache behind them.
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "chrome/browser/favicon/favicon_service_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "components/favicon/core/favicon_service.h"
#include "components/favicon_base/favicon_types.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window.h"

#include "halvex/browser/window/shell_overview.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "url/gurl.h"

namespace halvex {

namespace {

// Icons arriving within this time share one rebuild of the rows.
constexpr base::TimeDelta kFaviconRefreshDelay = base::Milliseconds(50);

}  // namespace

// Answers at once from the cache and never waits. A miss stores an empty image, starts a load and
// returns empty; OnFaviconLoaded later fills the entry and schedules the rows, whose next build
// finds the icon here. A null profile yields an empty image and leaves the cache untouched.
gfx::Image ShellWindow::FaviconForUrl(Profile* profile, const GURL& url) {
  const GURL internal = ToInternalUrl(url);
  if (!profile) {
    return gfx::Image();
  }
  // An off-the-record profile has the same path as its original, so the path alone would mix the
  // icons of the two.
  FaviconProfileKey key(profile->GetPath(), profile->IsOffTheRecord());
  std::map<GURL, gfx::Image>& icons = favicon_cache_[key];
  auto it = icons.find(internal);
  if (it != icons.end()) {
    return it->second;
  }
  // Asked for once: the empty image stays until an icon arrives.
  icons.emplace(internal, gfx::Image());
  if (favicon::FaviconService* service = FaviconServiceFactory::GetForProfile(
          profile, ServiceAccessType::EXPLICIT_ACCESS)) {
    // The reply carries the key rather than the profile pointer, so it can be stored without
    // touching the profile again. The weak pointer drops a reply that comes after the window is
    // gone.
    service->GetFaviconImageForPageURL(
        internal,
        base::BindOnce(&ShellWindow::OnFaviconLoaded,
                       weak_factory_.GetWeakPtr(), key, internal),
        &favicon_tracker_);
  }
  return gfx::Image();
}

ShellFaviconLookup ShellWindow::GetFaviconLookup(Profile* profile) {
  // Rows are built synchronously; the lookup never outlives the build.
  return base::BindRepeating(&ShellWindow::FaviconForUrl,
                             base::Unretained(this), profile);
}

void ShellWindow::OnFaviconLoaded(
    const FaviconProfileKey& key,
    const GURL& url,
    const favicon_base::FaviconImageResult& result) {
  // The empty placeholder stays in the cache, so a page without an icon causes neither a rebuild
  // nor another request from later builds.
  if (result.image.IsEmpty()) {
    return;
  }
  favicon_cache_[key][url] = result.image;
  // The running timer is left alone rather than restarted: icons arriving at 0, 20 and 40 ms all
  // show in the rebuild scheduled at 50 ms, and a steady stream cannot keep pushing it back. The
  // image is already cached by now, so returning loses nothing.
  if (favicon_refresh_timer_.IsRunning()) {
    return;
  }
  favicon_refresh_timer_.Start(FROM_HERE, kFaviconRefreshDelay,
                               base::BindOnce(&ShellWindow::ScheduleSidebarRows,
                                              weak_factory_.GetWeakPtr()));
}

void ShellWindow::UpdateSidebarRows() {
  if (is_popup()) {
    return;
  }
  sidebar_rows_posted_ = false;
  ShellSidebarBridge* sidebar = mac_views_.sidebar.get();
  Browser* browser = GetActiveBrowser();
  // The sidebar and the kept rows are emptied together so that they still agree.
  if (!browser) {
    sidebar->SetEntryRows({}, {});
    entry_rows_.clear();
    tab_rows_.clear();
    EndCycleAndHideOverview();
    return;
  }
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  // The icons are the profile's of the browser whose rows these are.
  ShellSidebarRows rows =
      library ? BuildShellSidebarRows(
                    *library, active_browser_window_->space_id(),
                    browser->tab_strip_model(),
                    GetFaviconLookup(browser->profile()), sidebar->CanPin())
              : ShellSidebarRows();
  sidebar->SetFavicons(rows.favicons);
  sidebar->SetEntryRows(rows.entries, rows.tabs);
  // Moved only after the sidebar has been given the rows, since a moved-from list may be empty.
  entry_rows_ = std::move(rows.entries);
  tab_rows_ = std::move(rows.tabs);
  // A shown overview or cycle overlay follows the tabs it shows.
  if (ShellOverview* view = overview()) {
    if (cycling_) {
      view->RefreshCycle(CollectCycleTargets(cycle_all_spaces_),
                         GetFaviconLookup(browser->profile()));
    } else {
      view->RefreshCards(active_browser_window_->space_id(),
                         browser->tab_strip_model(),
                         GetFaviconLookup(browser->profile()));
    }
  }
}

}  // namespace halvex
