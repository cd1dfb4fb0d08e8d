/*
 * Keeps the registered WebUI configs by scheme and host, and owns them. An address is resolved in
 * steps: GetConfigForHost finds the entry, GetConfig adds the checks for a valid URL and an
 * enabled config, and CreateWebUIControllerForURL has that config build the controller. The
 * lookups hand out borrowed pointers, while replacing or removing a config gives the old one to
 * the caller.
 */
#include "content/public/browser/webui_config_map.h"

#include "base/logging.h"
#include "base/no_destructor.h"
#include "content/public/browser/internal_webui_config.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_controller.h"

namespace content {

// static
WebUIConfigMap& WebUIConfigMap::GetInstance() {
  static base::NoDestructor<WebUIConfigMap> instance;
  return *instance;
}

WebUIConfigMap::WebUIConfigMap() = default;
WebUIConfigMap::~WebUIConfigMap() = default;

void WebUIConfigMap::AddWebUIConfig(std::unique_ptr<WebUIConfig> config) {
  // The key is read from config before the next line moves it away.
  Key key(config->scheme(), config->host());
  auto [it, inserted] = configs_.emplace(std::move(key), std::move(config));
  // When the insert fails, the iterator points to the entry already there, so the message names
  // the taken address.
  CHECK(inserted) << "a WebUI config exists already for " << it->first.first
                  << "://" << it->first.second;
}

std::unique_ptr<WebUIConfig> WebUIConfigMap::ReplaceWebUIConfig(
    std::unique_ptr<WebUIConfig> config) {
  std::unique_ptr<WebUIConfig>& slot =
      configs_[Key(config->scheme(), config->host())];
  // A new key has a null slot and so gives a null result. The old config is moved out first
  // because the assignment would destroy it.
  std::unique_ptr<WebUIConfig> previous = std::move(slot);
  slot = std::move(config);
  return previous;
}

std::unique_ptr<WebUIConfig> WebUIConfigMap::RemoveConfig(
    const std::string& scheme,
    const std::string& host) {
  auto it = configs_.find(Key(scheme, host));
  if (it == configs_.end()) {
    return nullptr;
  }
  std::unique_ptr<WebUIConfig> removed = std::move(it->second);
  configs_.erase(it);
  return removed;
}

WebUIConfig* WebUIConfigMap::GetConfigForHost(const std::string& scheme,
                                              const std::string& host) {
  auto it = configs_.find(Key(scheme, host));
  return it == configs_.end() ? nullptr : it->second.get();
}

WebUIConfig* WebUIConfigMap::GetConfig(BrowserContext* browser_context,
                                       const GURL& url) {
  if (!url.is_valid()) {
    return nullptr;
  }
  WebUIConfig* config = GetConfigForHost(url.scheme(), url.host());
  if (!config || !config->IsWebUIEnabled(browser_context)) {
    return nullptr;
  }
  return config;
}

bool WebUIConfigMap::CreateWebUIControllerForURL(
    WebUI* web_ui,
    BrowserContext* browser_context,
    const GURL& url) {
  WebUIConfig* config = GetConfig(browser_context, url);
  if (!config) {
    return false;
  }
  // A config may return no controller, so success is read back from web_ui instead of assumed.
  web_ui->SetController(config->CreateWebUIController(web_ui, url));
  return web_ui->GetController() != nullptr;
}

bool IsInternalWebUI(const GURL& url) {
  if (!url.is_valid()) {
    return false;
  }
  // GetConfigForHost does not ask whether the config is enabled, so a disabled one counts too.
  // With no entry, the cast of null gives null and the answer is false.
  return dynamic_cast<InternalWebUIConfig*>(
             WebUIConfigMap::GetInstance().GetConfigForHost(
                 url.scheme(), url.host())) != nullptr;
}

}  // namespace content
