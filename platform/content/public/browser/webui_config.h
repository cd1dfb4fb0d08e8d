// What makes the controller of one WebUI host: the scheme and host it
// serves, whether it is on for a context, and the controller factory.
#ifndef CONTENT_PUBLIC_BROWSER_WEBUI_CONFIG_H_
#define CONTENT_PUBLIC_BROWSER_WEBUI_CONFIG_H_

#include <memory>
#include <string>
#include <string_view>

#include "url/gurl.h"

namespace content {

class BrowserContext;
class WebUI;
class WebUIController;

class WebUIConfig {
 public:
  WebUIConfig(std::string_view scheme, std::string_view host)
      : scheme_(scheme), host_(host) {}
  WebUIConfig(const WebUIConfig&) = delete;
  WebUIConfig& operator=(const WebUIConfig&) = delete;
  virtual ~WebUIConfig() = default;

  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }

  virtual bool IsWebUIEnabled(BrowserContext* browser_context) { return true; }

  virtual std::unique_ptr<WebUIController> CreateWebUIController(
      WebUI* web_ui,
      const GURL& url) = 0;

 private:
  const std::string scheme_;
  const std::string host_;
};

// The config of a controller class that is made from the WebUI alone.
template <typename Controller>
class DefaultWebUIConfig : public WebUIConfig {
 public:
  using WebUIConfig::WebUIConfig;

  std::unique_ptr<WebUIController> CreateWebUIController(
      WebUI* web_ui,
      const GURL& url) override {
    return std::make_unique<Controller>(web_ui);
  }
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEBUI_CONFIG_H_
