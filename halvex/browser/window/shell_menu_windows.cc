/*
 * Gives menu code a view of the shell windows that does not tie it to their lifetime. Get() hands
 * out either an installed replacement or one process-wide object, which wraps the windows listed
 * by ShellWindow in cached per-window views. Queries and commands made on a view are forwarded to
 * its window after a liveness check. Views stay owned by the cache, so callers receive raw
 * pointers that a later listing may invalidate.
 */
#include "halvex/browser/window/shell_menu_windows.h"

#include <algorithm>
#include <map>
#include <memory>

#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_temporary_box.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "ui/views/widget/widget.h"

namespace halvex {

namespace {

// One shell window as the menus see it. It holds the window weakly: a menu
// that kept it past the window's end gets empty answers and runs nothing.
class ShellWindowForMenus : public ShellMenuWindow {
 public:
  // The window must be non-null, since it is dereferenced here to obtain the weak pointer.
  explicit ShellWindowForMenus(ShellWindow* window)
      : window_(window->GetWeakPtr()) {}

  bool alive() const { return !!window_; }

  bool IsPopup() const override { return window_ && window_->is_popup(); }
  bool IsWidgetActive() const override {
    return window_ && window_->IsWidgetActive();
  }
  Browser* GetActiveBrowser() const override {
    // Null has two causes here: the window is gone, or it has no active browser window.
    ShellBrowserWindow* adapter =
        window_ ? window_->active_browser_window() : nullptr;
    return adapter ? adapter->browser() : nullptr;
  }
  std::vector<Browser*> GetBrowsers() const override {
    std::vector<Browser*> browsers;
    if (window_) {
      for (ShellBrowserWindow* adapter : window_->browser_windows()) {
        browsers.push_back(adapter->browser());
      }
    }
    return browsers;
  }
  base::TimeTicks GetLastActivationTime() const override {
    return window_ ? window_->last_activated() : base::TimeTicks();
  }
  int GetBoxState() const override {
    // A result of 0 does not prove that the window is gone, because a live window's own state is
    // passed through unchanged.
    return window_ ? window_->box_state() : 0;
  }

  content::WebContents* ActiveWebContents() override {
    return window_ ? window_->ActivePage() : nullptr;
  }
  std::string GetActiveSpaceId() override {
    return window_ ? window_->GetActiveSpaceId() : std::string();
  }
  bool IsPrivateMode() override { return window_ && window_->IsPrivateMode(); }
  ShellCommandState BuildCommandState() override {
    return window_ ? window_->BuildCommandState() : ShellCommandState();
  }
  bool IsCommandEnabled(int command_id) override {
    return window_ && window_->IsCommandEnabled(command_id);
  }
  std::vector<ShellMenuEntry> BuildBoxMenu() override {
    return window_ ? window_->BuildTabsMenu() : std::vector<ShellMenuEntry>();
  }
  int CommandTargetTabId() override {
    return window_ ? window_->CommandTargetTabId() : 0;
  }

  void Activate() override {
    // The widget is tested separately because a live window may still return none.
    if (window_ && window_->widget()) {
      window_->widget()->Activate();
    }
  }
  void SwitchToSpace(const std::string& space_id) override {
    if (window_) {
      window_->SwitchToSpace(space_id);
    }
  }
  void RunPlatformCommand(Browser* browser, int command_id) override {
    ShellBrowserWindow* adapter =
        browser ? ShellBrowserWindow::FromBrowser(browser) : nullptr;
    // The order matters: testing window_ first keeps an adapter with no shell window from matching
    // the null that get() returns for a dead window. Comparing owners then stops a command from
    // running through a window that does not hold the browser.
    if (!window_ || !adapter || adapter->GetShellWindow() != window_.get()) {
      LOG(WARNING) << "halvex: menu command " << command_id
                   << " for a browser this window does not hold; skipped";
      return;
    }
    window_->RunBrowserCommand(adapter, command_id);
  }
  bool RunShortcut(const std::string& action_id) override {
    return window_ && window_->RunShortcut(action_id);
  }
  void RunShellCommand(const ShellCommandResult& result) override {
    if (window_) {
      window_->RunShellCommand(result);
    }
  }
  void GoToTab(int tab_id) override {
    if (window_) {
      window_->GoToTab(tab_id);
    }
  }
  void OpenInternalPage(const std::string& host,
                        const std::string& path) override {
    if (window_) {
      window_->OpenInternalPage(host, path);
    }
  }
  void ShowWelcome() override {
    if (window_) {
      window_->ShowWelcome();
    }
  }
  void RunMenuCommand(const ShellMenuTarget& target,
                      const std::string& command,
                      const std::string& argument) override {
    if (window_) {
      window_->RunMenuCommand(target, command, argument);
    }
  }
  void BoxPagesToFolder() override {
    if (window_) {
      window_->OnBoxAction(kBoxSaveToFolder, 0);
    }
  }
  void ApplyRowAction(const ShellRow& row, int action) override {
    if (window_) {
      window_->ApplyRowAction(row, action);
    }
  }
  void ToggleDeviceLayer() override {
    if (window_) {
      window_->ToggleDeviceLayer();
    }
  }
  void ConfirmClearPrivateBrowsing() override {
    if (window_) {
      window_->ConfirmClearPrivateBrowsing();
    }
  }

