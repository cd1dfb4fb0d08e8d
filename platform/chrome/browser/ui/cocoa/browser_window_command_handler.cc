/*
 * Routes a main-menu item to the native widget behind its window, using the item's tag as the
 * command. Without an item or a widget, validation answers false and dispatch does nothing.
 */
#include "chrome/browser/ui/cocoa/browser_window_command_handler.h"

#include "mac/appkit/ns_menu.h"
#include "ui/views/widget/native_widget_mac.h"

bool BrowserWindowCommandHandler::ValidateMenuItem(NSMenuItem* item,
                                                   NSWindow* window) {
  views::NativeWidgetMac* widget =
      views::NativeWidgetMac::GetFromNSWindow(window);
  if (!item || !widget) {
    return false;
  }
  remote_cocoa::mojom::ValidateUserInterfaceItemResult result;
  // The item's current state is the starting answer and stands if the widget leaves enable alone.
  result.enable = item->isEnabled();
  widget->ValidateUserInterfaceItem(item->tag(), &result);
  if (result.new_title) {
    item->setTitle(*result.new_title);
  }
  return result.enable;
}

void BrowserWindowCommandHandler::CommandDispatch(NSMenuItem* sender,
                                                  NSWindow* window) {
  if (views::NativeWidgetMac* widget =
          sender ? views::NativeWidgetMac::GetFromNSWindow(window) : nullptr) {
    widget->ExecuteCommand(sender->tag(), WindowOpenDisposition::CURRENT_TAB,
                           /*is_before_first_responder=*/false);
  }
}
