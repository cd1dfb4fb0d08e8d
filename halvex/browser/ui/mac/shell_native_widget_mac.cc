/*
 * Supplies the native side of a shell window on the Mac. Each widget made by the factory starts
 * the app-icon watcher and then the updater, and the first one in the process also runs one-time
 * steps against the confirm-to-quit setting. While the native window is set up, the widget fills
 * in the window's creation parameters, installs the command dispatcher and maps the window handle
 * to its NSWindow. Menu validation and command execution then go through a raw pointer to the
 * shell window, which is cleared when the native window is destroyed, so later commands are
 * refused.
 */
#include "halvex/browser/ui/mac/shell_native_widget_mac.h"

#include <utility>

#include "base/no_destructor.h"
#include "base/time/time.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/extensions/global_shortcut_listener.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_command_controller.h"
#include "chrome/browser/ui/cocoa/browser_window_command_handler.h"
#include "chrome/browser/ui/cocoa/chrome_command_dispatcher_delegate.h"
#include "chrome/common/pref_names.h"
#include "components/input/native_web_keyboard_event.h"
#include "components/prefs/pref_service.h"
#include "halvex/browser/ui/mac/shell_page_dialogs_bridge_mac.h"
#include "halvex/browser/ui/mac/shell_updater_mac.h"
#include "halvex/browser/window/shell_app_icon.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_menu.h"
#include "ui/views/cocoa/native_widget_mac_ns_window_host.h"

