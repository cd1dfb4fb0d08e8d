// The extensions page's controller: serves the page and makes its handler
// over the page's profile and web contents.
#ifndef HALVEX_BROWSER_UI_WEBUI_EXTENSIONS_EXTENSIONS_UI_H_
#define HALVEX_BROWSER_UI_WEBUI_EXTENSIONS_EXTENSIONS_UI_H_

#include <memory>

#include "content/public/browser/web_ui_controller.h"
#include "halvex/browser/ui/webui/extensions/extensions.mojom.h"
#include "halvex/browser/ui/webui/extensions/extensions_page_handler.h"
#include "halvex/browser/ui/webui/shell_page_ui.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace halvex {

class ExtensionsUI final : public ShellMojoPageUI,
                           public extensions::mojom::PageHandlerFactory {
 public:
  static constexpr char kHost[] = "extensions";
  static constexpr char kImgSrc[] =
      "img-src chrome://extension-icon chrome://resources 'self' data:;";
  static constexpr char kObjectSrc[] = "object-src 'self';";

  explicit ExtensionsUI(content::WebUI* web_ui);
  ~ExtensionsUI() override;
  WEB_UI_CONTROLLER_TYPE_DECL();

  // Drops the previous factory pipe and binds the new one.
  void BindInterface(
      mojo::PendingReceiver<extensions::mojom::PageHandlerFactory> receiver);

  // extensions::mojom::PageHandlerFactory: the new handler replaces the
  // old one, whose observations and pending pushes end with it.
  void CreatePageHandler(
      mojo::PendingRemote<extensions::mojom::Page> page,
      mojo::PendingReceiver<extensions::mojom::PageHandler> handler) override;

  ExtensionsPageHandler* page_handler() const { return page_handler_.get(); }

 private:
  mojo::Receiver<extensions::mojom::PageHandlerFactory> factory_receiver_{this};
  std::unique_ptr<ExtensionsPageHandler> page_handler_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_EXTENSIONS_EXTENSIONS_UI_H_
