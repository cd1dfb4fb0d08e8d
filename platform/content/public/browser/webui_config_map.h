// The process's WebUI configs, one per scheme and host.
#ifndef CONTENT_PUBLIC_BROWSER_WEBUI_CONFIG_MAP_H_
#define CONTENT_PUBLIC_BROWSER_WEBUI_CONFIG_MAP_H_

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/public/browser/webui_config.h"

namespace content {

class WebUIController;
class WebUI;

class WebUIConfigMap {
 public:
  static WebUIConfigMap& GetInstance();

  WebUIConfigMap();
  WebUIConfigMap(const WebUIConfigMap&) = delete;
  WebUIConfigMap& operator=(const WebUIConfigMap&) = delete;
  ~WebUIConfigMap();

  // Adds a config for a scheme and host that has none yet (checked).
  void AddWebUIConfig(std::unique_ptr<WebUIConfig> config);
  // Puts `config` in place of the config of its scheme and host (or adds
  // it) and returns the one it replaced.
  std::unique_ptr<WebUIConfig> ReplaceWebUIConfig(
      std::unique_ptr<WebUIConfig> config);
  std::unique_ptr<WebUIConfig> RemoveConfig(const std::string& scheme,
                                            const std::string& host);

  // The config of `url`'s scheme and host, when it is on for the context.
  WebUIConfig* GetConfig(BrowserContext* browser_context, const GURL& url);
  // The config of a scheme and host whether it is on or not.
  WebUIConfig* GetConfigForHost(const std::string& scheme,
                                const std::string& host);

  // Makes `web_ui`'s controller for `url`; false when no enabled config
  // serves it.
  bool CreateWebUIControllerForURL(WebUI* web_ui,
                                   BrowserContext* browser_context,
                                   const GURL& url);

  size_t GetSizeForTesting() const { return configs_.size(); }
  void ClearForTesting() { configs_.clear(); }

 private:
  using Key = std::pair<std::string, std::string>;
  std::map<Key, std::unique_ptr<WebUIConfig>> configs_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEBUI_CONFIG_MAP_H_
