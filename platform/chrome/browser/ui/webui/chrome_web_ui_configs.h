// The platform's WebUI configs and its generic page controller.
#ifndef CHROME_BROWSER_UI_WEBUI_CHROME_WEB_UI_CONFIGS_H_
#define CHROME_BROWSER_UI_WEBUI_CHROME_WEB_UI_CONFIGS_H_

#include <string>

#include "ui/webui/mojo_web_ui_controller.h"

// The controller of a platform page that has no controller of its own
// here; it knows its host.
class ChromePageUI : public ui::MojoWebUIController {
 public:
  ChromePageUI(content::WebUI* web_ui, const std::string& host);
  ~ChromePageUI() override;

  const std::string& host() const { return host_; }

 private:
  const std::string host_;
};

// Registers a config for every host the platform serves, once per process
// (again after the map was cleared for a test).
void RegisterChromeWebUIConfigs();

#endif  // CHROME_BROWSER_UI_WEBUI_CHROME_WEB_UI_CONFIGS_H_
