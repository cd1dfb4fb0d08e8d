// The settings page's sync folder conversation, its folder dialog and the
// page's actions (default browser, restart, help, updates, import,
// passwords).
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/thread_pool.h"
#include "base/types/cxx23_to_underlying.h"
#include "chrome/browser/download/download_prefs.h"
#include "chrome/browser/lifetime/application_lifetime.h"
#include "chrome/browser/password_manager/passwords_app.h"
#include "chrome/browser/platform_util.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/shell_integration.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/library/sync_folder_switch.h"
#include "halvex/browser/ui/mac/shell_settings_mac.h"
#include "halvex/browser/ui/webui/settings/settings_page_handler.h"
#include "halvex/browser/ui/webui/settings/settings_sync_folder_check.h"
#include "halvex/browser/update/shell_update.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_tips.h"
#include "halvex/browser/window/shell_welcome.h"
#include "halvex/browser/window/shell_window.h"

namespace halvex {

namespace mojom = settings::mojom;

namespace {

// The subfolder that answers 3 and 4 switch to.
constexpr char kSubfolderName[] = "Halvex";
// The version whose release notes the page opens.
constexpr char kRunningVersion[] = "0.1.0";

// The user-data folder: the library lives in <user-data>/Halvex/.
base::FilePath UserDataFolder() {
  // The first DirName() drops the library's file name and the second its "Halvex" folder:
  // <user-data>/Halvex/library.json gives <user-data>.
  return LibraryModel::Get()->library_path().DirName().DirName();
}

// The shell window of the first browser whose tabs hold |page|; when that
// browser is not shown in a shell window, the walk goes on past it when
// |walk_past_plain|, else stops. Without one, the first main window; null
// when there is none.
ShellWindow* FindWindowOfPage(const content::WebContents* page,
                              bool walk_past_plain) {
  if (BrowserList* list = BrowserList::GetInstance()) {
    for (Browser* browser : *list) {
      if (browser->tab_strip_model()->GetIndexOfWebContents(page) ==
          TabStripModel::kNoTab) {
        continue;
      }
      ShellBrowserWindow* adapter = ShellBrowserWindow::FromBrowser(browser);
      // A browser can have an adapter with no shell window behind it, so both are tested before
      // the window is returned.
      if (adapter && adapter->GetShellWindow()) {
        return adapter->GetShellWindow();
      }
      if (!walk_past_plain) {
        break;
      }
    }
  }
  // Reached when no browser holds the page, and also after the break above: stopping the walk
  // still yields the first main window, not null.
  const std::vector<ShellWindow*> windows = ShellWindow::GetMainWindows();
  return windows.empty() ? nullptr : windows.front();
}

// The native window of the browser whose tabs hold |page|; null for a page
// shown elsewhere (a card's web view).
gfx::NativeWindow TopLevelWindowOf(const content::WebContents* page) {
  if (BrowserList* list = BrowserList::GetInstance()) {
    for (Browser* browser : *list) {
      // A browser that holds the page but has no window is passed over like the others, so the
      // result is then null.
      if (browser->tab_strip_model()->GetIndexOfWebContents(page) !=
              TabStripModel::kNoTab &&
          browser->window()) {
        return browser->window()->GetNativeWindow();
      }
    }
  }
  return nullptr;
}

}  // namespace

SettingsPageHandler::FolderDialog::FolderDialog() = default;

// Destroying the holder detaches an open dialog, so the handler needs no step of its own when the
// page goes.
SettingsPageHandler::FolderDialog::~FolderDialog() {
  Replace(nullptr);
}

// Dialogs are reference-counted and keep a raw pointer to their listener, so one can outlive this
// holder's reference. It is therefore told to forget the listener before the reference is dropped.
void SettingsPageHandler::FolderDialog::Replace(
    scoped_refptr<ui::SelectFileDialog> dialog) {
  if (dialog_) {
    // Its late answer must not reach the handler as the next dialog's.
    dialog_->ListenerDestroyed();
  }
  dialog_ = std::move(dialog);
}

// --- default browser, restart ---------------------------------------------

void SettingsPageHandler::SetAsDefaultBrowser() {
  if (!CanSetAsDefaultBrowser()) {
    return;
  }
  auto worker = base::MakeRefCounted<shell_integration::DefaultBrowserWorker>();
  // The callback is a plain function that takes the weak pointer as an argument, so it runs even
  // when the handler is gone and has to test for that itself. A weak receiver would have cancelled
  // the call.
  worker->StartSetAsDefault(base::BindOnce(
      [](base::WeakPtr<SettingsPageHandler> handler,
         shell_integration::DefaultWebClientState state) {
        if (!handler) {
          return;
        }
        // Every state but IS_DEFAULT counts as not default. General is pushed after a refused
        // change too, so the page goes back to the real state.
        handler->is_default_browser_ = state == shell_integration::IS_DEFAULT;
        handler->PushGeneral();
      },
      weak_factory_.GetWeakPtr()));
}

void SettingsPageHandler::Restart() {
  chrome::AttemptRestart();
}

// --- the folder dialog -----------------------------------------------------

void SettingsPageHandler::ChooseFolder(mojom::FolderKind which) {
  if (profile_gone()) {
    return;
  }
  // Null for a page outside the browsers' tabs. The dialog then has no owner, and two such
  // requests count as coming from the same window.
  const gfx::NativeWindow owner = TopLevelWindowOf(web_contents_);
  // A second request from the same window is dropped while its dialog is open. From another window
  // it goes on and replaces the dialog.
  if (folder_dialog_.get() && folder_dialog_.get()->IsRunning(owner)) {
    return;
  }
  // Set after the check above, so a dropped request cannot change what the open dialog's answer
  // will be used for.
  folder_kind_ = which;
  base::FilePath default_path;
  if (which == mojom::FolderKind::kDownloadFolder) {
    if (DownloadPrefs* prefs = DownloadPrefs::FromBrowserContext(profile_)) {
      default_path = prefs->DownloadPath();
    }
  } else {
    // Empty while sync is off; the dialog then gets no starting folder.
    default_path = LibraryModel::Get()->sync_folder();
  }
  folder_dialog_.Replace(ui::SelectFileDialog::Create(this));
  folder_dialog_.get()->SelectFile(
      ui::SelectFileDialog::SELECT_FOLDER, std::u16string(), default_path,
      /*file_types=*/nullptr,
      /*file_type_index=*/0, base::FilePath::StringType(), owner);
}

// Takes the dialog's answer and sends it on by the kind that ChooseFolder stored: a sync folder
// starts the conversation, a download folder goes to the preferences. |index| is not used.
void SettingsPageHandler::FileSelected(const base::FilePath& path, int index) {
  // Done before the early returns, so an answered dialog is let go of whatever becomes of the
  // path.
  folder_dialog_.Release();
  if (profile_gone()) {
    return;
  }
  if (folder_kind_ != mojom::FolderKind::kDownloadFolder) {
    MoveLibraryTo(path, base::to_underlying(SyncFolderMode::kPicked));
    return;
  }
  // "Downloads" and "/a/../b" are both refused, with a log line and no event to the page. The sync
  // branch needs no such test here, since CheckSyncFolderPath refuses these paths itself.
  if (!path.IsAbsolute() || path.ReferencesParent()) {
    LOG(WARNING) << "Settings: not a download folder: \"" << path.value()
                 << "\"";
    return;
  }
  if (DownloadPrefs* prefs = DownloadPrefs::FromBrowserContext(profile_)) {
    prefs->SetDownloadPath(path);
  }
}

void SettingsPageHandler::FileSelectionCanceled() {
  folder_dialog_.Release();
}

// --- the sync folder conversation ------------------------------------------

void SettingsPageHandler::MoveLibraryTo(const base::FilePath& folder,
                                        int32_t mode) {
  // The check reads the file system, so it runs in the thread pool and its result comes back to
  // this sequence. UserDataFolder() is evaluated here, while the task is being bound, so the
  // library model is not touched from the pool.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock(), base::TaskPriority::USER_VISIBLE},
      base::BindOnce(&CheckSyncFolderPath, folder, UserDataFolder()),
      base::BindOnce(&SettingsPageHandler::OnSyncFolderChecked,
                     weak_factory_.GetWeakPtr(), folder, mode));
}

