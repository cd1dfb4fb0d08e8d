/*
 * Holds a page's controller, message handlers and list of requestable schemes. It owns the
 * controller and the handlers, while the web contents is just pointed to.
 */
#include "content/public/browser/web_ui.h"

#include <algorithm>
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

void WebUI::AddRequestableScheme(std::string_view scheme) {
  // Skips schemes already allowed, so neither duplicates nor the built-in "chrome" are stored.
  if (!CanRequestScheme(scheme)) {
    requestable_schemes_.emplace_back(scheme);
  }
}

bool WebUI::CanRequestScheme(std::string_view scheme) const {
  return scheme == "chrome" ||
         std::find(requestable_schemes_.begin(), requestable_schemes_.end(),
                   scheme) != requestable_schemes_.end();
}

void WebUI::AddMessageHandler(std::unique_ptr<WebUIMessageHandler> handler) {
  // Set before the move, which leaves the local pointer null.
  handler->set_web_ui(this);
  handlers_.push_back(std::move(handler));
}

}  // namespace content
