// The downloads of the window's active browser, handed to the sidebar and
// to the page overlay, with the pulse of a newly started download and the
// places on screen it flew from; the list's actions forwarded to the
// downloads model; the overlay button's fade; and the question before the
// application quits with downloads running.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/location.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_commands.h"
#include "content/public/browser/visibility.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_page_overlay_bridge.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_downloads_quit.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "url/gurl.h"

namespace halvex {

namespace {

// The overlay's downloads button fades this long after everything
// finished and was seen.
constexpr base::TimeDelta kDownloadButtonFade = base::Seconds(5);

// How a navigation start makes the point a download flies from: it came at
// most this long before the download (longer after a right click, which
// opens a menu first) and not after it by more than the slack.
constexpr base::TimeDelta kPressMaxAge = base::Seconds(3);
constexpr base::TimeDelta kMenuPressMaxAge = base::Seconds(30);
constexpr base::TimeDelta kPressSlack = base::Seconds(1);
constexpr gfx::Size kPressOrigin{160, 28};
constexpr int kPressOriginRadius = 6;

// The downloads line's address of the history page filtered to downloads.
constexpr char kAllDownloadsUrl[] = "halvex://footprints/?filter=dl";

// The window answers the platform's quit question.
class WindowQuitConfirmer : public ShellQuitWithDownloadsConfirmer {
 public:
  std::optional<bool> ConfirmQuitWithDownloads(int32_t count) override {
    return ShellWindow::ConfirmQuitWithDownloads(count);
  }
};

std::string DownloadsProfileKey(Profile* profile) {
  if (!profile) {
    return std::string();
  }
  return profile->IsOffTheRecord()
             ? "private"
             : profile->GetPath().BaseName().AsUTF8Unsafe();
}

}  // namespace

// static
ShellWindow* ShellWindow::ChooseQuitWindow() {
  ShellWindow* chosen = nullptr;
  for (ShellWindow* window : ShellWindow::GetAllWindows()) {
    if (window->is_popup() || window->browser_windows().empty()) {
      continue;
    }
    if (!chosen || window->last_activated() >= chosen->last_activated()) {
      chosen = window;
    }
  }
  if (chosen) {
    return chosen;
  }
  const std::vector<ShellWindow*> main = ShellWindow::GetMainWindows();
  return main.empty() ? nullptr : main.front();
}

namespace {

// A new main window in the library's first space for the profile of the
// initial profile folder; null when that profile is not loaded, the library
// has no space or no window opened.
ShellWindow* OpenQuitWindow() {
  ProfileManager* profiles =
      g_browser_process ? g_browser_process->profile_manager() : nullptr;
  Profile* profile =
      profiles
          ? profiles->GetProfileByPath(
                ProfileManager::GetDefaultProfileDir(profiles->user_data_dir()))
          : nullptr;
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  if (!profile || !library || !library->loaded() || library->spaces().empty()) {
    return nullptr;
  }
  ShellWindow::OpenNewWindow(profile, library->spaces().front().id);
  const std::vector<ShellWindow*> main = ShellWindow::GetMainWindows();
  return main.empty() ? nullptr : main.front();
}

}  // namespace

void InstallShellDownloadsQuitConfirmer() {
  static WindowQuitConfirmer* const confirmer = new WindowQuitConfirmer();
  SetShellQuitWithDownloadsConfirmer(confirmer);
}

void ShellWindow::ObserveDownloads() {
  downloads_observation_.Observe(ShellDownloadsModel::Get());
}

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

// The model's notices.

void ShellWindow::OnDownloadsChanged() {
  if (downloads_list_shown_) {
    MarkDownloadsSeen();
  }
  UpdateDownloads();
}

void ShellWindow::OnDownloadStarted(content::WebContents* initiator,
                                    base::Time started) {
  if (is_popup()) {
    return;
  }
  gfx::Rect rect = FocusedPaneBounds();
  int radius = 0;
  for (ShellNavigationWatcher* watcher :
       {&left_watcher_, &right_watcher_, &box_watcher_}) {
    content::WebContents* page = watcher->web_contents();
    if (!initiator || page != initiator ||
        page->GetVisibility() != content::Visibility::VISIBLE ||
        page->GetContainerBounds().IsEmpty()) {
      continue;
    }
    rect = page->GetContainerBounds();
    if (const std::optional<ShellNavigationWatcher::Press>& press =
            watcher->last_press()) {
      const base::TimeDelta max_age =
          press->right_button ? kMenuPressMaxAge : kPressMaxAge;
      if (rect.Contains(press->point) && press->time <= started + kPressSlack &&
          press->time >= started - max_age) {
        gfx::Rect around(press->point.x() - kPressOrigin.width() / 2,
                         press->point.y() - kPressOrigin.height() / 2,
                         kPressOrigin.width(), kPressOrigin.height());
        around.AdjustToFit(rect);
        rect = around;
        radius = kPressOriginRadius;
      }
    }
    break;
  }
  if (!rect.IsEmpty()) {
    AddDownloadOrigin({rect, static_cast<float>(radius)});
  }
}

// The overlay's button: shown while anything runs, waits, failed unseen or
// is left from the last run; it fades once everything finished and was
// seen, unless the list is open.
void ShellWindow::UpdateDownloadButton(const ShellDownloads& downloads) {
  bool busy = downloads.items.empty() || downloads.needs_review > 0 ||
              downloads.unseen_failed || !downloads.unfinished.empty();
  for (const ShellDownloadItem& item : downloads.items) {
    busy |= item.state < 2;
  }
  if (busy) {
    downloads_button_faded_ = false;
    downloads_button_timer_.Stop();
  } else if (downloads_list_shown_) {
    downloads_button_timer_.Stop();
  } else if (!downloads_button_faded_ && !downloads_button_timer_.IsRunning()) {
    downloads_button_timer_.Start(FROM_HERE, kDownloadButtonFade,
                                  base::BindOnce(
                                      [](ShellWindow* window) {
                                        window->downloads_button_faded_ = true;
                                        window->UpdateDownloads();
                                      },
                                      base::Unretained(this)));
  }
  mac_views_.page_overlay->SetDownloadButtonShown(
      !IsEffectivelyPinned() && !empty_state_ &&
      (!downloads.items.empty() || !downloads.unfinished.empty()) &&
      !downloads_button_faded_);
}

// Questions.

// Closing the last window does not quit the application, so closing a
// window never asks about its downloads; quitting does.
void ShellWindow::ConfirmCloseWithDownloads(
    int download_count,
    base::OnceCallback<void(bool)> callback) {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(std::move(callback), true));
}