// static
void SettingsPageHandler::OnSyncFolderChecked(
    base::WeakPtr<SettingsPageHandler> handler,
    const base::FilePath& chosen,
    int32_t mode,
    const base::FilePath& checked) {
  if (checked.empty()) {
    // There is no resolved path to show after a refusal, so the page gets the path as it was
    // chosen.
    if (handler && !handler->profile_gone()) {
      handler->page_->OnSyncFolderFailed(GetICloudDriveDisplayPath(chosen), 0);
    }
    return;
  }
  // The switch is asked even when the page went meanwhile; only its answer
  // needs the page.
  LibraryModel::Get()->MoveTo(
      checked, mode,
      base::BindOnce(&SettingsPageHandler::OnMoveToResult, handler, checked));
}

// Runs as the library's answer to MoveTo and is dropped when the handler is gone. |folder| is the
// checked path with its links resolved, and a question keeps that path, so the next step works on
// the folder that was asked about.
void SettingsPageHandler::OnMoveToResult(const base::FilePath& folder,
                                         int32_t result) {
  if (profile_gone()) {
    return;
  }
  const std::string shown = GetICloudDriveDisplayPath(folder);
  switch (static_cast<SyncFolderResult>(result)) {
    case SyncFolderResult::kDone:
      PushGeneral();
      return;
    case SyncFolderResult::kHasLibrary:
      // Stored before the page is told, for AnswerSyncFolderQuestion to pick up. The two question
      // results below do the same and differ in the number sent: 0 for a synced subfolder, 1 for a
      // folder with other contents.
      question_folder_ = folder;
      page_->OnSyncFolderHasLibrary(shown);
      return;
    case SyncFolderResult::kSubfolderIsSyncFolder:
      question_folder_ = folder;
      page_->OnSyncFolderQuestion(shown, 0);
      return;
    case SyncFolderResult::kNotEmpty:
      question_folder_ = folder;
      page_->OnSyncFolderQuestion(shown, 1);
      return;
    case SyncFolderResult::kUnusable:
      page_->OnSyncFolderFailed(shown, 0);
      return;
    case SyncFolderResult::kNoLibrary:
      page_->OnSyncFolderFailed(shown, 1);
      return;
    // Leaves the switch instead of returning, so a number that matches no enumerator also ends as
    // failure 2 and the page still gets an answer.
    case SyncFolderResult::kNothingDone:
      break;
  }
  page_->OnSyncFolderFailed(shown, 2);
}

