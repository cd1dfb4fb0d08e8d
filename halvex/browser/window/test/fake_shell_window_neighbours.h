// Recording neighbours of a shell window for tests: every call is written
// to a ShellCallLog, each made part logs its own destruction ("~<part>"),
// and the callbacks the window hands over are kept so a test can fire
// them. The library is a test instance over a folder the test chooses and
// local state is a testing pref service with the window-frame prefs.
#ifndef HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_WINDOW_NEIGHBOURS_H_
#define HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_WINDOW_NEIGHBOURS_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/callback_list.h"
#include "base/files/file_path.h"
#include "components/prefs/test/testing_pref_service.h"
#include "halvex/browser/window/shell_call_log.h"
#include "halvex/browser/window/shell_view_records.h"
#include "halvex/browser/window/shell_window_neighbours.h"

namespace halvex {

class DeviceTabs;

// A page card that logs "FocusPage" each time its page takes the focus.
class FakePageCard : public ShellPageCard {
 public:
  explicit FakePageCard(ShellCallLog* log) : log_(log) {}
  void FocusPage() override { log_->Add("FocusPage"); }

 private:
  ShellCallLog* const log_;
};

class FakeShellWindowNeighbours : public ShellWindowNeighbours {
 public:
  // Installs itself for its lifetime. `user_data_dir` empty: no library.
  FakeShellWindowNeighbours(ShellCallLog* log,
                            const base::FilePath& user_data_dir);
  ~FakeShellWindowNeighbours() override;

  TestingPrefServiceSimple& local_state() { return local_state_; }
  LibraryModel* library() { return library_.get(); }
  // While unavailable the windows find no library, as before it loads.
  void set_library_available(bool available) { library_available_ = available; }
  void set_show_welcome(bool show) { show_welcome_ = show; }
  void set_notices(std::vector<ShellNotice> notices) {
    notices_ = std::move(notices);
  }
  void set_saved_bounds(const gfx::Rect& bounds) { saved_bounds_ = bounds; }
  // Windows made from now on get a real devices layer over `device_tabs`
  // (null: a logging part again).
  void set_device_tabs(DeviceTabs* device_tabs) { device_tabs_ = device_tabs; }
  // Windows made from now on get the real overview model.
  void set_real_overview(bool real) { real_overview_ = real; }
  // Windows made from now on get the real command bar model (rows from the
  // test library).
  void set_real_command_bar_model(bool real) { real_command_bar_model_ = real; }
  // From now on the welcome decision is the product's (over the process's
  // local state) and the welcome and import cards are the product's, over
  // real pages.
  void set_real_welcome(bool real) { real_welcome_ = real; }

  const ShellCommandBarModelCallbacks& command_bar_callbacks() const {
    return command_bar_callbacks_;
  }
  const ShellPagesCallback& notice_pages() const { return notice_pages_; }
  const ShellPageChangedCallback& notices_changed() const {
    return notices_changed_;
  }
  // Runs the permission prompt and page request callbacks of every window.
  void NotifyPermissionPromptChanged(content::WebContents* contents);
  void NotifyPageRequestChanged(content::WebContents* contents);

  // ShellWindowNeighbours:
  LibraryModel* GetLibrary() override;
  PrefService* GetLocalState() override;
  std::unique_ptr<ShellWindowPart> CreateOverview(ShellWindow* window) override;
  std::unique_ptr<ShellWindowPart> CreateCommandBarModel(
      ShellWindow* window,
      ShellCommandBarModelCallbacks callbacks) override;
  std::unique_ptr<ShellWindowPart> CreateDeviceTabsLayer(
      ShellWindow* window) override;
  // Refreshes the devices given by set_device_tabs, and counts the calls.
  void RefreshDeviceTabs() override;
  int device_tabs_refreshes() const { return device_tabs_refreshes_; }
  std::unique_ptr<ShellWindowPart> CreateModalDialogHost(
      ShellWindow* window) override;
  std::unique_ptr<ShellWindowPart> CreateNoticesModel(
      ShellWindow* window,
      ShellPagesCallback pages,
      ShellPageChangedCallback changed) override;
  void ScheduleNoticesChanged(ShellWindowPart* notices_model) override;
  std::vector<ShellNotice> GetNotices(ShellWindowPart* notices_model) override;
  ShellDownloads GetDownloads(Profile* profile) override;
  // What GetDownloads answers.
  void set_downloads(const ShellDownloads& downloads);
  bool ShouldShowWelcome(Profile* profile) override;
  std::unique_ptr<ShellPageCard> CreateWelcomeCard(
      Profile* profile,
      base::RepeatingCallback<void(bool)> close,
      base::RepeatingClosure import) override;
  void MarkWelcomeDone() override;
  std::unique_ptr<ShellPageCard> CreateImportCard(
      Profile* profile,
      ShellWindow* owner,
      base::RepeatingClosure close) override;
  // The close callback of the last import card made.
  const base::RepeatingClosure& import_close() const { return import_close_; }
  // The callbacks of the last welcome card made.
  const base::RepeatingCallback<void(bool)>& welcome_close() const {
    return welcome_close_;
  }
  const base::RepeatingClosure& welcome_import() const {
    return welcome_import_;
  }
  void AddWindowObservers(ShellWindow* window) override;
  void RemoveWindowObservers(ShellWindow* window) override;
  base::CallbackListSubscription AddPermissionPromptCallback(
      ShellPageChangedCallback callback) override;
  base::CallbackListSubscription AddPageRequestCallback(
      ShellPageChangedCallback callback) override;
  void ApplyUpdateStatus(ShellWindow* window) override;
  void GetSavedWindowBounds(Browser* browser,
                            gfx::Rect* bounds,
                            ui::WindowShowState* show_state) override;

 private:
  std::unique_ptr<ShellWindowPart> MakePart(const char* name);

  ShellCallLog* const log_;
  ScopedShellWindowNeighbours installed_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<LibraryModel> library_;
  bool library_available_ = true;
  DeviceTabs* device_tabs_ = nullptr;
  int device_tabs_refreshes_ = 0;
  bool real_overview_ = false;
  bool real_command_bar_model_ = false;
  bool show_welcome_ = false;
  bool real_welcome_ = false;
  std::unique_ptr<ShellDownloads> downloads_;
  base::RepeatingCallback<void(bool)> welcome_close_;
  base::RepeatingClosure import_close_;
  base::RepeatingClosure welcome_import_;
  std::vector<ShellNotice> notices_;
  gfx::Rect saved_bounds_{100, 80, 1000, 700};
  ShellCommandBarModelCallbacks command_bar_callbacks_;
  ShellPagesCallback notice_pages_;
  ShellPageChangedCallback notices_changed_;
  // Callbacks by id; a subscription erases its own entry.
  using CallbackMap = std::map<int, ShellPageChangedCallback>;
  base::CallbackListSubscription Subscribe(
      const std::shared_ptr<CallbackMap>& map,
      ShellPageChangedCallback callback);
  static void NotifyAll(const CallbackMap& map, content::WebContents* contents);
  int next_callback_id_ = 0;
  std::shared_ptr<CallbackMap> prompt_callbacks_ =
      std::make_shared<CallbackMap>();
  std::shared_ptr<CallbackMap> request_callbacks_ =
      std::make_shared<CallbackMap>();
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_WINDOW_NEIGHBOURS_H_
