// The platform's accessibility page (chrome://accessibility): the tree of
// open pages and their accessibility modes.
#ifndef CHROME_BROWSER_UI_WEBUI_ACCESSIBILITY_ACCESSIBILITY_UI_H_
#define CHROME_BROWSER_UI_WEBUI_ACCESSIBILITY_ACCESSIBILITY_UI_H_

#include "content/public/browser/web_ui_message_handler.h"
#include "ui/webui/mojo_web_ui_controller.h"

class AccessibilityUI : public ui::MojoWebUIController {
 public:
  explicit AccessibilityUI(content::WebUI* web_ui);
  ~AccessibilityUI() override;
};

// Answers the page's requests for the tree and for mode changes.
class AccessibilityUIMessageHandler : public content::WebUIMessageHandler {};

#endif  // CHROME_BROWSER_UI_WEBUI_ACCESSIBILITY_ACCESSIBILITY_UI_H_
