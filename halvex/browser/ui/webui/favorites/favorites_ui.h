// The favorites page's controller: serves the page with the space symbol
// images and site icons, and makes its handler.
#ifndef HALVEX_BROWSER_UI_WEBUI_FAVORITES_FAVORITES_UI_H_
#define HALVEX_BROWSER_UI_WEBUI_FAVORITES_FAVORITES_UI_H_

#include <memory>

#include "content/public/browser/web_ui_controller.h"
#include "halvex/browser/ui/webui/favorites/favorites.mojom.h"
#include "halvex/browser/ui/webui/favorites/favorites_page_handler.h"
#include "halvex/browser/ui/webui/shell_page_ui.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace halvex {

class FavoritesUI final : public ShellMojoPageUI,
                          public favorites::mojom::PageHandlerFactory {
 public:
  static constexpr char kHost[] = "favorites";
  // Images the page may show: site icons, shared resources, its own and
  // data URLs.
  static constexpr char kImgSrc[] =
      "img-src chrome://favicon2 chrome://resources 'self' data:;";

  explicit FavoritesUI(content::WebUI* web_ui);
  ~FavoritesUI() override;
  WEB_UI_CONTROLLER_TYPE_DECL();

  // Drops the previous factory pipe and binds the new one.
  void BindInterface(
      mojo::PendingReceiver<favorites::mojom::PageHandlerFactory> receiver);

  // favorites::mojom::PageHandlerFactory:
  void CreatePageHandler(
      mojo::PendingRemote<favorites::mojom::Page> page,
      mojo::PendingReceiver<favorites::mojom::PageHandler> handler) override;

  FavoritesPageHandler* page_handler() const { return page_handler_.get(); }

 private:
  std::unique_ptr<FavoritesPageHandler> page_handler_;
  mojo::Receiver<favorites::mojom::PageHandlerFactory> factory_receiver_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_FAVORITES_FAVORITES_UI_H_
