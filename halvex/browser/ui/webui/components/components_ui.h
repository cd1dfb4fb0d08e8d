// The controller of halvex://components: its data source, and the factory that
// makes the page's one handler.
#ifndef HALVEX_BROWSER_UI_WEBUI_COMPONENTS_COMPONENTS_UI_H_
#define HALVEX_BROWSER_UI_WEBUI_COMPONENTS_COMPONENTS_UI_H_

#include <memory>

#include "content/public/browser/web_ui_controller.h"
#include "halvex/browser/ui/webui/components/components.mojom.h"
#include "halvex/browser/ui/webui/components/components_page_handler.h"
#include "halvex/browser/ui/webui/shell_page_ui.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace halvex {

class ComponentsUI : public ShellMojoPageUI,
                     public components::mojom::PageHandlerFactory {
 public:
  static constexpr char kHost[] = "components";

  explicit ComponentsUI(content::WebUI* web_ui);
  ComponentsUI(const ComponentsUI&) = delete;
  ComponentsUI& operator=(const ComponentsUI&) = delete;
  ~ComponentsUI() override;

  // Drops the previous factory pipe and binds the new one.
  void BindInterface(
      mojo::PendingReceiver<components::mojom::PageHandlerFactory> receiver);

  // components::mojom::PageHandlerFactory:
  // Stores a new handler, then destroys the previous one.
  void CreatePageHandler(
      mojo::PendingRemote<components::mojom::Page> page,
      mojo::PendingReceiver<components::mojom::PageHandler> handler) override;

  ComponentsPageHandler* page_handler() const { return page_handler_.get(); }

  WEB_UI_CONTROLLER_TYPE_DECL();

 private:
  mojo::Receiver<components::mojom::PageHandlerFactory> factory_receiver_{this};
  std::unique_ptr<ComponentsPageHandler> page_handler_;
};

// The page's config: chrome://components, on exactly while the one-window
// feature is.
using ComponentsUIConfig = ShellPageUIConfigFor<ComponentsUI>;

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_COMPONENTS_COMPONENTS_UI_H_
