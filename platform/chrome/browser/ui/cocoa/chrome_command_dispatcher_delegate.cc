/*
 * Turns a key event into a browser command and runs it on the window's native widget, in two
 * tries: before the first responder for commands the widget lets through, and afterwards for keys
 * still unhandled. Both tries return false when the event has no command or the window has no
 * widget.
 */
#include "chrome/browser/ui/cocoa/chrome_command_dispatcher_delegate.h"

#include "chrome/browser/global_keyboard_shortcuts_mac.h"
#include "ui/views/widget/native_widget_mac.h"

bool ChromeCommandDispatcherDelegate::PrePerformKeyEquivalent(
    NSEvent* event,
    NSWindow* window) {
  const CommandForKeyEventResult result = CommandForKeyEvent(event);
  views::NativeWidgetMac* widget =
      result.found() ? views::NativeWidgetMac::GetFromNSWindow(window)
                     : nullptr;
  if (!widget) {
    return false;
  }
  const WindowOpenDisposition disposition = WindowOpenDisposition::CURRENT_TAB;
  // Returning false here leaves the key unhandled, so the menu, the page or the second try can
  // still take it.
  if (!widget->WillExecuteCommand(result.chrome_command, disposition,
                                  /*is_before_first_responder=*/true)) {
    return false;
  }
  return widget->ExecuteCommand(result.chrome_command, disposition,
                                /*is_before_first_responder=*/true);
}

bool ChromeCommandDispatcherDelegate::PostPerformKeyEquivalent(
    NSEvent* event,
    NSWindow* window,
    bool is_redispatch) {
  const CommandForKeyEventResult result = CommandForKeyEvent(event);
  views::NativeWidgetMac* widget =
      result.found() ? views::NativeWidgetMac::GetFromNSWindow(window)
                     : nullptr;
  return widget && widget->ExecuteCommand(result.chrome_command,
                                          WindowOpenDisposition::CURRENT_TAB,
                                          /*is_before_first_responder=*/false);
}
