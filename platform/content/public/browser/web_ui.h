// The WebUI side of a frame that shows an internal page: the page's
// controller and its message handlers.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class WebContents;
class WebUIController;
class WebUIMessageHandler;

class WebUI {
 public:
  explicit WebUI(WebContents* web_contents);
  WebUI(const WebUI&) = delete;
  WebUI& operator=(const WebUI&) = delete;
  ~WebUI();

  WebContents* GetWebContents() const { return web_contents_; }
  WebUIController* GetController() const { return controller_.get(); }
  void SetController(std::unique_ptr<WebUIController> controller);

  // Lets the page request URLs of `scheme` besides its own "chrome".
  void AddRequestableScheme(std::string_view scheme);
  const std::vector<std::string>& GetRequestableSchemes() const {
    return requestable_schemes_;
  }
  // Whether the page may request a URL of `scheme`.
  bool CanRequestScheme(std::string_view scheme) const;

  void AddMessageHandler(std::unique_ptr<WebUIMessageHandler> handler);
  const std::vector<std::unique_ptr<WebUIMessageHandler>>&
  GetHandlersForTesting() const {
    return handlers_;
  }

 private:
  WebContents* const web_contents_;
  std::vector<std::string> requestable_schemes_;
  std::vector<std::unique_ptr<WebUIMessageHandler>> handlers_;
  std::unique_ptr<WebUIController> controller_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_H_
