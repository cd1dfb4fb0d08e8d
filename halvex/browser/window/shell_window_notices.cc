// The window's own notices: the update notices, the sync notices, the
// spaces tip, and the router that answers a notice's buttons and link by
// its id (the notices of pages go to the notices model).
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/platform_util.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/import/shell_browser_importer.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/update/shell_update.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_notices.h"
#include "halvex/browser/window/shell_sync_notices.h"
#include "halvex/browser/window/shell_tips.h"
#include "halvex/browser/window/shell_update_notices.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"

namespace halvex {

namespace {

// The two routers test this prefix after the ids they know by name, since ids such as
// "shell.update" begin with it too. An id without the prefix falls through to the notices model.
constexpr char kWindowNoticePrefix[] = "shell.";
constexpr char kSpacesTipId[] = "shell.tip.spaces";
constexpr char kImportDoneId[] = "shell.import.done";
constexpr char kSpacesHelpTopic[] = "sidebar-and-spaces";

}  // namespace

// Update notices.

void ShellWindow::OnShellUpdateChanged() {
  BuildUpdateNotices();
}

// Both notices are set before the views hear of it, so a change to both costs one refresh.
// SetWindowNotice reports whether the stored notice differs, and "changed |=" still runs the
// second call when the first returned true; a short-circuiting "||" would skip it.
void ShellWindow::BuildUpdateNotices() {
  if (is_popup()) {
    return;
  }
  ShellUpdate* update = ShellUpdate::Get();
  bool changed =
      SetWindowNotice(kUpdateNoticeId, BuildUpdateNotice(update->status()));
  changed |= SetWindowNotice(kUpdatedNoticeId,
                             BuildUpdatedNotice(update->just_updated()));
  if (changed) {
    UpdateNotices();
  }
}

// Walks the tabs of each browser this window holds and stops at the first one making sound. A tab
// without a page counts as silent.
bool ShellWindow::HasAudibleTab() const {
  for (ShellBrowserWindow* adapter : browser_windows_) {
    TabStripModel* tabs = adapter->browser()->tab_strip_model();
    for (int i = 0; i < tabs->count(); ++i) {
      content::WebContents* page = tabs->GetWebContentsAt(i);
      if (page && page->IsCurrentlyAudible()) {
        return true;
      }
    }
  }
  return false;
}

// The same index can mean different things as the status moves on, so the button is resolved here
// and not when the notice was built. With a tab playing sound, a first press of button 0 makes the
// update wait and ask, and a second press of button 0 installs.
void ShellWindow::RunUpdateAction(const std::string& notice_id, int index) {
  ShellUpdate* update = ShellUpdate::Get();
  // Decided from the status as it is at the press.
  const ShellUpdateStatus status = update->status();
  switch (UpdateNoticeButtonAction(notice_id, status, index)) {
    case ShellUpdateAction::kNone:
      break;
    case ShellUpdateAction::kDownload:
      update->Download();
      break;
    case ShellUpdateAction::kLater:
      update->Later();
      break;
    case ShellUpdateAction::kCancelDownload:
      update->CancelDownload();
      break;
    case ShellUpdateAction::kInstallAndRestart:
      update->InstallAndRestart();
      break;
    case ShellUpdateAction::kInstallCancellingDownloads:
      update->InstallCancellingDownloads();
      break;
    case ShellUpdateAction::kRestartAfterDownloads:
      update->RestartAfterDownloads();
      break;
    case ShellUpdateAction::kCancelRestartAfterDownloads:
      update->CancelRestartAfterDownloads();
      break;
    case ShellUpdateAction::kOpenDownloadPage:
      OpenInBox({UpdateDownloadPageUrl()});
      break;
    // These are the notes of the version now running, while the link in OpenNoticeLink uses the
    // version the update status names.
    case ShellUpdateAction::kOpenReleaseNotesAndClear:
      OpenInBox({ReleaseNotesUrl(kProductVersion)});
      update->ClearJustUpdated();
      break;
    case ShellUpdateAction::kClearJustUpdated:
      update->ClearJustUpdated();
      break;
  }
}

// Sync notices and the spaces tip.

void ShellWindow::BuildSyncNotices() {
  // One reading of the library's state feeds both notices, so they can't disagree with each other.
  const ShellSyncNoticeState state =
      ReadSyncNoticeState(ShellWindowNeighbours::Get()->GetLibrary());
  bool changed =
      SetWindowNotice(kSyncFolderNoticeId, BuildSyncFolderNotice(state));
  changed |=
      SetWindowNotice(kCloudDownloadNoticeId, BuildCloudDownloadNotice(state));
  if (changed) {
    UpdateNotices();
  }
}

void ShellWindow::ShowSpacesTip() {
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  const int previous = known_space_count_;
  // Without a loaded library the count is -1, so a library that loads with three spaces goes from
  // -1 to 3 and isn't taken for growth from one space.
  const int count = library && library->loaded()
                        ? static_cast<int>(library->spaces().size())
                        : -1;
  // Stored before any return, so each call compares with the one before it. From 1 to 3 passes the
  // check below; from 3 to 4 doesn't.
  known_space_count_ = count;
  if (previous != 1 || count < 2) {
    return;
  }
  Browser* browser = GetActiveBrowser();
  // Asked last because a tip once taken isn't given again for the profile. The count is already
  // stored by now, so a window with no active browser skips the tip for this change.
  if (!browser || !ShellTips::TakeTip(browser->profile(), kTipSpaces)) {
    return;
  }
  ShellNotice tip;
  tip.id = kSpacesTipId;
  tip.icon = 0;
  tip.text = Localized(
      u"Two spaces now: swipe in the sidebar, or click the icons below, to "
      u"switch.",
      u"现在有两个空间了：在侧栏里左右滑动，或点下面的图标切换。");
  // Without a valid help page the tip has no link; OpenNoticeLink checks the address again before
  // opening it.
  if (GetHelpPageUrl(kSpacesHelpTopic).is_valid()) {
    tip.link_text = Localized(u"Learn More", u"了解更多");
  }
  ShellNoticeButton got_it;
  got_it.text = Localized(u"Got It", u"知道了");
  got_it.primary = true;
  got_it.enabled = true;
  tip.buttons = {got_it};
  tip.closeable = true;
  // A tip still stored from before is replaced, never doubled.
  SetWindowNotice(kSpacesTipId, std::move(tip));
  UpdateNotices();
}

// ShellNoticesDelegate.

void ShellWindow::PressNoticeButton(const std::string& notice_id,
                                    int button_index) {
  // Named ids come first and the prefix test after them, or the update, sync and import buttons
  // would merely remove their notices.
  if (notice_id == kSyncFolderNoticeId) {
    // Button 0 opens the settings and leaves the notice up; any other index mutes it.
    if (button_index == 0) {
      OpenInternalPage("settings", "/");
      return;
    }
    // The mute isn't held by this window, so it comes before the loop: each main window then
    // rebuilds its sync notices and drops the folder notice.
    MuteSyncFolderNotice();
    for (ShellWindow* window : GetMainWindows()) {
      window->BuildSyncNotices();
    }
    return;
  }
  if (notice_id == kUpdateNoticeId || notice_id == kUpdatedNoticeId) {
    RunUpdateAction(notice_id, button_index);
    return;
  }
  if (notice_id == kImportDoneId) {
    const std::optional<ShellImportResult>& result =
        ShellBrowserImporter::Get()->result();
    // The importer may hold no result, or one without a space. The notice is removed in either
    // case.
    if (result && !result->space_id.empty()) {
      SwitchToSpace(result->space_id);
    }
    RemoveNotice(notice_id);
    return;
  }
  if (notice_id == kCloudDownloadNoticeId) {
    LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
    Browser* browser = GetActiveBrowser();
    if (library && !library->sync_folder().empty() && browser) {
      platform_util::OpenItem(browser->profile(), library->sync_folder(),
                              platform_util::OPEN_FOLDER);
    }
    return;
  }
  if (notice_id.starts_with(kWindowNoticePrefix)) {
    // Any button on the window's remaining notices just dismisses them, as "Got It" does for the
    // spaces tip.
    RemoveNotice(notice_id);
    return;
  }
  if (ShellNoticesModel* notices = notices_model();
      notices && button_index >= 0) {
    // A negative index was turned away above, because the cast would make -1 a huge position.
    notices->PressButton(notice_id, static_cast<size_t>(button_index));
  }
}

void ShellWindow::OpenNoticeLink(const std::string& notice_id) {
  if (notice_id == kUpdateNoticeId) {
    OpenInBox({ReleaseNotesUrl(ShellUpdate::Get()->status().version)});
    return;
  }
  if (notice_id == kSpacesTipId) {
    // The tip goes away whether or not the help page can be opened.
    const GURL help = GetHelpPageUrl(kSpacesHelpTopic);
    RemoveNotice(notice_id);
    if (help.is_valid()) {
      OpenInBox({help});
    }
    return;
  }
  if (notice_id.starts_with(kWindowNoticePrefix)) {
    return;
  }
  if (ShellNoticesModel* notices = notices_model()) {
    notices->OpenLink(notice_id);
  }
}

}  // namespace halvex
