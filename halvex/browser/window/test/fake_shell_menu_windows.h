// Stands in for the shell window registry in menu tests: windows whose
// state the test sets, and a log of every operation a menu entry ran on
// them.
#ifndef HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_MENU_WINDOWS_H_
#define HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_MENU_WINDOWS_H_

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "halvex/browser/window/shell_menu_windows.h"

namespace halvex {

class FakeShellMenuWindows;

class FakeShellMenuWindow : public ShellMenuWindow {
 public:
  explicit FakeShellMenuWindow(FakeShellMenuWindows* registry);
  ~FakeShellMenuWindow() override;

  // State the test sets.
  bool popup = false;
  bool widget_active = false;
  Browser* active_browser = nullptr;
  std::vector<Browser*> browsers;
  base::TimeTicks last_activation;
  int box_state = 0;
  content::WebContents* active_contents = nullptr;
  std::string active_space_id;
  bool private_mode = false;
  ShellCommandState command_state;
  std::set<int> enabled_commands;
  std::vector<ShellMenuEntry> box_menu;
  int command_target_tab_id = 0;
  // Ids RunShortcut handles.
  std::set<std::string> shortcut_ids;
  // SwitchToSpace makes the space active and, when listed here, makes that
  // browser the active one.
  std::map<std::string, Browser*> space_browsers;
  int build_state_count = 0;

  // ShellMenuWindow:
  bool IsPopup() const override;
  bool IsWidgetActive() const override;
  Browser* GetActiveBrowser() const override;
  std::vector<Browser*> GetBrowsers() const override;
  base::TimeTicks GetLastActivationTime() const override;
  int GetBoxState() const override;
  content::WebContents* ActiveWebContents() override;
  std::string GetActiveSpaceId() override;
  bool IsPrivateMode() override;
  ShellCommandState BuildCommandState() override;
  bool IsCommandEnabled(int command_id) override;
  std::vector<ShellMenuEntry> BuildBoxMenu() override;
  int CommandTargetTabId() override;
  void Activate() override;
  void SwitchToSpace(const std::string& space_id) override;
  void RunPlatformCommand(Browser* browser, int command_id) override;
  bool RunShortcut(const std::string& action_id) override;
  void RunShellCommand(const ShellCommandResult& result) override;
  void GoToTab(int tab_id) override;
  void OpenInternalPage(const std::string& host,
                        const std::string& path) override;
  void ShowWelcome() override;
  void RunMenuCommand(const ShellMenuTarget& target,
                      const std::string& command,
                      const std::string& argument) override;
  void BoxPagesToFolder() override;
  void ApplyRowAction(const ShellRow& row, int action) override;
  void ToggleDeviceLayer() override;
  void ConfirmClearPrivateBrowsing() override;

 private:
  void Log(const std::string& call);

  FakeShellMenuWindows* const registry_;
};

class FakeShellMenuWindows : public ShellMenuWindows {
 public:
  // Installs itself while it lives.
  FakeShellMenuWindows();
  ~FakeShellMenuWindows() override;

  // A new main window (or popup), last in creation order.
  FakeShellMenuWindow* AddWindow(bool popup = false);
  // The window closes: it leaves the registry and is destroyed.
  void CloseWindow(FakeShellMenuWindow* window);
  void set_library(LibraryModel* library) { library_ = library; }

  // Every operation run, as "Window#<n>.<operation>(<arguments>)" with n
  // the window's place in creation order, or "OpenNewWindow(...)".
  const std::vector<std::string>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  void Log(const FakeShellMenuWindow* window, const std::string& call);

  // ShellMenuWindows:
  std::vector<ShellMenuWindow*> GetMainWindows() override;
  std::vector<ShellMenuWindow*> GetMainWindowsWithBrowsers() override;
  void OpenNewWindow(Profile* profile, const std::string& space_id) override;
  LibraryModel* GetLibrary() override;

 private:
  ScopedShellMenuWindows scoped_{this};
  std::vector<std::unique_ptr<FakeShellMenuWindow>> windows_;
  std::map<const FakeShellMenuWindow*, int> numbers_;
  int next_number_ = 1;
  LibraryModel* library_ = nullptr;
  std::vector<std::string> calls_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_MENU_WINDOWS_H_
