/*
 * Runs the checks that come before a browser window closes and records the window once it does.
 * TryToCloseWindow collects the pages that must be asked, BeforeUnloadFired takes their answers,
 * and the outcome goes to the caller's callback. The downloads question is a separate exchange
 * with its own one-time callback. OnWindowClosing then blocks pages from closing on their own and
 * updates the session and the recently closed list.
 */
#include "chrome/browser/ui/unload_controller.h"

#include <optional>
#include <utility>

#include "base/metrics/user_metrics.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/sessions/session_service.h"
#include "chrome/browser/sessions/session_service_factory.h"
#include "chrome/browser/sessions/tab_restore_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_commands.h"
#include "chrome/browser/ui/browser_live_tab_context.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/sessions/core/tab_restore_service.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/web_contents.h"
// Halvex: a shell window's browsers are not reopened as windows of their
// own, and the shell window shows its own downloads.
#include "halvex/browser/core/halvex_features.h"
#include "url/gurl.h"

namespace chrome {

namespace {

constexpr char kDownloadsPageUrl[] = "chrome://downloads/";

// The list has its newest entry at the front; an empty list gives no id.
std::optional<SessionID> NewestEntryId(
    const sessions::TabRestoreService* tab_restore) {
  if (tab_restore->entries().empty()) {
    return std::nullopt;
  }
  return tab_restore->entries().front()->id;
}

}  // namespace

UnloadController::UnloadController(Browser* browser) : browser_(browser) {}

UnloadController::~UnloadController() = default;

bool UnloadController::CanCloseContents(content::WebContents* contents) const {
  return !is_attempting_to_close_browser_;
}

bool UnloadController::CanCloseWithInProgressDownloads(
    base::OnceCallback<void(bool close)> on_answer) {
  // Asking only for an existing manager avoids creating one just to learn that nothing is
  // downloading.
  content::DownloadManager* downloads =
      content::DownloadManager::GetForBrowserContextIfExists(
          browser_->profile());
  if (!downloads || downloads->BlockingShutdownCount() == 0) {
    return true;
  }
  // While a question is open the first caller's callback stays, and a later one is dropped without
  // being run.
  if (on_answer_.is_null()) {
    on_answer_ = std::move(on_answer);
  }
  return false;
}

void UnloadController::OnCloseConfirmationResult(bool close) {
  if (on_answer_.is_null()) {
    return;
  }
  // Moving the callback out first means is_asking_to_close is already false while it runs, so it
  // may start a new question.
  base::OnceCallback<void(bool)> on_answer = std::move(on_answer_);
  if (close) {
    // Nothing of this object is touched after this call, since a confirmed close may lead to its
    // destruction.
    std::move(on_answer).Run(true);
    return;
  }
  // The waiting close does not close.
  std::move(on_answer).Run(false);
  // Halvex: the shell window shows its downloads itself.
  if (halvex::IsOneWindowEnabled()) {
    return;
  }
  base::RecordAction(base::UserMetricsAction("ShowDownloads"));
  ShowSingletonTab(browser_, GURL(kDownloadsPageUrl));
}

bool UnloadController::TryToCloseWindow(
    bool skip_beforeunload,
    const base::RepeatingCallback<void(bool)>& on_close_confirmed) {
  // After full agreement a retry gets false here, so the pages are not asked twice.
  if (skip_beforeunload || before_unload_agreed_) {
    return false;
  }
  if (!waiting_.empty()) {
    // Already asking: the pages' answers are on their way.
    return true;
  }
  TabStripModel* tabs = browser_->tab_strip_model();
  // With three tabs of which two have handlers to run, two pages are waited for and the third is
  // not asked.
  for (int i = 0; i < tabs->count(); ++i) {
    content::WebContents* contents = tabs->GetWebContentsAt(i);
    if (contents->NeedToFireBeforeUnloadOrUnloadEvents()) {
      waiting_.insert(contents);
    }
  }
  if (waiting_.empty()) {
    return false;
  }
  on_close_confirmed_ = on_close_confirmed;
  return true;
}

void UnloadController::ResetTryToCloseWindow() {
  waiting_.clear();
  before_unload_agreed_ = false;
  on_close_confirmed_.Reset();
}

void UnloadController::BeforeUnloadFired(content::WebContents* contents,
                                         bool proceed) {
  // Answers from pages not waited for are ignored, such as a late one after another page's refusal
  // cleared the set.
  if (!waiting_.erase(contents)) {
    return;
  }
  // A copy is needed because both outcomes reset the member before the callback runs.
  base::RepeatingCallback<void(bool)> callback = on_close_confirmed_;
  // One refusal ends the whole attempt, however many pages are still to answer.
  if (!proceed) {
    ResetTryToCloseWindow();
    if (callback) {
      callback.Run(false);
    }
    return;
  }
  if (waiting_.empty()) {
    on_close_confirmed_.Reset();
    // Set before the callback runs, so a close retried from inside it goes straight through.
    before_unload_agreed_ = true;
    if (callback) {
      callback.Run(true);
    }
  }
}

void UnloadController::OnWindowClosing() {
  is_attempting_to_close_browser_ = true;
  Profile* profile = browser_->profile();
  if (SessionService* session_service =
          SessionServiceFactory::GetForProfileIfExisting(profile)) {
    session_service->WindowClosing(browser_->session_id());
  }
  TabStripModel* tab_strip = browser_->tab_strip_model();
  // A normal window counts only while it still has tabs; app windows and app popups count even
  // when empty.
  const bool record = (browser_->is_type_normal() && !tab_strip->empty()) ||
                      browser_->is_type_app() || browser_->is_type_app_popup();
  if (!record) {
    return;
  }
  sessions::TabRestoreService* tab_restore =
      TabRestoreServiceFactory::GetForProfile(profile);
  if (!tab_restore) {
    return;
  }
  // Halvex: the window entry recorded for a normal browser goes again.
  const bool drop_window_entry =
      browser_->is_type_normal() && halvex::IsOneWindowEnabledForTabs();
  // The newest id before and after shows whether BrowserClosing added an entry. Without the
  // comparison, an older window entry could be removed when nothing was added.
  const std::optional<SessionID> newest_before = NewestEntryId(tab_restore);
  tab_restore->BrowserClosing(browser_->live_tab_context());
  if (drop_window_entry) {
    const std::optional<SessionID> newest = NewestEntryId(tab_restore);
    if (newest && newest != newest_before &&
        tab_restore->entries().front()->type == sessions::tab_restore::WINDOW) {
      tab_restore->RemoveEntryById(*newest);
    }
  }
}

}  // namespace chrome
