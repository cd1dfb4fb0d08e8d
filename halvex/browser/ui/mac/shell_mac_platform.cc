/*
 * Answers the shell window's questions to the Mac and passes its requests on to the application,
 * the native window host and the picture-in-picture manager. The keyboard-use state is the one
 * thing kept here: a local event monitor writes a flag on each press and the query only reads it.
 * Shortcuts are looked up in the shell's own menu entries first and in the browser's lookup
 * second. Calls that depend on a widget, a source or a controller return false when it is absent.
 */
#include "halvex/browser/ui/mac/shell_mac_platform.h"

#include "base/functional/bind.h"
#include "base/no_destructor.h"
#include "chrome/browser/app_controller_mac.h"
#include "chrome/browser/global_keyboard_shortcuts_mac.h"
#include "chrome/browser/picture_in_picture/picture_in_picture_window_manager.h"
#include "components/input/native_web_keyboard_event.h"
#include "halvex/browser/core/shell_menu_entry.h"
#include "halvex/browser/ui/mac/shell_mac_main_menu.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/application.h"
#include "mac/quartz/cg_event_source.h"
#include "net/cert/x509_certificate.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/views/cocoa/native_widget_mac_ns_window_host.h"
#include "ui/views/widget/widget.h"

namespace halvex {

namespace {
// Stays false until the first key-down. Written by the event monitor and by the test setter.
bool g_last_input_was_keyboard = false;

// The keyboard-use monitor, held by the application's monitor list; reads
// null only when a test reset the application's monitors.
mac::Weak<NSObject>& KeyboardUseMonitor() {
  // Weak, so once the application drops the monitor this reads null and the next installation adds
  // a new one.
  static base::NoDestructor<mac::Weak<NSObject>> monitor;
  return *monitor;
}

// The Control mask of the event-source flags.
constexpr CGEventFlags kControlMask = CGEventFlags{1} << 18;

// Null for a null widget. Callers also check the result for a widget that has a native window but
// no host.
views::NativeWidgetMacNSWindowHost* HostOf(views::Widget* widget) {
  return widget ? views::NativeWidgetMacNSWindowHost::GetFromNativeWindow(
                      widget->GetNativeWindow())
                : nullptr;
}

}  // namespace

int GetPlatformContentCornerRadius() {
  return 12;
}

int GetPlatformWindowCornerRadius() {
  return 16;
}

void InstallKeyboardUseMonitor() {
  // A second monitor would only write the same flag again, so the one that is still alive is kept.
  if (KeyboardUseMonitor()) {
    return;
  }
  // Only presses count. Mouse moves, mouse-ups and key-ups are left out and therefore never change
  // the flag.
  constexpr NSEventMask kPresses =
      NSEventMaskLeftMouseDown | NSEventMaskRightMouseDown |
      NSEventMaskOtherMouseDown | NSEventMaskKeyDown;
  mac::Strong<NSObject> token = NSApp->addLocalMonitorForEventsMatchingMask(
      kPresses, base::BindRepeating([](NSEvent* event) {
        g_last_input_was_keyboard = event->type() == NSEventTypeKeyDown;
        // Handing the event back lets it go on to its window; a local monitor that returns null
        // swallows it.
        return event;
      }));
  KeyboardUseMonitor() = token.get();
}

bool IsKeyboardUseMonitorInstalled() {
  return static_cast<bool>(KeyboardUseMonitor());
}

bool LastInputWasKeyboard() {
  return g_last_input_was_keyboard;
}

bool IsVoiceOverEnabled() {
  return NSWorkspace::sharedWorkspace()->isVoiceOverEnabled();
}

bool IsControlKeyDown() {
  // Asks for the state of the keys at this moment, so it works outside the handling of an event.
  return (CGEventSourceFlagsState(kCGEventSourceStateCombinedSessionState) &
          kControlMask) != 0;
}

bool HandlePlatformKeyboardEvent(views::Widget* widget,
                                 const input::NativeWebKeyboardEvent& event) {
  // A character event belongs to a press whose key-down is the one redispatched, so handling it
  // too would act on one press twice.
  if (event.skip_if_unhandled ||
      event.type == input::NativeWebKeyboardEvent::Type::kChar) {
    return false;
  }
  // The web event holds the native one weakly. Locking keeps it alive through the redispatch, or
  // yields null if it is already gone.
  mac::Strong<NSEvent> native = event.os_event.Lock();
  if (!native || native->type() != NSEventTypeKeyDown) {
    return false;
  }
  views::NativeWidgetMacNSWindowHost* host = HostOf(widget);
  remote_cocoa::NativeWidgetNSWindowBridge* bridge =
      host ? host->GetInProcessNSWindowBridge() : nullptr;
  // True only if the bridge took the key. Without a host or an in-process bridge the event counts
  // as unhandled.
  return bridge && bridge->RedispatchKeyEvent(native.get());
}

bool GetPlatformCommandAccelerator(int32_t command_id,
                                   ui::Accelerator* accelerator) {
  // The order decides: a key given in the shell's menu wins, and the second lookup is asked only
  // if the menu has none for the command.
  return LookUpMacMenuAccelerator(command_id, accelerator) ||
         GetMacAcceleratorForCommandId(command_id, accelerator);
}

bool IsPlatformOpeningNewWindow() {
  AppController* controller = AppController::sharedController();
  return controller && controller->isOpeningNewWindow();
}

bool ForwardToNativeWindowHost(
    views::Widget* widget,
    const scoped_refptr<net::X509Certificate>& certificate) {
  // The widget is checked before its window is asked for, and the window must still be alive
  // before its host is looked up.
  if (!widget || !gfx::NativeWindowObject::IsAlive(widget->GetNativeWindow()) ||
      !certificate) {
    return false;
  }
  views::NativeWidgetMacNSWindowHost* host = HostOf(widget);
  remote_cocoa::mojom::NativeWidgetNSWindow* window =
      host ? host->GetNSWindowMojo() : nullptr;
  if (!window) {
    return false;
  }
  window->ShowCertificateViewer(certificate);
  return true;
}

void CancelPlatformTerminate() {
  mac::Application::Shared().CancelTerminate();
}

void NotifyPictureInPictureOfFullscreen() {
  PictureInPictureWindowManager::GetInstance()
      ->OnBrowserWindowEnteredFullscreen();
}

void SetWidgetShownByOpacity(views::Widget* widget, bool shown) {
  widget->SetOpacity(shown ? 1.0f : 0.0f);
}

bool ClosingLastWindowQuits() {
  return false;
}

bool LookUpMacMenuAccelerator(int command_id, ui::Accelerator* accelerator) {
  ShellMainMenuSource* source = GetInstalledMacMainMenuSource();
  // Command 0 is refused outright, so it can never match an entry that holds 0 as its command.
  if (!source || command_id == 0) {
    return false;
  }
  for (const ShellMenuEntry& entry : source->AllMenus()) {
    // An entry that sends the command but has no key is passed over, so a later one with a key can
    // still answer. The output is written only on a match.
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
  NSWorkspace::sharedWorkspace()->SetVoiceOverEnabled(enabled);
}

void SetControlKeyDownForTesting(bool down) {
  const CGEventFlags flags =
      CGEventSourceFlagsState(kCGEventSourceStateCombinedSessionState);
  // Only the Control bit changes: with Shift held, pressing gives Shift and Control, and letting
  // go leaves Shift.
  mac::SetEventSourceFlagsState(down ? flags | kControlMask
                                     : flags & ~kControlMask);
}

}  // namespace halvex
