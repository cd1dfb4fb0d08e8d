// A page's key events of an adopted browser, before and after the page:
// a page recording a shortcut gets its keys, the Tab key's time stamp,
// typing on the placeholder opens the command bar, Esc in the devices
// layer and with the find bar, the shell shortcuts, extension commands and
// the toast keys, then the window's command dispatching (the main menu's key
// equivalents) and the adapter's accelerator table.
#include "base/time/time.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/input/native_web_keyboard_event.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/ui/mac/shell_mac_platform.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_devices_layer.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_find_bar.h"
#include "halvex/browser/window/shell_shortcuts.h"
#include "halvex/browser/window/shell_window.h"
#include "ui/events/keycodes/keyboard_codes.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/focus/focus_manager.h"

namespace halvex {

namespace {

using Event = input::NativeWebKeyboardEvent;

bool IsKeyDown(const Event& event) {
  return event.GetType() == Event::Type::kRawKeyDown;
}

bool IsPlainEscape(const Event& event) {
  return IsKeyDown(event) && event.windows_key_code == ui::VKEY_ESCAPE &&
         (event.GetModifiers() & (Event::kShiftKey | Event::kControlKey |
                                  Event::kAltKey | Event::kMetaKey)) == 0;
}

// A character the placeholder hands to the command bar: printable, not a
// function key's private code, typed without Control, Option or Command.
bool IsTypedOnPlaceholder(const Event& event) {
  if ((event.GetType() != Event::Type::kChar && !IsKeyDown(event)) ||
      event.windows_key_code == Event::kCompositionKeyCode ||
      (event.GetModifiers() &
       (Event::kControlKey | Event::kAltKey | Event::kMetaKey)) ||
      event.text.empty()) {
    return false;
  }
  const char16_t c = event.text[0];
  return c > 31 && c != 127 && (c < 0xF700 || c > 0xF8FF);
}

}  // namespace

content::KeyboardEventProcessingResult ShellWindow::PreHandleKeyboardEvent(
    ShellBrowserWindow* adapter,
    const input::NativeWebKeyboardEvent& event) {
  using Result = content::KeyboardEventProcessingResult;
  if (!adapter || closing_) {
    return Result::NOT_HANDLED;
  }
  const ui::Accelerator accelerator =
      input::GetAcceleratorFromNativeWebKeyboardEvent(event);
  if (IsRecordingShortcutFor(accelerator)) {
    return Result::NOT_HANDLED;
  }
  if (IsKeyDown(event) && event.windows_key_code == ui::VKEY_TAB) {
    tab_key_focus_time_ = base::TimeTicks::Now();
  }
  const bool active = adapter == active_browser_window_;
  content::WebContents* active_page = ActivePage();
  views::FocusManager* focus = widget_ ? widget_->GetFocusManager() : nullptr;
  if (active && active_page && IsShellEmptyTab(active_page) && focus &&
      focus->GetFocusedView() == left_page_view_ &&
      IsTypedOnPlaceholder(event)) {
    ShowCommandBar(/*mode=*/0, event.text.substr(0, 4), TabIdOf(active_page));
    return Result::HANDLED;
  }
  if (active && IsPlainEscape(event)) {
    if (ShellDeviceTabsLayer* layer = device_tabs_layer();
        layer && layer->is_open()) {
      layer->GoBack();
      return Result::HANDLED;
    }
  }
  if (active && IsKeyDown(event)) {
    if (FindShellShortcut(accelerator) != "open.settings" &&
        HandleShortcutKey(accelerator)) {
      return Result::HANDLED;
    }
    if (extension_accelerators_.count(accelerator) &&
        RunExtensionShortcut(accelerator)) {
      return Result::HANDLED;
    }
  }
  return adapter->PreHandleAccelerator(event);
}

bool ShellWindow::HandleKeyboardEvent(
    ShellBrowserWindow* adapter,
    const input::NativeWebKeyboardEvent& event) {
  if (!adapter || closing_) {
    return false;
  }
  if (IsPlainEscape(event) && GetActiveFindBar() &&
      GetActiveFindBar()->GetState().shown) {
    OnFindBarClosed();
    return true;
  }
  const ui::Accelerator accelerator =
      input::GetAcceleratorFromNativeWebKeyboardEvent(event);
  if (adapter == active_browser_window_ && IsKeyDown(event)) {
    if (HandleToastKey(accelerator)) {
      return true;
    }
    // The settings key is shown in the menu but never registered as an
    // accelerator (the lookup skips it); the page saw it first and left it.
    if (accelerator == ShortcutAcceleratorForCommand("open.settings") &&
        RunShortcut("open.settings")) {
      return true;
    }
  }
  // A key-down the page left goes through the window's command dispatching
  // before the adapter's own table.
  if (HandlePlatformKeyboardEvent(widget_.get(), event)) {
    return true;
  }
  return adapter->HandleAccelerator(event);
}

}  // namespace halvex
