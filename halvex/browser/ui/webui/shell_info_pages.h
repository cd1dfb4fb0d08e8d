// The controllers of the credits, version and unsupported pages: each binds
// its page-handler factory and makes its page's handler.
#ifndef HALVEX_BROWSER_UI_WEBUI_SHELL_INFO_PAGES_H_
#define HALVEX_BROWSER_UI_WEBUI_SHELL_INFO_PAGES_H_

#include <memory>
#include <string_view>
#include <utility>

#include "content/public/browser/web_ui_controller.h"
#include "halvex/browser/ui/webui/credits/credits_page_handler.h"
#include "halvex/browser/ui/webui/shell_page_ui.h"
#include "halvex/browser/ui/webui/unsupported/unsupported_page_handler.h"
#include "halvex/browser/ui/webui/version/version_page_handler.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace halvex {

// A page whose factory makes one handler, `Handler`, for the interface
// `Interface`.
template <typename Factory, typename Interface, typename Handler>
class ShellHandlerPageUI : public ShellMojoPageUI, public Factory {
 public:
  ShellHandlerPageUI(content::WebUI* web_ui, std::string_view host)
      : ShellMojoPageUI(web_ui, host) {}
  ~ShellHandlerPageUI() override = default;

  // Drops the previous factory pipe and binds the new one.
  void BindInterface(mojo::PendingReceiver<Factory> receiver) {
    factory_receiver_.reset();
    factory_receiver_.Bind(std::move(receiver));
  }
  void CreatePageHandler(mojo::PendingReceiver<Interface> handler) override {
    // The new handler is made first; the old one goes when it is replaced.
    std::unique_ptr<Handler> created = MakeHandler(std::move(handler));
    page_handler_ = std::move(created);
  }
  Handler* page_handler() const { return page_handler_.get(); }

 protected:
  virtual std::unique_ptr<Handler> MakeHandler(
      mojo::PendingReceiver<Interface> receiver) = 0;

 private:
  mojo::Receiver<Factory> factory_receiver_{this};
  std::unique_ptr<Handler> page_handler_;
};

class CreditsUI final
    : public ShellHandlerPageUI<credits::mojom::PageHandlerFactory,
                                credits::mojom::PageHandler,
                                CreditsPageHandler> {
 public:
  static constexpr char kHost[] = "credits";
  explicit CreditsUI(content::WebUI* web_ui);
  ~CreditsUI() override;
  WEB_UI_CONTROLLER_TYPE_DECL();

 private:
  std::unique_ptr<CreditsPageHandler> MakeHandler(
      mojo::PendingReceiver<credits::mojom::PageHandler> receiver) override;
};

class VersionUI final
    : public ShellHandlerPageUI<version::mojom::PageHandlerFactory,
                                version::mojom::PageHandler,
                                VersionPageHandler> {
 public:
  static constexpr char kHost[] = "version";
  explicit VersionUI(content::WebUI* web_ui);
  ~VersionUI() override;
  WEB_UI_CONTROLLER_TYPE_DECL();

 private:
  // The handler reports the directory of the page's profile.
  std::unique_ptr<VersionPageHandler> MakeHandler(
      mojo::PendingReceiver<version::mojom::PageHandler> receiver) override;
};

class UnsupportedUI final
    : public ShellHandlerPageUI<unsupported::mojom::PageHandlerFactory,
                                unsupported::mojom::PageHandler,
                                UnsupportedPageHandler> {
 public:
  static constexpr char kHost[] = "unsupported";
  explicit UnsupportedUI(content::WebUI* web_ui);
  ~UnsupportedUI() override;
  WEB_UI_CONTROLLER_TYPE_DECL();

 private:
  // The handler opens a chosen page in the tab that shows the notice.
  std::unique_ptr<UnsupportedPageHandler> MakeHandler(
      mojo::PendingReceiver<unsupported::mojom::PageHandler> receiver) override;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SHELL_INFO_PAGES_H_
