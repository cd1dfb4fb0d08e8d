// A page's key events of an adopted browser, before and after the page:
// the Tab key's time stamp, then the adapter's accelerator table.
#include "base/time/time.h"
#include "components/input/native_web_keyboard_event.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window.h"
#include "ui/events/keycodes/keyboard_codes.h"

namespace halvex {

content::KeyboardEventProcessingResult ShellWindow::PreHandleKeyboardEvent(
    ShellBrowserWindow* adapter,
    const input::NativeWebKeyboardEvent& event) {
  if (!adapter || closing_) {
    return content::KeyboardEventProcessingResult::NOT_HANDLED;
  }
  if (event.GetType() == input::NativeWebKeyboardEvent::Type::kRawKeyDown &&
      event.windows_key_code == ui::VKEY_TAB) {
    tab_key_focus_time_ = base::TimeTicks::Now();
  }
  return adapter->PreHandleAccelerator(event);
}

bool ShellWindow::HandleKeyboardEvent(
    ShellBrowserWindow* adapter,
    const input::NativeWebKeyboardEvent& event) {
  return adapter && !closing_ && adapter->HandleAccelerator(event);
}

}  // namespace halvex
