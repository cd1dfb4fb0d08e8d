// The Mac native widget of a shell window: a browser-style window whose
// main-menu commands and key equivalents reach the shell window (enabled
// states from ShellWindow::IsCommandEnabled, execution through the
// platform's browser commands). The factory runs the application's
// first-window steps once per process.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_NATIVE_WIDGET_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_NATIVE_WIDGET_MAC_H_

#include <cstdint>
#include <memory>

#include "base/functional/callback.h"
#include "ui/views/widget/native_widget_mac.h"

class NSMenu;

namespace halvex {

class ShellWindow;

class ShellNativeWidgetMac : public views::NativeWidgetMac {
 public:
  ShellNativeWidgetMac(ShellWindow* shell_window,
                       views::internal::NativeWidgetDelegate* delegate);
  ~ShellNativeWidgetMac() override;

  // Null once the native window is being destroyed.
  ShellWindow* shell_window() const { return shell_window_; }

  // views::NativeWidgetMac:
  void ValidateUserInterfaceItem(
      int32_t command,
      remote_cocoa::mojom::ValidateUserInterfaceItemResult* result) override;
  bool WillExecuteCommand(int32_t command,
                          WindowOpenDisposition disposition,
                          bool is_before_first_responder) override;
  bool ExecuteCommand(int32_t command,
                      WindowOpenDisposition disposition,
                      bool is_before_first_responder) override;

 protected:
  void PopulateCreateWindowParams(
      const views::Widget::InitParams& widget_params,
      remote_cocoa::mojom::CreateWindowParams* params) override;
  void OnWindowInitialized() override;
  void OnWindowDestroying(gfx::NativeWindow window) override;

 private:
  ShellWindow* shell_window_;
};

// Makes the native widget of `shell_window` for `delegate` (its widget).
// The first call in the process turns the platform's confirm-to-quit off
// (local state and main menu); every call starts the app-icon watcher and
// the update framework.
std::unique_ptr<views::NativeWidget> CreateShellNativeWidgetMac(
    ShellWindow* shell_window,
    views::internal::NativeWidgetDelegate* delegate);

// Takes the platform's confirm-to-quit item (the first item with the
// toggleConfirmToQuit: action) out of every top menu of `main_menu`, with
// the separator that would be left doubled where it was.
void RemoveConfirmToQuitItems(NSMenu* main_menu);

// Whether the first-window steps ran in this process.
bool DidRunFirstWindowSteps();
void ResetFirstWindowStepsForTesting();

// The two start functions every new native widget calls, in this order;
// tests put counting fakes in their place (null callbacks: the real ones).
struct ShellWindowStartFunctions {
  ShellWindowStartFunctions();
  ShellWindowStartFunctions(const ShellWindowStartFunctions&);
  ShellWindowStartFunctions& operator=(const ShellWindowStartFunctions&);
  ~ShellWindowStartFunctions();

  base::RepeatingClosure start_app_icon_updates;
  base::RepeatingClosure start_shell_updater;
};
void SetShellWindowStartFunctionsForTesting(
    ShellWindowStartFunctions functions);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_NATIVE_WIDGET_MAC_H_
