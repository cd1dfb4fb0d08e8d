/*
 * Connects a shell window to the subsystems around it. One implementation creates the window's
 * parts, such as the overview, the command bar model and the cards, and passes other calls on to
 * models shared by the whole process. Callers reach it through ShellWindowNeighbours::Get(), which
 * returns the installed replacement if there is one and the product's own object otherwise.
 * ScopedShellWindowNeighbours installs a replacement for as long as it lives. All of this hangs on
 * one plain global pointer without a lock.
 */
#include "halvex/browser/window/shell_window_neighbours.h"

#include "base/functional/bind.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/update/shell_update.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_command_result.h"
#include "halvex/browser/window/shell_devices_layer.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_import_dialog.h"
#include "halvex/browser/window/shell_modal_dialog_host.h"
#include "halvex/browser/window/shell_notices.h"
#include "halvex/browser/window/shell_overview.h"
#include "halvex/browser/window/shell_page_request.h"
#include "halvex/browser/window/shell_permission_prompt.h"
#include "halvex/browser/window/shell_view_records.h"
#include "halvex/browser/window/shell_welcome.h"
#include "halvex/browser/window/shell_window.h"
#include "ui/display/screen.h"
#include "ui/views/view.h"

namespace halvex {

namespace {

constexpr gfx::Size kDefaultWindowSize(1200, 800);

// The product's neighbours. The models and hosts of the subsystems that are
// not part of this build yet are not made; the window runs without them.
class ProductShellWindowNeighbours : public ShellWindowNeighbours {
 public:
  LibraryModel* GetLibrary() override { return LibraryModel::Get(); }
  PrefService* GetLocalState() override {
    // Null while there is no browser process object, so callers have to be ready for a null
    // result.
    return g_browser_process ? g_browser_process->local_state() : nullptr;
  }
  std::unique_ptr<ShellWindowPart> CreateOverview(
      ShellWindow* window) override {
    // The callbacks hold the window as a raw pointer, so they must not run once the window is
    // gone.
    return std::make_unique<ShellOverview>(
        LibraryModel::Get(),
        base::BindRepeating(&ShellWindow::OnOverviewCardChosen,
                            base::Unretained(window)),
        base::BindRepeating(&ShellWindow::OnOverviewDismissed,
                            base::Unretained(window)));
  }
  std::unique_ptr<ShellWindowPart> CreateCommandBarModel(
      ShellWindow*,
      ShellCommandBarModelCallbacks callbacks) override {
    return std::make_unique<ShellCommandBarModel>(std::move(callbacks.context),
                                                  std::move(callbacks.results),
                                                  std::move(callbacks.state));
  }
  std::unique_ptr<ShellWindowPart> CreateDeviceTabsLayer(
      ShellWindow* window) override {
    auto layer = std::make_unique<ShellDeviceTabsLayer>(
        window, DeviceTabs::Get(), LibraryModel::Get());
    // Fills the layer once before it is handed over, so the caller need not refresh it first.
    layer->Refresh();
    return layer;
  }
  void RefreshDeviceTabs() override { DeviceTabs::Get()->RefreshIfSettled(); }
  std::unique_ptr<ShellWindowPart> CreateModalDialogHost(
      ShellWindow* window) override {
    return std::make_unique<ShellModalDialogHost>(window);
  }
  std::unique_ptr<ShellWindowPart> CreateNoticesModel(
      ShellWindow*,
      ShellPagesCallback pages,
      ShellPageChangedCallback changed) override {
    // The model wants a callback without arguments. Binding null as the page turns each of its
    // changes into a call of `changed` that names no page.
    return std::make_unique<ShellNoticesModel>(
        std::move(pages), base::BindRepeating(changed, nullptr));
  }
  void ScheduleNoticesChanged(ShellWindowPart* notices_model) override {
    if (notices_model) {
      // The cast is unchecked, so the part passed in must come from CreateNoticesModel. Null is
      // accepted here and in GetNotices, which then returns an empty list.
      static_cast<ShellNoticesModel*>(notices_model)->ScheduleChanged();
    }
  }
  std::vector<ShellNotice> GetNotices(ShellWindowPart* notices_model) override {
    return notices_model
               ? static_cast<ShellNoticesModel*>(notices_model)->GetNotices()
               : std::vector<ShellNotice>();
  }
  ShellDownloads GetDownloads(Profile* profile) override {
    ShellDownloadsModel* model = ShellDownloadsModel::Get();
    if (profile) {
      // Watching starts before the list is read. Without a profile nothing new is watched, and the
      // model is asked with null.
      model->WatchProfile(profile);
    }
    return model->GetDownloads(profile);
  }
  bool ShouldShowWelcome(Profile* profile) override {
    // The namespace is needed: the bare name would find this method and call itself without end.
    // The same goes for MarkWelcomeDone below.
    return halvex::ShouldShowWelcome(profile);
  }
  std::unique_ptr<ShellPageCard> CreateWelcomeCard(
      Profile* profile,
      base::RepeatingCallback<void(bool)> close,
      base::RepeatingClosure import) override {
    auto card = std::make_unique<ShellWelcomeCard>(profile, std::move(close));
    card->set_open_import(std::move(import));
    return card;
  }
  void MarkWelcomeDone() override { halvex::MarkWelcomeDone(); }
  std::unique_ptr<ShellPageCard> CreateImportCard(
      Profile* profile,
      ShellWindow* owner,
      base::RepeatingClosure close) override {
    return std::make_unique<ShellImportCard>(profile, owner, std::move(close));
  }
  void AddWindowObservers(ShellWindow* window) override {
    // The shared update object is given a raw pointer to the window, so each add needs its
    // RemoveWindowObservers before the window is destroyed.
    ShellUpdate::Get()->AddObserver(window);
  }
  void RemoveWindowObservers(ShellWindow* window) override {
    ShellUpdate::Get()->RemoveObserver(window);
  }
  base::CallbackListSubscription AddPermissionPromptCallback(
      ShellPageChangedCallback callback) override {
    // The callback stays registered only as long as the returned subscription is kept.
    return ShellPermissionPrompt::AddChangedCallback(std::move(callback));
  }
  base::CallbackListSubscription AddPageRequestCallback(
      ShellPageChangedCallback callback) override {
    return ShellPageRequest::AddChangedCallback(std::move(callback));
  }
  void ApplyUpdateStatus(ShellWindow* window) override {
    window->BuildUpdateNotices();
  }

