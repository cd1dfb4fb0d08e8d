#include "content/public/browser/web_ui.h"

#include <algorithm>
#include <utility>

#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/web_ui_message_handler.h"
#include "content/public/common/url_constants.h"
#include "url/gurl.h"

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

void WebUI::AddRequestableScheme(std::string_view scheme) {
  if (std::find(requestable_schemes_.begin(), requestable_schemes_.end(),
                scheme) == requestable_schemes_.end()) {
    requestable_schemes_.emplace_back(scheme);
  }
}

bool WebUI::CanRequestURL(const GURL& url) const {
  if (!url.is_valid()) {
    return false;
  }
  if (url.SchemeIs(kChromeUIScheme)) {
    return true;
  }
  return std::any_of(
      requestable_schemes_.begin(), requestable_schemes_.end(),
      [&url](const std::string& scheme) { return url.SchemeIs(scheme); });
}

}  // namespace content
