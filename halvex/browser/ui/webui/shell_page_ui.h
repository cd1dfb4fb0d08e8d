// The controllers of Halvex's internal pages. Every page serves its front
// end from the resource table (the files under its host's folder) with
// the shared strings. A page that has its own controller class binds its
// page-handler factory; the hosts whose pages are not built yet get the
// placeholder ShellPageUI, which keeps the interfaces its frame binds.
#ifndef HALVEX_BROWSER_UI_WEBUI_SHELL_PAGE_UI_H_
#define HALVEX_BROWSER_UI_WEBUI_SHELL_PAGE_UI_H_

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/public/browser/webui_config.h"
#include "halvex/browser/core/halvex_features.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "ui/webui/mojo_web_ui_controller.h"

namespace content {
class WebUIDataSource;
}

namespace halvex {

// What every product page's controller sets up: the data source named
// after the host with the page's files and the shared strings.
class ShellMojoPageUI : public ui::MojoWebUIController {
 public:
  ShellMojoPageUI(content::WebUI* web_ui, std::string_view host);
  ~ShellMojoPageUI() override;

  const std::string& host() const { return host_; }
  // The page's data source; null for a WebUI without a browser context.
  content::WebUIDataSource* source() const { return source_; }

 private:
  const std::string host_;
  content::WebUIDataSource* source_ = nullptr;
};

// The placeholder controller of a host whose page has no class yet.
class ShellPageUI : public ShellMojoPageUI {
 public:
  ShellPageUI(content::WebUI* web_ui, const std::string& host);
  ~ShellPageUI() override;

  void BindInterface(mojo::GenericPendingReceiver receiver) override;
  // The interfaces bound so far, by name, in order.
  const std::vector<std::string>& bound_interfaces() const {
    return bound_interfaces_;
  }

 private:
  std::vector<std::string> bound_interfaces_;
  std::vector<mojo::ScopedMessagePipeHandle> bound_pipes_;
};

// The config of the placeholder page on chrome://<host>; on exactly while
// the feature is.
class ShellPageUIConfig : public content::WebUIConfig {
 public:
  explicit ShellPageUIConfig(const std::string& host);

  bool IsWebUIEnabled(content::BrowserContext* browser_context) override;
  std::unique_ptr<content::WebUIController> CreateWebUIController(
      content::WebUI* web_ui,
      const GURL& url) override;
};

// The config of a page with its own controller class: `Controller::kHost`
// is its host, and the controller is made from the WebUI alone.
template <typename Controller>
class ShellPageUIConfigFor : public content::WebUIConfig {
 public:
  ShellPageUIConfigFor() : content::WebUIConfig("chrome", Controller::kHost) {}

  bool IsWebUIEnabled(content::BrowserContext* browser_context) override;
  std::unique_ptr<content::WebUIController> CreateWebUIController(
      content::WebUI* web_ui,
      const GURL& url) override {
    return std::make_unique<Controller>(web_ui);
  }
};

template <typename Controller>
bool ShellPageUIConfigFor<Controller>::IsWebUIEnabled(
    content::BrowserContext* browser_context) {
  return IsOneWindowEnabled();
}

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SHELL_PAGE_UI_H_
