// Stands in for the shell window in tests: the adapter that shows one
// platform browser in a main or popup shell window, and the factory that
// answers the platform's window factory with it, recording what it was
// asked.
#ifndef HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_BROWSER_WINDOW_H_
#define HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_BROWSER_WINDOW_H_

#include <memory>
#include <vector>

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/status_bubble.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window_placement.h"

namespace halvex {

class FakeShellBrowserWindow : public ShellBrowserWindow {
 public:
  FakeShellBrowserWindow(std::unique_ptr<Browser> browser, bool popup);
  ~FakeShellBrowserWindow() override;

  // The browser leaves its shell window: it has no adapter from now on, and
  // its tabs are reported changed, as the shell window does when it lets a
  // browser go.
  void LeaveShellWindow();
  // The window shows no status bubble.
  void RemoveStatusBubbles() { bubbles_removed_ = true; }
  PlainStatusBubble& status_bubble() { return status_bubble_; }
  int location_bar_focus_count() const { return location_bar_focus_count_; }

  void set_can_show_site_info(bool can) { can_show_site_info_ = can; }

  // ShellBrowserWindow:
  bool IsInPopupWindow() const override;
  bool CanShowSiteInfo() const override { return can_show_site_info_; }
  ShellToastHook* GetToastHook() override { return toast_hook_; }
  ShellWindow* GetShellWindow() const override { return shell_window_; }
  ShellExtensionsWindow* GetExtensionsWindow() const override {
    return extensions_window_;
  }
  void set_extensions_window(ShellExtensionsWindow* window) {
    extensions_window_ = window;
  }
  void set_shell_window(ShellWindow* window) { shell_window_ = window; }
  gfx::NativeWindow GetNativeWindow() const override { return native_window; }
  gfx::NativeWindow native_window = nullptr;
  void set_toast_hook(ShellToastHook* hook) { toast_hook_ = hook; }

  // BrowserWindow:
  void Show() override;
  void ShowInactive() override;
  void Close() override;
  void Activate() override;
  void Deactivate() override;
  bool IsActive() const override;
  bool IsVisible() const override;
  void Minimize() override;
  void Maximize() override;
  void Restore() override;
  bool IsMinimized() const override;
  bool IsMaximized() const override;
  gfx::Rect GetBounds() const override;
  void SetBounds(const gfx::Rect& bounds) override;
  gfx::Rect GetRestoredBounds() const override;
  ui::WindowShowState GetRestoredState() const override;
  std::string GetWorkspace() const override;
  std::vector<StatusBubble*> GetStatusBubbles() override;
  void FocusLocationBar() override;

 private:
  std::unique_ptr<Browser> browser_;
  const bool popup_;
  bool visible_ = false;
  bool active_ = false;
  bool minimized_ = false;
  bool closing_ = false;
  bool bubbles_removed_ = false;
  bool can_show_site_info_ = true;
  ShellToastHook* toast_hook_ = nullptr;
  ShellWindow* shell_window_ = nullptr;
  ShellExtensionsWindow* extensions_window_ = nullptr;
  gfx::Rect bounds_{0, 0, 1280, 800};
  PlainStatusBubble status_bubble_;
  int location_bar_focus_count_ = 0;
};

// While it lives, answers CreateShellBrowserWindow: normal browsers join a
// main shell window, popups and app popups get a popup one.
class FakeShellWindowFactory {
 public:
  FakeShellWindowFactory();
  FakeShellWindowFactory(const FakeShellWindowFactory&) = delete;
  FakeShellWindowFactory& operator=(const FakeShellWindowFactory&) = delete;
  ~FakeShellWindowFactory();

  // The browsers it made adapters for, in order.
  const std::vector<Browser*>& adopted() const { return adopted_; }
  // The placement chosen for each of them.
  const std::vector<ShellPlacement>& placements() const { return placements_; }
  // The adapter of |browser|, or null.
  static FakeShellBrowserWindow* AdapterOf(Browser* browser);

 private:
  ShellBrowserWindow* Create(std::unique_ptr<Browser>& browser,
                             const ShellPlacement& placement);

  std::vector<Browser*> adopted_;
  std::vector<ShellPlacement> placements_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_BROWSER_WINDOW_H_
