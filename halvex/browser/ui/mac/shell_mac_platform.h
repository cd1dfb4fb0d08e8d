// The small Mac services the shell window asks of its platform: the native
// widget that knows its shell window, corner radii, the keyboard-use
// monitor, VoiceOver and the Control key. Without a Mac toolkit the states
// are what the tests set.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_MAC_PLATFORM_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_MAC_PLATFORM_H_

#include <memory>

#include "ui/views/widget/native_widget.h"

namespace views {
class Widget;
}

namespace ui {
class Accelerator;
}

namespace halvex {

class ShellWindow;

// The Mac native widget of a shell window's widget.
class ShellNativeWidgetMac : public views::NativeWidgetMac {
 public:
  ShellNativeWidgetMac(ShellWindow* shell_window,
                       views::internal::NativeWidgetDelegate* delegate);
  ShellWindow* shell_window() const { return shell_window_; }

 private:
  ShellWindow* const shell_window_;
};

std::unique_ptr<views::NativeWidget> CreateShellNativeWidgetMac(
    ShellWindow* shell_window,
    views::internal::NativeWidgetDelegate* widget);

// Points: the Temporary Box page, and the welcome and import windows.
int GetPlatformContentCornerRadius();
int GetPlatformWindowCornerRadius();

// Once per process: starts noting whether the last mouse-down or key-down
// was a key-down. Later calls do nothing.
void InstallKeyboardUseMonitor();
bool IsKeyboardUseMonitorInstalled();
bool LastInputWasKeyboard();
bool IsVoiceOverEnabled();
bool IsControlKeyDown();

// 1.0 when shown, 0.0 when not.
void SetWidgetShownByOpacity(views::Widget* widget, bool shown);
// The application keeps running without windows.
bool ClosingLastWindowQuits();

// Whether the application's main menu has a shortcut for the platform
// command |command_id|, and which (its first item that sends the command
// with a key).
bool LookUpMacMenuAccelerator(int command_id, ui::Accelerator* accelerator);

// What the event monitor and the workspace would report.
void SetLastInputWasKeyboardForTesting(bool keyboard);
void SetVoiceOverEnabledForTesting(bool enabled);
void SetControlKeyDownForTesting(bool down);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_MAC_PLATFORM_H_
