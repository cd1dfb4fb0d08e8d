// The footprints page's controller: serves the page and makes its handler
// over the page's profile and tab.
#ifndef HALVEX_BROWSER_UI_WEBUI_FOOTPRINTS_FOOTPRINTS_UI_H_
#define HALVEX_BROWSER_UI_WEBUI_FOOTPRINTS_FOOTPRINTS_UI_H_

#include <memory>

#include "content/public/browser/web_ui_controller.h"
#include "halvex/browser/ui/webui/footprints/footprints.mojom.h"
#include "halvex/browser/ui/webui/footprints/footprints_page_handler.h"
#include "halvex/browser/ui/webui/shell_page_ui.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace halvex {

class FootprintsUI final : public ShellMojoPageUI,
                           public footprints::mojom::PageHandlerFactory {
 public:
  static constexpr char kHost[] = "footprints";
  explicit FootprintsUI(content::WebUI* web_ui);
  ~FootprintsUI() override;
  WEB_UI_CONTROLLER_TYPE_DECL();

  // Drops the previous factory pipe and binds the new one.
  void BindInterface(
      mojo::PendingReceiver<footprints::mojom::PageHandlerFactory> receiver);

  // footprints::mojom::PageHandlerFactory: the new handler is made first,
  // then the one it replaces goes (with its outstanding work).
  void CreatePageHandler(
      mojo::PendingRemote<footprints::mojom::Page> page,
      mojo::PendingReceiver<footprints::mojom::PageHandler> handler) override;

  FootprintsPageHandler* page_handler() const { return page_handler_.get(); }

 private:
  std::unique_ptr<FootprintsPageHandler> page_handler_;
  mojo::Receiver<footprints::mojom::PageHandlerFactory> factory_receiver_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_FOOTPRINTS_FOOTPRINTS_UI_H_