void SettingsPageHandler::AnswerSyncFolderQuestion(
    mojom::SyncFolderAnswer answer) {
  // Takes the folder and clears the member in one step, so a question can be answered once: a
  // repeated answer finds an empty path and stops below. Cancelling uses the question up too.
  const base::FilePath folder = std::exchange(question_folder_, {});
  if (folder.empty()) {
    return;
  }
  switch (answer) {
    case mojom::SyncFolderAnswer::kCancel:
      return;
    case mojom::SyncFolderAnswer::kUseFolderLibrary:
      MoveLibraryTo(folder, base::to_underlying(SyncFolderMode::kTakeFolder));
      return;
    case mojom::SyncFolderAnswer::kReplaceFolderLibrary:
      MoveLibraryTo(folder, base::to_underlying(SyncFolderMode::kKeepLocal));
      return;
    // This answer and the next aim at the same path and differ in the mode: kUseAsFound fails when
    // the subfolder is missing, kCreate makes it.
    case mojom::SyncFolderAnswer::kUseSubfolder:
      MoveLibraryTo(folder.Append(kSubfolderName),
                    base::to_underlying(SyncFolderMode::kUseAsFound));
      return;
    case mojom::SyncFolderAnswer::kCreateSubfolder:
      MoveLibraryTo(folder.Append(kSubfolderName),
                    base::to_underlying(SyncFolderMode::kCreate));
      return;
    case mojom::SyncFolderAnswer::kUseFolderAnyway:
      MoveLibraryTo(folder, base::to_underlying(SyncFolderMode::kUseAsFound));
      return;
  }
}

void SettingsPageHandler::ConfirmSyncFolder() {
  // The folder comes from the handler's own suggestion, not from the page. Once a sync folder is
  // set, a repeated confirmation does nothing.
  if (suggested_sync_folder_.empty() ||
      !LibraryModel::Get()->sync_folder().empty()) {
    return;
  }
  MoveLibraryTo(suggested_sync_folder_,
                base::to_underlying(SyncFolderMode::kDefault));
}

void SettingsPageHandler::RevealSyncFolder() {
  const base::FilePath& folder = LibraryModel::Get()->sync_folder();
  if (folder.empty() || profile_gone()) {
    return;
  }
  platform_util::OpenItem(profile_, folder, platform_util::OPEN_FOLDER);
}

// --- welcome, tips, help, updates --------------------------------------------

void SettingsPageHandler::ShowWelcome() {
  ShowWelcomeAgain();
}

void SettingsPageHandler::ResetTips() {
  if (profile_gone()) {
    return;
  }
  ShellTips::Reset(profile_);
  PushGeneral();
}

void SettingsPageHandler::OpenHelp() {
  const GURL url = GetHelpPageUrl("");
  if (url.is_valid()) {
    OpenUrlNearPage(url);
  }
}

// This and the update commands below return nothing to the page. What comes of them shows when the
// update model's status changes and the advanced section is pushed.
void SettingsPageHandler::CheckForUpdates() {
  ShellUpdate::Get()->CheckNow();
}

void SettingsPageHandler::DownloadUpdate() {
  ShellUpdate::Get()->Download();
}

void SettingsPageHandler::InstallUpdate() {
  ShellUpdate::Get()->InstallAndRestart();
}

void SettingsPageHandler::SetAutoDownloadUpdates(bool on) {
  ShellUpdate::Get()->SetAutoDownloadEnabled(on);
}

void SettingsPageHandler::OpenReleaseNotes() {
  const GURL url = ReleaseNotesUrl(kRunningVersion);
  if (url.is_valid()) {
    OpenUrlNearPage(url);
  }
}

// --- the page's window -------------------------------------------------------

void SettingsPageHandler::OpenUrlNearPage(const GURL& url) {
  // With no shell window at all, the address is dropped silently.
  if (ShellWindow* window = FindWindowOfPage(web_contents_,
                                             /*walk_past_plain=*/false)) {
    window->OpenInBox({url});
  }
}

void SettingsPageHandler::OpenImport() {
  if (ShellWindow* window = FindWindowOfPage(web_contents_,
                                             /*walk_past_plain=*/true)) {
    window->ShowImport();
  }
}

void SettingsPageHandler::OpenPasswords(int32_t target) {
  // Target 0 is the one value acted on; any other number from the page is ignored.
  if (target == 0) {
    OpenPasswordsApp(web_contents_);
  }
}

}  // namespace halvex