bool ShellWindow::AskAboutUnfinishedDownloads() {
  return false;
}

// static
std::optional<bool> ShellWindow::ConfirmQuitWithDownloads(int count) {
  ShellWindow* chosen = ChooseQuitWindow();
  if (!chosen) {
    chosen = OpenQuitWindow();
  }
  if (!chosen) {
    return std::nullopt;
  }
  if (chosen->confirm_callback_) {
    return true;
  }
  base::WeakPtr<ShellWindow> window = chosen->GetWeakPtr();
  if (views::Widget* widget = chosen->widget()) {
    widget->Show();
    widget->Activate();
  }
  // The loop ends however the question ends: answered, dropped (a merge
  // takes the panel away) or gone with its window. The answer's closure
  // holds the loop's quit, which runs when the closure is destroyed.
  base::RunLoop loop(base::RunLoop::Type::kNestableTasksAllowed);
  std::optional<bool> answer;
  chosen->ShowConfirmPanel(
      BuildUnfinishedDownloadsConfirm(count, /*private_downloads=*/false),
      base::BindOnce([](std::optional<bool>* answer, base::ScopedClosureRunner,
                        bool confirmed) { *answer = confirmed; },
                     &answer, base::ScopedClosureRunner(loop.QuitClosure())),
      /*agree_when_unshown=*/false);
  loop.Run(FROM_HERE);
  if (answer == true) {
    return false;
  }
  if (window && answer.has_value()) {
    window->ShowDownloadsList();
  }
  return true;
}

// ShellDownloadsDelegate: the list's actions on downloads the window shows.

void ShellWindow::OpenDownload(uint64_t id) {
  RunDownloadMenuCommand(id, "download.open");
}
void ShellWindow::ShowDownloadInFolder(uint64_t id) {
  RunDownloadMenuCommand(id, "download.show");
}
void ShellWindow::RetryDownload(uint64_t id) {
  RunDownloadMenuCommand(id, "download.retry");
}
void ShellWindow::CancelDownload(uint64_t id) {
  RunDownloadMenuCommand(id, "download.cancel");
}
void ShellWindow::PauseDownload(uint64_t id) {
  RunDownloadMenuCommand(id, "download.pause");
}
void ShellWindow::ResumeDownload(uint64_t id) {
  RunDownloadMenuCommand(id, "download.resume");
}
void ShellWindow::KeepDownload(uint64_t id) {
  RunDownloadMenuCommand(id, "download.keep");
}
void ShellWindow::DiscardDownload(uint64_t id) {
  RunDownloadMenuCommand(id, "download.discard");
}
void ShellWindow::RemoveDownload(uint64_t id) {
  RunDownloadMenuCommand(id, "download.remove");
}

void ShellWindow::ClearFinishedDownloads() {
  if (Browser* browser = GetActiveBrowser()) {
    ShellDownloadsModel::Get()->ClearFinished(browser->profile());
  }
}

void ShellWindow::ToggleDownloadGroup(const std::string& group_id) {
  if (Browser* browser = GetActiveBrowser()) {
    ShellDownloadsModel::Get()->ToggleGroup(group_id, browser->profile());
  }
}

void ShellWindow::ShowAllDownloads() {
  if (Browser* browser = GetActiveBrowser()) {
    chrome::ShowSingletonTab(browser, ToInternalUrl(GURL(kAllDownloadsUrl)));
  }
}

void ShellWindow::MarkDownloadsSeen() {
  if (Browser* browser = GetActiveBrowser()) {
    ShellDownloadsModel::Get()->MarkSeen(browser->profile());
  }
}

void ShellWindow::SetDownloadsListShown(bool shown) {
  downloads_list_shown_ = shown;
  UpdateDownloads();
}

void ShellWindow::ResumeAllDownloads() {
  if (Browser* browser = GetActiveBrowser()) {
    ShellDownloadsModel::Get()->ResumeAll(browser->profile());
  }
}

}  // namespace halvex
