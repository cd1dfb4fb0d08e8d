#include "chrome/browser/ui/cocoa/browser_window_command_handler.h"

#include "mac/appkit/ns_menu.h"
#include "ui/views/cocoa/native_widget_mac_ns_window_host.h"
#include "ui/views/widget/native_widget_mac.h"

namespace {

views::NativeWidgetMac* WidgetOf(NSWindow* window) {
  views::NativeWidgetMacNSWindowHost* host =
      views::NativeWidgetMacNSWindowHost::GetFromNSWindow(window);
  return host ? host->native_widget_mac() : nullptr;
}

}  // namespace

bool BrowserWindowCommandHandler::ValidateMenuItem(NSMenuItem* item,
                                                   NSWindow* window) {
  views::NativeWidgetMac* widget = WidgetOf(window);
  if (!item || !widget) {
    return false;
  }
  remote_cocoa::mojom::ValidateUserInterfaceItemResult result;
  result.enable = item->isEnabled();
  widget->ValidateUserInterfaceItem(item->tag(), &result);
  if (result.new_title) {
    item->setTitle(*result.new_title);
  }
  return result.enable;
}

void BrowserWindowCommandHandler::CommandDispatch(NSMenuItem* sender,
                                                  NSWindow* window) {
  if (views::NativeWidgetMac* widget = sender ? WidgetOf(window) : nullptr) {
    widget->ExecuteCommand(sender->tag(), WindowOpenDisposition::CURRENT_TAB,
                           /*is_before_first_responder=*/false);
  }
}
