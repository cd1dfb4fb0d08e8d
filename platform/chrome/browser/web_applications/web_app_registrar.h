// The web apps installed in a profile, by the scope of addresses each one
// covers.
#ifndef CHROME_BROWSER_WEB_APPLICATIONS_WEB_APP_REGISTRAR_H_
#define CHROME_BROWSER_WEB_APPLICATIONS_WEB_APP_REGISTRAR_H_

#include <optional>
#include <string>
#include <vector>

#include "base/supports_user_data.h"
#include "url/gurl.h"

namespace content {
class BrowserContext;
}

namespace web_app {

class WebAppRegistrar : public base::SupportsUserData::Data {
 public:
  static WebAppRegistrar* FromBrowserContext(content::BrowserContext* context);

  // Records an installed app that covers the addresses under `scope`.
  void RegisterApp(const std::string& app_id, const GURL& scope);
  // The app whose scope is the longest prefix of `url`, if any.
  std::optional<std::string> FindBestAppWithUrlInScope(const GURL& url) const;

 private:
  struct App {
    std::string id;
    GURL scope;
  };
  std::vector<App> apps_;
};

}  // namespace web_app

#endif  // CHROME_BROWSER_WEB_APPLICATIONS_WEB_APP_REGISTRAR_H_
