// The window's side of the private space: entering and leaving it, the
// clear button that clears on a second click within 4 s, the questions
// asked before clearing, and the window's state while the private space is
// being cleared.
#include <string>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/time/time.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "content/public/browser/download_manager.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_page_overlay_bridge.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_private_space.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "halvex/browser/window/shell_window_placement.h"

namespace halvex {

namespace {

// How long the clear button waits for its second click.
constexpr base::TimeDelta kSecondClickWindow = base::Seconds(4);

// Downloads of the private browser's profile that clearing would cancel.
int UnfinishedDownloads(ShellBrowserWindow* adapter) {
  content::DownloadManager* downloads =
      adapter ? content::DownloadManager::GetForBrowserContextIfExists(
                    adapter->browser()->profile())
              : nullptr;
  return downloads ? downloads->BlockingShutdownCount() : 0;
}

}  // namespace

void ShellWindow::EnterPrivateSpace() {
  if (private_resetting_) {
    // The window comes back to a fresh private space when the clearing
    // ends.
    private_mode_ = true;
    UpdateSpaceRows();
    return;
  }
  if (ShellBrowserWindow* adapter = FindPrivateBrowser()) {
    ActivateBrowser(adapter, /*show_active=*/true);
    return;
  }
  Profile* profile = ShellPrivateSpace::GetPrivateProfile();
  if (!profile || closing_) {
    return;
  }
  SetPendingBrowserTarget(this, /*new_window=*/false, kPrivateSpaceId);
  Browser* browser =
      Browser::Create(Browser::CreateParams(Browser::TYPE_NORMAL, profile,
                                            /*user_gesture=*/true));
  ClearPendingBrowserTarget();
  if (!browser) {
    return;
  }
  EnsureShellEmptyTab(browser, /*activate=*/true);
  if (ShellBrowserWindow* adapter = ShellBrowserWindow::FromBrowser(browser)) {
    adapter->Show();
  }
}

void ShellWindow::LeavePrivateSpace() {
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  if (!library) {
    return;
  }
  std::string target;
  if (library->FindSpace(last_space_id_)) {
    target = last_space_id_;
  } else if (!library->spaces().empty()) {
    target = library->spaces().front().id;
  }
  if (!target.empty()) {
    // Left while a clearing runs, the window stays where it went.
    private_mode_ = false;
    SwitchToSpace(target);
  }
}

void ShellWindow::OnPrivateResetClicked() {
  if (!IsPrivateMode() || private_resetting_) {
    return;
  }
  const int unfinished = UnfinishedDownloads(FindPrivateBrowser());
  if (unfinished == 0) {
    if (private_reset_armed_) {
      private_reset_armed_ = false;
      private_reset_timer_.Stop();
      ShellPrivateSpace::Start();
    } else {
      private_reset_armed_ = true;
      private_reset_timer_.Start(
          FROM_HERE, kSecondClickWindow,
          base::BindOnce(&ShellWindow::OnPrivateResetTimer,
                         weak_factory_.GetWeakPtr()));
    }
    UpdateSpaceRows();
    return;
  }
  private_reset_armed_ = false;
  private_reset_timer_.Stop();
  UpdateSpaceRows();
  // A panel that cannot be shown counts as "Wait for Downloads": nothing
  // private is cancelled without the user's word.
  ShowConfirmPanel(BuildUnfinishedDownloadsConfirm(unfinished,
                                                   /*private_downloads=*/true),
                   base::BindOnce(&ShellWindow::OnPrivateDownloadsAnswer,
                                  weak_factory_.GetWeakPtr()),
                   /*agree_when_unshown=*/false);
}

void ShellWindow::OnPrivateResetTimer() {
  private_reset_armed_ = false;
  UpdateSpaceRows();
}

void ShellWindow::OnPrivateDownloadsAnswer(bool clear) {
  if (!clear) {
    ShowDownloadsList();
    return;
  }
  // The downloads are cancelled with the profile they belong to.
  ShellPrivateSpace::Start();
  UpdateSpaceRows();
}

void ShellWindow::ShowDownloadsList() {
  if (IsEffectivelyPinned()) {
    mac_views_.sidebar->ShowDownloadsList();
  } else {
    mac_views_.page_overlay->ShowDownloads();
  }
}

void ShellWindow::ConfirmClearPrivateBrowsing() {
  if (!IsPrivateMode() || private_resetting_) {
    return;
  }
  ShellSidebarConfirmation question;
  question.title = Localized(u"Clear Private Browsing?", u"清空隐私模式？");
  question.message =
      Localized(u"Its pages close, and their data is cleared.",
                u"隐私模式里的网页会全部关闭，它们的数据一起清除。");
  question.accept = Localized(u"Clear", u"清空");
  question.cancel = Localized(u"Cancel", u"取消");
  question.destructive = true;
  question.cancel_is_default = true;
  AskConfirmation(std::move(question),
                  base::BindOnce(&ShellWindow::ClearPrivateSpaceIfStillPrivate,
                                 weak_factory_.GetWeakPtr()));
}

void ShellWindow::ClearPrivateSpaceIfStillPrivate() {
  if (!IsPrivateMode()) {
    return;
  }
  // The answer counts as the first click and this call as the second, so
  // running downloads still get their own question.
  private_reset_armed_ = true;
  OnPrivateResetClicked();
}

void ShellWindow::BeginPrivateReset() {
  private_resetting_ = true;
  private_mode_ = IsPrivateMode();
  private_reset_armed_ = false;
  private_reset_timer_.Stop();
}

void ShellWindow::ClosePrivateBrowserForReset(ShellBrowserWindow* adapter) {
  if (!adapter || !IsAdoptedAndStaying(adapter)) {
    return;
  }
  // Marked as leaving, the adapter closes alone and at once: no page is
  // asked and the window's own close flow does not start.
  leaving_browser_windows_.push_back(adapter);
  adapter->Close();
}

void ShellWindow::EndPrivateReset() {
  const bool was_private = private_mode_;
  private_resetting_ = false;
  private_mode_ = false;
  if (was_private) {
    EnterPrivateSpace();
    // Without a fresh private browser the window shows one it has.
    if (!active_browser_window_ && !browser_windows_.empty()) {
      ActivateBrowser(browser_windows_.front(), widget_->IsActive());
    }
    if (active_browser_window_) {
      return;
    }
  }
  if (browser_windows_.empty()) {
    CloseEmptyWindowSoon();
    return;
  }
  UpdateSpaceRows();
}

// static
ShellConfirmRequest ShellWindow::BuildUnfinishedDownloadsConfirm(
    int count,
    bool private_downloads) {
  const std::u16string number = base::NumberToString16(count);
  ShellConfirmRequest request;
  request.title =
      count == 1
          ? Localized(u"1 download is not finished", u"有 1 个下载还没完成")
          : Localized(number + u" downloads are not finished",
                      u"有 " + number + u" 个下载还没完成");
  if (private_downloads) {
    request.message = Localized(
        u"They are private downloads. Clearing private mode cancels them.",
        u"这些是隐私模式的下载，清空隐私模式会取消它们。");
    request.confirm =
        Localized(u"Cancel Downloads and Clear", u"取消下载并清空");
  } else {
    request.message =
        Localized(u"Quitting now cancels them.", u"现在退出会取消这些下载。");
    request.confirm =
        Localized(u"Cancel Downloads and Quit", u"取消下载并退出");
  }
  request.cancel = Localized(u"Wait for Downloads", u"等待下载完成");
  return request;
}

}  // namespace halvex