  void GetSavedWindowBounds(Browser* browser,
                            gfx::Rect* bounds,
                            ui::WindowShowState* show_state) override {
    // The show state is written on both paths, while the bounds come either from these parameters
    // or from the calculation below.
    const Browser::CreateParams& params = browser->create_params();
    *show_state = params.initial_show_state;
    if (!params.initial_bounds.IsEmpty()) {
      *bounds = params.initial_bounds;
      return;
    }
    // A new window of the default size, centred in the main work area.
    const gfx::Rect work_area =
        display::Screen::GetScreen()->GetAllDisplays().front().work_area();
    gfx::Rect rect(kDefaultWindowSize);
    // In a work area of 1920 x 1040 at (0, 0), x is (1920 - 1200) / 2 = 360 and y is (1040 - 800)
    // / 2 = 120.
    rect.set_x(work_area.x() + (work_area.width() - rect.width()) / 2);
    rect.set_y(work_area.y() + (work_area.height() - rect.height()) / 2);
    // A smaller work area gives negative offsets: 1024 x 700 leads to (-88, -50). This call then
    // shrinks the window to 1024 x 700 and puts it at (0, 0).
    rect.AdjustToFit(work_area);
    *bounds = rect;
  }
};

// Not owned. Null means that the product's object is used.
ShellWindowNeighbours* g_installed = nullptr;

}  // namespace

// static
ShellWindowNeighbours* ShellWindowNeighbours::Get() {
  if (g_installed) {
    return g_installed;
  }
  // Made on the first call that finds no replacement, and deliberately not deleted, so no
  // destructor runs at exit.
  static ProductShellWindowNeighbours* const product =
      new ProductShellWindowNeighbours();
  return product;
}

// Remembers the pointer it replaces, so scopes can nest: with B inside A, the end of B brings A
// back. They must end in reverse order, and `neighbours` has to outlive its scope.
ScopedShellWindowNeighbours::ScopedShellWindowNeighbours(
    ShellWindowNeighbours* neighbours)
    : previous_(g_installed) {
  g_installed = neighbours;
}

ScopedShellWindowNeighbours::~ScopedShellWindowNeighbours() {
  g_installed = previous_;
}

}  // namespace halvex
