#include "content/public/browser/web_ui.h"

#include <utility>

#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/web_ui_message_handler.h"

namespace content {

WebUI::WebUI(WebContents* web_contents) : web_contents_(web_contents) {}

WebUI::~WebUI() {
  // The controller may still talk to its handlers while it goes.
  controller_.reset();
}

void WebUI::SetController(std::unique_ptr<WebUIController> controller) {
  controller_ = std::move(controller);
}

void WebUI::AddMessageHandler(std::unique_ptr<WebUIMessageHandler> handler) {
  handler->set_web_ui(this);
  handlers_.push_back(std::move(handler));
}

}  // namespace content