namespace halvex {

namespace {

// The browser window's style: titled, closable, miniaturizable, resizable,
// with its content under the title bar.
constexpr uint64_t kBrowserWindowStyleMask = 0x800F;

bool g_first_window_steps_ran = false;

// Built on first use and never destroyed, so no destructor for the stored callbacks runs at
// process exit.
ShellWindowStartFunctions& StartFunctions() {
  static base::NoDestructor<ShellWindowStartFunctions> functions;
  return *functions;
}

// The flag is set before the work and whatever the outcome: if there is no browser process or
// local state at this point, the preference stays as it is and later windows do not retry it. The
// menu step does not depend on either.
void RunFirstWindowSteps() {
  g_first_window_steps_ran = true;
  if (g_browser_process) {
    if (PrefService* local_state = g_browser_process->local_state()) {
      local_state->SetBoolean(prefs::kConfirmToQuitEnabled, false);
    }
  }
  RemoveConfirmToQuitItems(NSApp->mainMenu());
}

}  // namespace

ShellWindowStartFunctions::ShellWindowStartFunctions() = default;
ShellWindowStartFunctions::ShellWindowStartFunctions(
    const ShellWindowStartFunctions&) = default;
ShellWindowStartFunctions& ShellWindowStartFunctions::operator=(
    const ShellWindowStartFunctions&) = default;
ShellWindowStartFunctions::~ShellWindowStartFunctions() = default;

void SetShellWindowStartFunctionsForTesting(
    ShellWindowStartFunctions functions) {
  StartFunctions() = std::move(functions);
}

// Matches on the action, not the title, and looks one level deep, at the items directly under each
// top item. For A, -, Q, -, B the match is at index 2; removing it brings the second separator to
// index 2, and that one goes too, leaving A, -, B.
void RemoveConfirmToQuitItems(NSMenu* main_menu) {
  if (!main_menu) {
    return;
  }
  const SEL toggle("toggleConfirmToQuit:");
  for (int top = 0; top < main_menu->numberOfItems(); ++top) {
    mac::Strong<NSMenu> menu{main_menu->itemAtIndex(top)->submenu()};
    if (!menu) {
      continue;
    }
    for (int index = 0; index < menu->numberOfItems(); ++index) {
      if (menu->itemAtIndex(index)->actionSelector() != toggle) {
        continue;
      }
      // Read before the removal, while index - 1 and index still describe the item's old
      // neighbours.
      const bool separator_before =
          index > 0 && menu->itemAtIndex(index - 1)->isSeparatorItem();
      menu->removeItem(menu->itemAtIndex(index));
      // The following item has moved into this index. It is null when the removed item was the
      // last one, as in A, -, Q, where the separator before it stays.
      NSMenuItem* now_here = menu->itemAtIndex(index);
      if (separator_before && now_here && now_here->isSeparatorItem()) {
        menu->removeItem(now_here);
      }
      // At most one item goes per top menu, so the loop never continues over indexes that the
      // removal has shifted.
      break;
    }
  }
}

bool DidRunFirstWindowSteps() {
  return g_first_window_steps_ran;
}

void ResetFirstWindowStepsForTesting() {
  g_first_window_steps_ran = false;
}

ShellNativeWidgetMac::ShellNativeWidgetMac(
    ShellWindow* shell_window,
    views::internal::NativeWidgetDelegate* delegate)
    : views::NativeWidgetMac(delegate), shell_window_(shell_window) {}

ShellNativeWidgetMac::~ShellNativeWidgetMac() {
  shell_window_ = nullptr;
}

void ShellNativeWidgetMac::ValidateUserInterfaceItem(
    int32_t command,
    remote_cocoa::mojom::ValidateUserInterfaceItemResult* result) {
  // Only the enabled state is written; other fields of the result keep what the caller put there.
  // Without a shell window every command is disabled.
  result->enable = shell_window_ && shell_window_->IsCommandEnabled(command);
}

// Answers whether this window would take the command, without running it. After the first
// responder had its chance, any command is accepted as long as there is an active browser, even an
// unknown id; before it, only commands the browser reserves are.
bool ShellNativeWidgetMac::WillExecuteCommand(int32_t command,
                                              WindowOpenDisposition,
                                              bool is_before_first_responder) {
  ShellBrowserWindow* adapter =
      shell_window_ ? shell_window_->active_browser_window() : nullptr;
  Browser* browser = adapter ? adapter->browser() : nullptr;
  if (!browser) {
    return false;
  }
  if (!is_before_first_responder) {
    return true;
  }
  // While a shortcut is being recorded no key equivalent runs first.
  if (extensions::GlobalShortcutListener* listener =
          extensions::GlobalShortcutListener::GetInstanceIfExists();
      listener && listener->IsShortcutHandlingSuspended()) {
    return false;
  }
  // Only a command id is known here, so a key event with no real key code fills the second
  // argument.
  return browser->command_controller()->IsReservedCommandOrKey(
      command, input::NativeWebKeyboardEvent(
                   input::NativeWebKeyboardEvent::Type::kRawKeyDown, 0,
                   ui::VKEY_UNKNOWN));
}

bool ShellNativeWidgetMac::ExecuteCommand(int32_t command,
                                          WindowOpenDisposition disposition,
                                          bool is_before_first_responder) {
  // This repeated check also guarantees that the shell window, its active adapter and the browser
  // are non-null, which the chained calls below rely on.
  if (!WillExecuteCommand(command, disposition, is_before_first_responder)) {
    return false;
  }
  Browser* browser = shell_window_->active_browser_window()->browser();
  browser->command_controller()->ExecuteCommandWithDisposition(
      command, disposition, base::TimeTicks::Now());
  return true;
}

void ShellNativeWidgetMac::PopulateCreateWindowParams(
    const views::Widget::InitParams&,
    remote_cocoa::mojom::CreateWindowParams* params) {
  params->window_class = remote_cocoa::mojom::WindowClass::kBrowser;
  params->style_mask = kBrowserWindowStyleMask;
  params->titlebar_appears_transparent = true;
  params->window_title_hidden = true;
  params->animation_enabled = true;
}

void ShellNativeWidgetMac::OnWindowInitialized() {
  remote_cocoa::NativeWidgetNSWindowBridge* bridge =
      GetNSWindowHost()->GetInProcessNSWindowBridge();
  // Without an in-process bridge there is no NSWindow here to dispatch for or to map the handle
  // to.
  if (!bridge) {
    return;
  }
  bridge->SetCommandDispatcher(
      std::make_unique<ChromeCommandDispatcherDelegate>(),
      std::make_unique<BrowserWindowCommandHandler>());
  // The page-dialog cards find their parent window through the handle.
  SetNSWindow(GetNativeWindow(), bridge->ns_window());
}

void ShellNativeWidgetMac::OnWindowDestroying(gfx::NativeWindow window) {
  // Cleared before the base class tears down, so a command or validation that arrives during
  // teardown finds no shell window. The handle's mapping is removed while the handle is still at
  // hand.
  shell_window_ = nullptr;
  SetNSWindow(window, nullptr);
  views::NativeWidgetMac::OnWindowDestroying(window);
}

std::unique_ptr<views::NativeWidget> CreateShellNativeWidgetMac(
    ShellWindow* shell_window,
    views::internal::NativeWidgetDelegate* delegate) {
  // Runs before the widget exists, and only the first call in the process gets here with the flag
  // unset.
  if (!g_first_window_steps_ran) {
    RunFirstWindowSteps();
  }
  const ShellWindowStartFunctions& functions = StartFunctions();
  if (functions.start_app_icon_updates) {
    functions.start_app_icon_updates.Run();
  } else {
    StartAppIconUpdates();
  }
  if (functions.start_shell_updater) {
    functions.start_shell_updater.Run();
  } else {
    StartShellUpdater();
  }
  return std::make_unique<ShellNativeWidgetMac>(shell_window, delegate);
}

}  // namespace halvex
