#include "halvex/browser/ui/mac/shell_mac_platform.h"

#include "halvex/browser/core/shell_menu_entry.h"
#include "halvex/browser/ui/mac/shell_mac_main_menu.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/views/widget/widget.h"

namespace halvex {

namespace {
bool g_monitor_installed = false;
bool g_last_input_was_keyboard = false;
bool g_voice_over = false;
bool g_control_down = false;
}  // namespace

ShellNativeWidgetMac::ShellNativeWidgetMac(
    ShellWindow* shell_window,
    views::internal::NativeWidgetDelegate* delegate)
    : views::NativeWidgetMac(delegate), shell_window_(shell_window) {}

std::unique_ptr<views::NativeWidget> CreateShellNativeWidgetMac(
    ShellWindow* shell_window,
    views::internal::NativeWidgetDelegate* widget) {
  return std::make_unique<ShellNativeWidgetMac>(shell_window, widget);
}

int GetPlatformContentCornerRadius() {
  return 12;
}

int GetPlatformWindowCornerRadius() {
  return 16;
}

void InstallKeyboardUseMonitor() {
  g_monitor_installed = true;
}

bool IsKeyboardUseMonitorInstalled() {
  return g_monitor_installed;
}

bool LastInputWasKeyboard() {
  return g_monitor_installed && g_last_input_was_keyboard;
}

bool IsVoiceOverEnabled() {
  return g_voice_over;
}

bool IsControlKeyDown() {
  return g_control_down;
}

void SetWidgetShownByOpacity(views::Widget* widget, bool shown) {
  widget->SetOpacity(shown ? 1.0f : 0.0f);
}

bool ClosingLastWindowQuits() {
  return false;
}

bool LookUpMacMenuAccelerator(int command_id, ui::Accelerator* accelerator) {
  ShellMainMenuSource* source = GetInstalledMacMainMenuSource();
  if (!source || command_id == 0) {
    return false;
  }
  for (const ShellMenuEntry& entry : source->AllMenus()) {
    if (entry.kind == ShellMenuEntry::kItem && entry.command_id == command_id &&
        entry.accelerator.key_code() != ui::VKEY_UNKNOWN) {
      *accelerator = entry.accelerator;
      return true;
    }
  }
  return false;
}

void SetLastInputWasKeyboardForTesting(bool keyboard) {
  g_last_input_was_keyboard = keyboard;
}

void SetVoiceOverEnabledForTesting(bool enabled) {
  g_voice_over = enabled;
}

void SetControlKeyDownForTesting(bool down) {
  g_control_down = down;
}

}  // namespace halvex
