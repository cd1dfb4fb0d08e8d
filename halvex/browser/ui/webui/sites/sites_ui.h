// The controller of halvex://sites: its data source (any path serves the
// page, so halvex://sites/site/<site> opens it too), and the factory that
// makes the page's one handler.
#ifndef HALVEX_BROWSER_UI_WEBUI_SITES_SITES_UI_H_
#define HALVEX_BROWSER_UI_WEBUI_SITES_SITES_UI_H_

#include <memory>

#include "content/public/browser/web_ui_controller.h"
#include "halvex/browser/ui/webui/shell_page_ui.h"
#include "halvex/browser/ui/webui/sites/sites.mojom.h"
#include "halvex/browser/ui/webui/sites/sites_data.h"
#include "halvex/browser/ui/webui/sites/sites_page_handler.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace halvex {

class SitesUI : public ShellMojoPageUI,
                public sites::mojom::PageHandlerFactory {
 public:
  static constexpr char kHost[] = "sites";

  explicit SitesUI(content::WebUI* web_ui);
  SitesUI(const SitesUI&) = delete;
  SitesUI& operator=(const SitesUI&) = delete;
  ~SitesUI() override;

  // Drops the previous factory pipe and binds the new one.
  void BindInterface(
      mojo::PendingReceiver<sites::mojom::PageHandlerFactory> receiver);

  // sites::mojom::PageHandlerFactory:
  // Stores a new handler, then destroys the previous one.
  void CreatePageHandler(
      mojo::PendingRemote<sites::mojom::Page> page,
      mojo::PendingReceiver<sites::mojom::PageHandler> handler) override;

  SitesPageHandler* page_handler() const { return page_handler_.get(); }

  WEB_UI_CONTROLLER_TYPE_DECL();

 private:
  mojo::Receiver<sites::mojom::PageHandlerFactory> factory_receiver_{this};
  std::unique_ptr<SitesPageHandler> page_handler_;
};

// The page's config: chrome://sites, on exactly while the one-window
// feature is.
using SitesUIConfig = ShellPageUIConfigFor<SitesUI>;

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SITES_SITES_UI_H_
