// Answers the messages one WebUI page sends to the browser.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_MESSAGE_HANDLER_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_MESSAGE_HANDLER_H_

namespace content {

class WebUI;

class WebUIMessageHandler {
 public:
  virtual ~WebUIMessageHandler() = default;

  WebUI* web_ui() const { return web_ui_; }
  void set_web_ui(WebUI* web_ui) { web_ui_ = web_ui; }

 private:
  WebUI* web_ui_ = nullptr;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_MESSAGE_HANDLER_H_
