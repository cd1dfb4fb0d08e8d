// The controllers of the pages of the onboarding and settings subsystems
// (settings, sites, developer, flags, components, import, welcome), as far
// as page registration needs them: each binds its page-handler factory
// and makes a placeholder handler until the page itself is built.
#ifndef HALVEX_BROWSER_UI_WEBUI_SHELL_PLACEHOLDER_PAGES_H_
#define HALVEX_BROWSER_UI_WEBUI_SHELL_PLACEHOLDER_PAGES_H_

#include <memory>

#include "content/public/browser/web_ui_controller.h"
#include "halvex/browser/ui/webui/components/components.mojom.h"
#include "halvex/browser/ui/webui/flags/flags.mojom.h"
#include "halvex/browser/ui/webui/import/import_data.mojom.h"
#include "halvex/browser/ui/webui/settings/settings.mojom.h"
#include "halvex/browser/ui/webui/settings/settings_ui.h"
#include "halvex/browser/ui/webui/shell_page_ui.h"
#include "halvex/browser/ui/webui/sites/sites.mojom.h"
#include "halvex/browser/ui/webui/welcome/welcome.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace halvex {

// A page whose factory makes a handler with a page remote: the page's
// factory, handler and page interfaces.
template <typename Factory, typename Handler, typename Page>
class ShellFactoryPageUI : public ShellMojoPageUI, public Factory {
 public:
  using PageHandler = PlaceholderPageHandler<Handler, Page>;

  ShellFactoryPageUI(content::WebUI* web_ui, std::string_view host)
      : ShellMojoPageUI(web_ui, host) {}
  ~ShellFactoryPageUI() override = default;

  // Drops the previous factory pipe and binds the new one.
  void BindInterface(mojo::PendingReceiver<Factory> receiver) {
    factory_receiver_.reset();
    factory_receiver_.Bind(std::move(receiver));
  }
  void CreatePageHandler(mojo::PendingRemote<Page> page,
                         mojo::PendingReceiver<Handler> handler) override {
    // The new handler is made first; the old one goes when it is replaced.
    auto created =
        std::make_unique<PageHandler>(std::move(page), std::move(handler));
    page_handler_ = std::move(created);
  }
  PageHandler* page_handler() const { return page_handler_.get(); }

 private:
  mojo::Receiver<Factory> factory_receiver_{this};
  std::unique_ptr<PageHandler> page_handler_;
};

#define HALVEX_PLACEHOLDER_PAGE(Name, page_host, module)                    \
  class Name : public ShellFactoryPageUI<module::mojom::PageHandlerFactory, \
                                         module::mojom::PageHandler,        \
                                         module::mojom::Page> {             \
   public:                                                                  \
    static constexpr char kHost[] = page_host;                              \
    explicit Name(content::WebUI* web_ui)                                   \
        : ShellFactoryPageUI(web_ui, kHost) {}                              \
    ~Name() override;                                                       \
    WEB_UI_CONTROLLER_TYPE_DECL();                                          \
  }

HALVEX_PLACEHOLDER_PAGE(SitesUI, "sites", sites);
HALVEX_PLACEHOLDER_PAGE(FlagsUI, "flags", flags);
HALVEX_PLACEHOLDER_PAGE(ComponentsUI, "components", components);
HALVEX_PLACEHOLDER_PAGE(ImportDataUI, "import", import_data);

#undef HALVEX_PLACEHOLDER_PAGE

// The welcome page: its own factory (the browser never calls the page
// back) and the settings page's, so that it can use the settings handler.
class WelcomeUI : public ShellMojoPageUI,
                  public welcome::mojom::PageHandlerFactory,
                  public settings::mojom::PageHandlerFactory {
 public:
  static constexpr char kHost[] = "welcome";
  using WelcomePageHandler =
      PlaceholderPageHandler<welcome::mojom::PageHandler>;

  explicit WelcomeUI(content::WebUI* web_ui);
  ~WelcomeUI() override;

  void BindInterface(
      mojo::PendingReceiver<welcome::mojom::PageHandlerFactory> receiver);
  void BindSettingsInterface(
      mojo::PendingReceiver<settings::mojom::PageHandlerFactory> receiver);
  // The binder of the settings interface reaches BindSettingsInterface.
  void BindInterface(
      mojo::PendingReceiver<settings::mojom::PageHandlerFactory> receiver) {
    BindSettingsInterface(std::move(receiver));
  }

  // welcome::mojom::PageHandlerFactory:
  void CreatePageHandler(
      mojo::PendingReceiver<welcome::mojom::PageHandler> handler) override;
  // settings::mojom::PageHandlerFactory:
  void CreatePageHandler(
      mojo::PendingRemote<settings::mojom::Page> page,
      mojo::PendingReceiver<settings::mojom::PageHandler> handler) override;

  WelcomePageHandler* page_handler() const { return page_handler_.get(); }
  SettingsPageHandler* settings_handler() const {
    return settings_handler_.get();
  }

  WEB_UI_CONTROLLER_TYPE_DECL();

 private:
  mojo::Receiver<welcome::mojom::PageHandlerFactory> factory_receiver_{this};
  std::unique_ptr<WelcomePageHandler> page_handler_;
  mojo::Receiver<settings::mojom::PageHandlerFactory> settings_receiver_{this};
  std::unique_ptr<SettingsPageHandler> settings_handler_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SHELL_PLACEHOLDER_PAGES_H_
