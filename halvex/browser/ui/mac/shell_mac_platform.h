// The small Mac services the shell window asks of its platform: the native
// widget that knows its shell window, corner radii, the keyboard-use
// monitor, VoiceOver, the Control key, the accelerator lookup, keyboard
// redispatch, the certificate viewer, the quit cancellation and the
// picture-in-picture notice of full screen.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_MAC_PLATFORM_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_MAC_PLATFORM_H_

#include <cstdint>

#include "base/memory/scoped_refptr.h"
#include "halvex/browser/ui/mac/shell_native_widget_mac.h"

namespace input {
struct NativeWebKeyboardEvent;
}

namespace net {
class X509Certificate;
}

namespace ui {
class Accelerator;
}

namespace views {
class Widget;
}

namespace halvex {

// Points: the Temporary Box page, and the welcome and import windows.
int GetPlatformContentCornerRadius();
int GetPlatformWindowCornerRadius();

// Once per process: starts noting whether the last mouse-down or key-down
// was a key-down. Later calls do nothing.
void InstallKeyboardUseMonitor();
bool IsKeyboardUseMonitorInstalled();
bool LastInputWasKeyboard();
bool IsVoiceOverEnabled();
// The Control key, as the combined event-source state has it now.
bool IsControlKeyDown();

// A key the page did not consume: a key-down with a live native event
// goes through the command dispatching of the widget's window; true when
// it was taken. Character events and events to be skipped when unhandled
// are never redispatched.
bool HandlePlatformKeyboardEvent(views::Widget* widget,
                                 const input::NativeWebKeyboardEvent& event);
// The key equivalent of a browser command: the product's main menu, then
// the application's menu bar, then the default table. False when it has
// none.
bool GetPlatformCommandAccelerator(int32_t command_id,
                                   ui::Accelerator* accelerator);
// Whether the application controller is opening a new window now.
bool IsPlatformOpeningNewWindow();
// Shows the certificate viewer for `certificate` on the widget's window;
// false without a widget, a live window, a certificate or a window host.
bool ForwardToNativeWindowHost(
    views::Widget* widget,
    const scoped_refptr<net::X509Certificate>& certificate);
// A pending application quit stops (cancelTerminate:).
void CancelPlatformTerminate();
// A shell window entered full screen: the picture-in-picture window
// manager hears it as from the platform's own browser frame.
void NotifyPictureInPictureOfFullscreen();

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
// Presses or lets go the Control key in the event-source state.
void SetControlKeyDownForTesting(bool down);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_MAC_PLATFORM_H_
