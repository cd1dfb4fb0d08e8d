// The controller of one of Halvex's internal pages. Until each page brings
// its own handlers it serves its front end from the resource table (the
// files under its host's folder, when there are any) with the shared
// strings, and keeps the page interfaces its frame binds.
#ifndef HALVEX_BROWSER_UI_WEBUI_SHELL_PAGE_UI_H_
#define HALVEX_BROWSER_UI_WEBUI_SHELL_PAGE_UI_H_

#include <string>
#include <vector>

#include "content/public/browser/webui_config.h"
#include "ui/webui/mojo_web_ui_controller.h"

namespace halvex {

class ShellPageUI : public ui::MojoWebUIController {
 public:
  ShellPageUI(content::WebUI* web_ui, const std::string& host);
  ~ShellPageUI() override;

  const std::string& host() const { return host_; }

  void BindInterface(mojo::GenericPendingReceiver receiver) override;
  // The interfaces bound so far, by name, in order.
  const std::vector<std::string>& bound_interfaces() const {
    return bound_interfaces_;
  }

 private:
  const std::string host_;
  std::vector<std::string> bound_interfaces_;
};

// The config of the Halvex page on chrome://<host>.
class ShellPageUIConfig : public content::WebUIConfig {
 public:
  explicit ShellPageUIConfig(const std::string& host);

  std::unique_ptr<content::WebUIController> CreateWebUIController(
      content::WebUI* web_ui,
      const GURL& url) override;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SHELL_PAGE_UI_H_
