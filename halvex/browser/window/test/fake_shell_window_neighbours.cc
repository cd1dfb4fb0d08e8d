#include "halvex/browser/window/test/fake_shell_window_neighbours.h"

#include <utility>

#include "base/functional/bind.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/update/shell_update.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_devices_layer.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_import_dialog.h"
#include "halvex/browser/window/shell_modal_dialog_host.h"
#include "halvex/browser/window/shell_overview.h"
#include "halvex/browser/window/shell_welcome.h"
#include "halvex/browser/window/shell_window.h"
#include "ui/views/view.h"

namespace halvex {

namespace {

class LoggingPart : public ShellWindowPart {
 public:
  LoggingPart(ShellCallLog* log, std::string name)
      : log_(log), name_(std::move(name)) {}
  ~LoggingPart() override { log_->Add("~" + name_); }

 private:
  ShellCallLog* const log_;
  const std::string name_;
};

// The real host, its making and going logged as the other parts' are.
class LoggingModalDialogHost : public ShellModalDialogHost {
 public:
  LoggingModalDialogHost(ShellWindow* window, ShellCallLog* log)
      : ShellModalDialogHost(window), log_(log) {}
  // A derived destructor's body runs before the base class's, so this entry comes ahead of
  // anything the real host does while it is torn down.
  ~LoggingModalDialogHost() override { log_->Add("~ModalDialogHost"); }

