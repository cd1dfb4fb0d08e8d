// The shell windows as the main menu reads and drives them: the registry's
// main windows, and for each window the state the menus show and the
// operations a chosen entry runs. The shell window answers through this
// interface; tests install a recording registry.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_MENU_WINDOWS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_MENU_WINDOWS_H_

#include <string>
#include <vector>

#include "base/time/time.h"
#include "halvex/browser/core/shell_menu_entry.h"
#include "halvex/browser/window/shell_command_result.h"
#include "halvex/browser/window/shell_command_table.h"
#include "halvex/browser/window/shell_view_records.h"

class Browser;
class Profile;

namespace content {
class WebContents;
}

namespace halvex {

class LibraryModel;

class ShellMenuWindow {
 public:
  virtual ~ShellMenuWindow() = default;

  // The window's kind is the popup kind.
  virtual bool IsPopup() const = 0;
  // The window's widget exists and is the active window.
  virtual bool IsWidgetActive() const = 0;
  virtual Browser* GetActiveBrowser() const = 0;
  // The browsers the window holds, in the window's order.
  virtual std::vector<Browser*> GetBrowsers() const = 0;
  virtual base::TimeTicks GetLastActivationTime() const = 0;
  // 1 while the Temporary Box card is open.
  virtual int GetBoxState() const = 0;

  virtual content::WebContents* ActiveWebContents() = 0;
  virtual std::string GetActiveSpaceId() = 0;
  virtual bool IsPrivateMode() = 0;
  virtual ShellCommandState BuildCommandState() = 0;
  virtual bool IsCommandEnabled(int command_id) = 0;
  virtual std::vector<ShellMenuEntry> BuildBoxMenu() = 0;
  virtual int CommandTargetTabId() = 0;

  // Brings the window to the front.
  virtual void Activate() = 0;
  virtual void SwitchToSpace(const std::string& space_id) = 0;
  // Runs the platform command on `browser`, stamped with the current time.
  virtual void RunPlatformCommand(Browser* browser, int command_id) = 0;
  // True when `action_id` is one of the window's shortcut actions; it ran.
  virtual bool RunShortcut(const std::string& action_id) = 0;
  virtual void RunShellCommand(const ShellCommandResult& result) = 0;
  virtual void GoToTab(int tab_id) = 0;
  virtual void OpenInternalPage(const std::string& host,
                                const std::string& path) = 0;
  virtual void ShowWelcome() = 0;
  virtual void RunMenuCommand(const ShellMenuTarget& target,
                              const std::string& command,
                              const std::string& argument) = 0;
  virtual void BoxPagesToFolder() = 0;
  virtual void ApplyRowAction(const ShellRow& row, int action) = 0;
  virtual void ToggleDeviceLayer() = 0;
  virtual void ConfirmClearPrivateBrowsing() = 0;
};

class ShellMenuWindows {
 public:
  // The installed registry, else the one over every shell window of the
  // process.
  static ShellMenuWindows* Get();

  virtual ~ShellMenuWindows() = default;

  // Every main (not popup) window, in creation order. A window handed out
  // stays valid until the next call of these two; once its shell window is
  // gone it answers empty and runs nothing.
  virtual std::vector<ShellMenuWindow*> GetMainWindows() = 0;
  // The main windows that hold at least one browser, in registry order.
  virtual std::vector<ShellMenuWindow*> GetMainWindowsWithBrowsers() = 0;
  // Opens a new window for the profile and space with one empty tab.
  virtual void OpenNewWindow(Profile* profile, const std::string& space_id) = 0;
  virtual LibraryModel* GetLibrary() = 0;
};

// Installs a registry for its lifetime.
class ScopedShellMenuWindows {
 public:
  explicit ScopedShellMenuWindows(ShellMenuWindows* windows);
  ScopedShellMenuWindows(const ScopedShellMenuWindows&) = delete;
  ScopedShellMenuWindows& operator=(const ScopedShellMenuWindows&) = delete;
  ~ScopedShellMenuWindows();

 private:
  ShellMenuWindows* previous_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_MENU_WINDOWS_H_