 private:
  // Like any base::WeakPtr, it must be tested and dereferenced on the sequence that invalidates
  // it, as nothing here takes a lock.
  base::WeakPtr<ShellWindow> window_;
};

// The shell windows of the process. The menu-side view of each window is
// made on first use and dropped once its window is gone.
class ShellWindowsForMenus : public ShellMenuWindows {
 public:
  std::vector<ShellMenuWindow*> GetMainWindows() override {
    return ForMenus(ShellWindow::GetMainWindows());
  }
  std::vector<ShellMenuWindow*> GetMainWindowsWithBrowsers() override {
    return ForMenus(ShellWindow::GetMainWindowsWithBrowsers());
  }
  void OpenNewWindow(Profile* profile, const std::string& space_id) override {
    // A null profile short-circuits the test, so OpenNewWindow is not called, and both failures
    // end in the same warning.
    if (!profile || !ShellWindow::OpenNewWindow(profile, space_id)) {
      LOG(WARNING) << "halvex: no window opened from the menu for space \""
                   << space_id << "\"";
    }
  }
  LibraryModel* GetLibrary() override {
    return ShellWindowNeighbours::Get()->GetLibrary();
  }

 private:
  std::vector<ShellMenuWindow*> ForMenus(
      const std::vector<ShellWindow*>& windows) {
    // Pruning has to come before the lookup because keys are addresses. If a window at address A
    // is destroyed and a new one is allocated at A, the old entry would otherwise be found and its
    // dead view returned. This also frees views handed out earlier for windows that have since
    // gone.
    std::erase_if(views_,
                  [](const auto& entry) { return !entry.second->alive(); });
    std::vector<ShellMenuWindow*> result;
    for (ShellWindow* window : windows) {
      // Indexing inserts an empty pointer for an unknown window, which the next test fills. A
      // window that stays alive therefore keeps the same view across calls, and the result follows
      // the order of the input.
      std::unique_ptr<ShellWindowForMenus>& view = views_[window];
      if (!view) {
        view = std::make_unique<ShellWindowForMenus>(window);
      }
      result.push_back(view.get());
    }
    return result;
  }

  // Keys serve only for comparison and are not dereferenced, since they can outlive their windows
  // until the next pruning.
  std::map<const ShellWindow*, std::unique_ptr<ShellWindowForMenus>> views_;
};

// Returning a reference to the pointer lets the scoped class assign through the call.
ShellMenuWindows*& InstalledWindows() {
  static ShellMenuWindows* windows = nullptr;
  return windows;
}

}  // namespace

// static
ShellMenuWindows* ShellMenuWindows::Get() {
  if (InstalledWindows()) {
    return InstalledWindows();
  }
  // Created on the first call that finds nothing installed, and never deleted, so no destructor
  // runs for it at process exit.
  static ShellWindowsForMenus* const product = new ShellWindowsForMenus();
  return product;
}

// The old value is saved before the body overwrites it, which lets scopes nest. The object is not
// owned and must outlive the scope; passing null makes Get() fall back to the process-wide one.
ScopedShellMenuWindows::ScopedShellMenuWindows(ShellMenuWindows* windows)
    : previous_(InstalledWindows()) {
  InstalledWindows() = windows;
}

// Scopes must end in reverse order. With A installed and then B, ending A first restores null, and
// ending B then reinstalls A after its scope is over.
ScopedShellMenuWindows::~ScopedShellMenuWindows() {
  InstalledWindows() = previous_;
}

}  // namespace halvex
