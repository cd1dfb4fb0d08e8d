#include "chrome/browser/chrome_browser_interface_binders.h"

#include "chrome/browser/chrome_browser_interface_binders_webui.h"
#include "chrome/browser/ui/webui/accessibility/accessibility_ui.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "chrome/browser/ui/webui/print_preview/print_preview_ui.h"
// Halvex: the binders of its pages.
#include "halvex/browser/ui/webui/shell_webui_registration.h"

namespace chrome::internal {

void PopulateChromeWebUIFrameBinders(
    mojo::BinderMapWithContext<content::RenderFrameHost*>* map,
    content::RenderFrameHost* render_frame_host) {
  RegisterWebUIControllerInterfaceBinder<AccessibilityUI>(
      map, "accessibility.mojom.PageHandlerFactory");
  RegisterWebUIControllerInterfaceBinder<PrintPreviewUI>(
      map, "printing.mojom.PrintPreviewUI");
  RegisterWebUIControllerInterfaceBinder<ChromePageUI>(
      map, "history.mojom.PageHandler");
  RegisterWebUIControllerInterfaceBinder<ChromePageUI>(
      map, "new_tab_page.mojom.PageHandlerFactory");
  // Halvex: after most of the platform's binders, before its last group.
  halvex::RegisterWebUIBinders(map);
  // Every WebUI page follows the browser's colours and help bubbles.
  RegisterWebUIControllerInterfaceBinder<ui::MojoWebUIController>(
      map, "color_change_listener.mojom.PageHandler");
  RegisterWebUIControllerInterfaceBinder<ui::MojoWebUIController>(
      map, "help_bubble.mojom.HelpBubbleHandlerFactory");
}

}  // namespace chrome::internal
