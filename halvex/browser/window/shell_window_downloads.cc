// The downloads of the window's active browser, handed to the sidebar and
// to the page overlay, with the pulse of a newly started download and the
// places on screen it flew from.
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "halvex/browser/ui/mac/shell_page_overlay_bridge.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"

namespace halvex {

namespace {

std::string DownloadsProfileKey(Profile* profile) {
  if (!profile) {
    return std::string();
  }
  return profile->IsOffTheRecord()
             ? "private"
             : profile->GetPath().BaseName().AsUTF8Unsafe();
}

}  // namespace

void ShellWindow::AddDownloadOrigin(const ShellDownloadOrigin& origin) {
  pending_download_origins_.push_back(origin);
}

void ShellWindow::UpdateDownloads() {
  if (is_popup() || !widget_) {
    return;
  }
  Browser* browser = GetActiveBrowser();
  Profile* profile = browser ? browser->profile() : nullptr;
  ShellDownloads downloads =
      ShellWindowNeighbours::Get()->GetDownloads(profile);
  const bool pulse =
      downloads_pulse_.Apply(DownloadsProfileKey(profile), downloads);
  if (pulse) {
    button_hint_shown_ = false;
  }
  UpdateDownloadButton(downloads);
  std::vector<ShellDownloadOrigin> origins =
      std::move(pending_download_origins_);
  pending_download_origins_.clear();
  if (!pulse || !widget_->IsVisible() || widget_->IsMinimized()) {
    origins.clear();
  }
  // The origins fly to what the user sees: the sidebar's downloads entry
  // when the sidebar is shown pinned or the window is empty, else the
  // overlay's button.
  ShellDownloads for_sidebar = downloads;
  if (sidebar_shown_pinned_ || empty_state_) {
    for_sidebar.origins = std::move(origins);
  } else {
    downloads.origins = std::move(origins);
  }
  mac_views_.sidebar->SetDownloads(for_sidebar);
  mac_views_.page_overlay->SetDownloads(downloads);
}

}  // namespace halvex
