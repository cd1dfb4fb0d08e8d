// The developer page's controller: serves the page with the extension
// icons it shows and makes its handler over the page's profile and web
// contents.
#ifndef HALVEX_BROWSER_UI_WEBUI_DEVELOPER_DEVELOPER_UI_H_
#define HALVEX_BROWSER_UI_WEBUI_DEVELOPER_DEVELOPER_UI_H_

#include <memory>

#include "content/public/browser/web_ui_controller.h"
#include "halvex/browser/ui/webui/developer/developer.mojom.h"
#include "halvex/browser/ui/webui/developer/developer_page_handler.h"
#include "halvex/browser/ui/webui/shell_page_ui.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace halvex {

class DeveloperUI final : public ShellMojoPageUI,
                          public developer::mojom::PageHandlerFactory {
 public:
  static constexpr char kHost[] = "developer";
  static constexpr char kImgSrc[] =
      "img-src chrome://extension-icon chrome://resources 'self' data:;";

  explicit DeveloperUI(content::WebUI* web_ui);
  ~DeveloperUI() override;
  WEB_UI_CONTROLLER_TYPE_DECL();

  // Drops the previous factory pipe and binds the new one.
  void BindInterface(
      mojo::PendingReceiver<developer::mojom::PageHandlerFactory> receiver);

  // developer::mojom::PageHandlerFactory: a new handler replaces the old
  // one, whose late platform answers then change nothing.
  void CreatePageHandler(
      mojo::PendingRemote<developer::mojom::Page> page,
      mojo::PendingReceiver<developer::mojom::PageHandler> handler) override;

  DeveloperPageHandler* page_handler() const { return page_handler_.get(); }

 private:
  mojo::Receiver<developer::mojom::PageHandlerFactory> factory_receiver_{this};
  std::unique_ptr<DeveloperPageHandler> page_handler_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_DEVELOPER_DEVELOPER_UI_H_
