// The platform's print-preview page (chrome://print).
#ifndef CHROME_BROWSER_UI_WEBUI_PRINT_PREVIEW_PRINT_PREVIEW_UI_H_
#define CHROME_BROWSER_UI_WEBUI_PRINT_PREVIEW_PRINT_PREVIEW_UI_H_

#include "content/public/browser/web_ui_message_handler.h"
#include "ui/webui/mojo_web_ui_controller.h"

class PrintPreviewUI : public ui::MojoWebUIController {
 public:
  explicit PrintPreviewUI(content::WebUI* web_ui);
  ~PrintPreviewUI() override;
};

// Answers the page's requests for printers, settings and preview pages.
class PrintPreviewHandler : public content::WebUIMessageHandler {};

#endif  // CHROME_BROWSER_UI_WEBUI_PRINT_PREVIEW_PRINT_PREVIEW_UI_H_
