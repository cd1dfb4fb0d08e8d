// The platform addresses that Halvex answers with a small document whose
// script sends the tab on to one of its own pages, replacing the location
// so that the old address does not stay in the tab's history:
// chrome://bookmarks goes to the favorites page, chrome://history and
// chrome://downloads to the footprints page (downloads to its downloads
// filter).
#ifndef HALVEX_BROWSER_UI_WEBUI_SHELL_REDIRECT_UI_H_
#define HALVEX_BROWSER_UI_WEBUI_SHELL_REDIRECT_UI_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/webui_config.h"

namespace halvex {

// What the bookmarks host answers for `path` (no leading "/").
std::string BookmarksRedirectResponse(std::string_view path);
// What the history or downloads host `host` answers for `path`.
std::string FootprintsRedirectResponse(std::string_view host,
                                       std::string_view path);

class BookmarksRedirectUI : public content::WebUIController {
 public:
  BookmarksRedirectUI(content::WebUI* web_ui, const GURL& url);
  ~BookmarksRedirectUI() override;
  WEB_UI_CONTROLLER_TYPE_DECL();
};

class FootprintsRedirectUI : public content::WebUIController {
 public:
  FootprintsRedirectUI(content::WebUI* web_ui, const GURL& url);
  ~FootprintsRedirectUI() override;
  WEB_UI_CONTROLLER_TYPE_DECL();
};

// chrome://<host> answered by `Controller`; on exactly while the
// one-window feature is.
template <typename Controller>
class ShellRedirectUIConfig : public content::WebUIConfig {
 public:
  explicit ShellRedirectUIConfig(const std::string& host)
      : content::WebUIConfig("chrome", host) {}
  bool IsWebUIEnabled(content::BrowserContext* browser_context) override;
  std::unique_ptr<content::WebUIController> CreateWebUIController(
      content::WebUI* web_ui,
      const GURL& url) override {
    return std::make_unique<Controller>(web_ui, url);
  }
};

using BookmarksRedirectUIConfig = ShellRedirectUIConfig<BookmarksRedirectUI>;
using FootprintsRedirectUIConfig = ShellRedirectUIConfig<FootprintsRedirectUI>;

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SHELL_REDIRECT_UI_H_