 private:
  ShellCallLog* const log_;
};

}  // namespace

// installed_ is declared before the prefs, the library and the callback maps, so the fake is
// registered before they exist and they are destroyed before it is unregistered.
FakeShellWindowNeighbours::FakeShellWindowNeighbours(
    ShellCallLog* log,
    const base::FilePath& user_data_dir)
    : log_(log), installed_(this) {
  // A pref has to be registered before it is read, so this comes before a window can ask for local
  // state.
  RegisterWindowFramePrefs(local_state_.registry());
  if (!user_data_dir.empty()) {
    library_ = LibraryModel::CreateForTesting(user_data_dir);
  }
}

FakeShellWindowNeighbours::~FakeShellWindowNeighbours() = default;

// The name serves both ends of a part's life: "Overview" logs "CreateOverview" here and
// "~Overview" when the part is destroyed.
std::unique_ptr<ShellWindowPart> FakeShellWindowNeighbours::MakePart(
    const char* name) {
  log_->Add(std::string("Create") + name);
  return std::make_unique<LoggingPart>(log_, name);
}

base::CallbackListSubscription FakeShellWindowNeighbours::Subscribe(
    const std::shared_ptr<CallbackMap>& map,
    ShellPageChangedCallback callback) {
  // One counter serves both maps, so an id is not reused between them: a prompt callback may get 1
  // and the next page request callback 2.
  const int id = ++next_callback_id_;
  (*map)[id] = std::move(callback);
  return base::CallbackListSubscription(base::BindOnce(
      [](std::weak_ptr<CallbackMap> weak, int id) {
        // The subscription holds the map weakly because it may outlive this object; once the map
        // is gone, dropping the subscription does nothing.
        if (std::shared_ptr<CallbackMap> map = weak.lock()) {
          map->erase(id);
        }
      },
      std::weak_ptr<CallbackMap>(map), id));
}

// static
void FakeShellWindowNeighbours::NotifyAll(const CallbackMap& map,
                                          content::WebContents* contents) {
  // Iterates over a copy because a callback may subscribe or unsubscribe, which changes the live
  // map. One added during the round first runs in the next, and one removed during the round still
  // runs in this one.
  const CallbackMap copy = map;
  for (const auto& [id, callback] : copy) {
    callback.Run(contents);
  }
}

void FakeShellWindowNeighbours::NotifyPermissionPromptChanged(
    content::WebContents* contents) {
  NotifyAll(*prompt_callbacks_, contents);
}

void FakeShellWindowNeighbours::NotifyPageRequestChanged(
    content::WebContents* contents) {
  NotifyAll(*request_callbacks_, contents);
}

// Only this lookup obeys library_available_. The real overview, command bar model and devices
// layer below take library_ directly, even while it is marked unavailable.
LibraryModel* FakeShellWindowNeighbours::GetLibrary() {
  return library_available_ ? library_.get() : nullptr;
}

PrefService* FakeShellWindowNeighbours::GetLocalState() {
  return &local_state_;
}

std::unique_ptr<ShellWindowPart> FakeShellWindowNeighbours::CreateOverview(
    ShellWindow* window) {
  if (real_overview_) {
    log_->Add("CreateOverview");
    // The callbacks hold the window unretained, so the window must outlive the overview. This
    // object is no LoggingPart, so no "~Overview" entry comes from MakePart's class.
    return std::make_unique<ShellOverview>(
        library_.get(),
        base::BindRepeating(&ShellWindow::OnOverviewCardChosen,
                            base::Unretained(window)),
        base::BindRepeating(&ShellWindow::OnOverviewDismissed,
                            base::Unretained(window)));
  }
  return MakePart("Overview");
}

std::unique_ptr<ShellWindowPart>
FakeShellWindowNeighbours::CreateCommandBarModel(
    ShellWindow*,
    ShellCommandBarModelCallbacks callbacks) {
  if (real_command_bar_model_) {
    log_->Add("CreateCommandBarModel");
    // The model is built from the callbacks before the struct is moved into the member below;
    // after that move they would be empty.
    auto model = std::make_unique<ShellCommandBarModel>(
        callbacks.context, callbacks.results, callbacks.state);
    model->set_library_for_testing(library_.get());
    command_bar_callbacks_ = std::move(callbacks);
    return model;
  }
  command_bar_callbacks_ = std::move(callbacks);
  return MakePart("CommandBarModel");
}

std::unique_ptr<ShellWindowPart>
FakeShellWindowNeighbours::CreateDeviceTabsLayer(ShellWindow* window) {
  if (device_tabs_) {
    log_->Add("CreateDeviceTabsLayer");
    auto layer = std::make_unique<ShellDeviceTabsLayer>(window, device_tabs_,
                                                        library_.get());
    layer->Refresh();
    return layer;
  }
  return MakePart("DeviceTabsLayer");
}

// Calls are counted even with no devices set. device_tabs_ is a plain pointer read on each call,
// so the test must keep its object alive or set null first.
void FakeShellWindowNeighbours::RefreshDeviceTabs() {
  ++device_tabs_refreshes_;
  if (device_tabs_) {
    device_tabs_->RefreshIfSettled();
  }
}

std::unique_ptr<ShellWindowPart>
FakeShellWindowNeighbours::CreateModalDialogHost(ShellWindow* window) {
  log_->Add("CreateModalDialogHost");
  // There is no switch for this part: the window gets the real host in every test, with only its
  // creation and destruction logged.
  return std::make_unique<LoggingModalDialogHost>(window, log_);
}

std::unique_ptr<ShellWindowPart> FakeShellWindowNeighbours::CreateNoticesModel(
    ShellWindow*,
    ShellPagesCallback pages,
    ShellPageChangedCallback changed) {
  notice_pages_ = std::move(pages);
  notices_changed_ = std::move(changed);
  return MakePart("NoticesModel");
}

// Nothing is scheduled here; a test that wants the change delivered runs notices_changed() itself.
void FakeShellWindowNeighbours::ScheduleNoticesChanged(ShellWindowPart*) {
  log_->Add("ScheduleNoticesChanged");
}

std::vector<ShellNotice> FakeShellWindowNeighbours::GetNotices(
    ShellWindowPart*) {
  return notices_;
}

ShellDownloads FakeShellWindowNeighbours::GetDownloads(Profile* profile) {
  // Until set_downloads is called the answer is a default-constructed value, and the profile makes
  // no difference.
  return downloads_ ? *downloads_ : ShellDownloads();
}

void FakeShellWindowNeighbours::set_downloads(const ShellDownloads& downloads) {
  downloads_ = std::make_unique<ShellDownloads>(downloads);
}

bool FakeShellWindowNeighbours::ShouldShowWelcome(Profile* profile) {
  log_->Add("ShouldShowWelcome");
  // The halvex:: prefix picks the free function; without it the name would find this method again
  // and recurse without end.
  return real_welcome_ ? halvex::ShouldShowWelcome(profile) : show_welcome_;
}

std::unique_ptr<ShellPageCard> FakeShellWindowNeighbours::CreateWelcomeCard(
    Profile* profile,
    base::RepeatingCallback<void(bool)> close,
    base::RepeatingClosure import) {
  log_->Add("CreateWelcomeCard");
  // Both callbacks are stored before the real branch moves them into its card, so a test can fire
  // them whichever card was made.
  welcome_close_ = close;
  welcome_import_ = import;
  if (real_welcome_) {
    auto card = std::make_unique<ShellWelcomeCard>(profile, std::move(close));
    card->set_open_import(std::move(import));
    return card;
  }
  return std::make_unique<FakePageCard>(log_);
}

void FakeShellWindowNeighbours::MarkWelcomeDone() {
  log_->Add("MarkWelcomeDone");
  if (real_welcome_) {
    halvex::MarkWelcomeDone();
  }
}

std::unique_ptr<ShellPageCard> FakeShellWindowNeighbours::CreateImportCard(
    Profile* profile,
    ShellWindow* owner,
    base::RepeatingClosure close) {
  log_->Add("CreateImportCard");
  import_close_ = close;
  if (real_welcome_) {
    return std::make_unique<ShellImportCard>(profile, owner, std::move(close));
  }
  auto card = std::make_unique<FakePageCard>(log_);
  return card;
}

void FakeShellWindowNeighbours::AddWindowObservers(ShellWindow* window) {
  log_->Add("AddWindowObservers");
  // This is the real ShellUpdate, not a fake, so each window added must be removed again before it
  // is destroyed or the observer list keeps a dangling pointer.
  ShellUpdate::Get()->AddObserver(window);
}

void FakeShellWindowNeighbours::RemoveWindowObservers(ShellWindow* window) {
  log_->Add("RemoveWindowObservers");
  ShellUpdate::Get()->RemoveObserver(window);
}

base::CallbackListSubscription
FakeShellWindowNeighbours::AddPermissionPromptCallback(
    ShellPageChangedCallback callback) {
  log_->Add("AddPermissionPromptCallback");
  return Subscribe(prompt_callbacks_, std::move(callback));
}

base::CallbackListSubscription
FakeShellWindowNeighbours::AddPageRequestCallback(
    ShellPageChangedCallback callback) {
  log_->Add("AddPageRequestCallback");
  return Subscribe(request_callbacks_, std::move(callback));
}

void FakeShellWindowNeighbours::ApplyUpdateStatus(ShellWindow* window) {
  log_->Add("ApplyUpdateStatus");
  window->BuildUpdateNotices();
}

// The browser is ignored: each one gets the bounds the test set, or 1000 by 700 at (100, 80) by
// default.
void FakeShellWindowNeighbours::GetSavedWindowBounds(
    Browser*,
    gfx::Rect* bounds,
    ui::WindowShowState* show_state) {
  *bounds = saved_bounds_;
  *show_state = ui::SHOW_STATE_NORMAL;
}

}  // namespace halvex
