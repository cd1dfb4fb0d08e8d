// The lab page's controller: serves the page and makes its handler over
// the page's profile, its history and the library.
#ifndef HALVEX_BROWSER_UI_WEBUI_LAB_LAB_UI_H_
#define HALVEX_BROWSER_UI_WEBUI_LAB_LAB_UI_H_

#include <memory>

#include "content/public/browser/web_ui_controller.h"
#include "halvex/browser/ui/webui/lab/lab.mojom.h"
#include "halvex/browser/ui/webui/lab/lab_page_handler.h"
#include "halvex/browser/ui/webui/shell_page_ui.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace halvex {

class LabUI final : public ShellMojoPageUI,
                    public lab::mojom::PageHandlerFactory {
 public:
  static constexpr char kHost[] = "lab";
  explicit LabUI(content::WebUI* web_ui);
  ~LabUI() override;
  WEB_UI_CONTROLLER_TYPE_DECL();

  // Drops the previous factory pipe and binds the new one.
  void BindInterface(
      mojo::PendingReceiver<lab::mojom::PageHandlerFactory> receiver);

  // lab::mojom::PageHandlerFactory: the new handler replaces the old one,
  // so a reload starts the page's counts again.
  void CreatePageHandler(
      mojo::PendingRemote<lab::mojom::Page> page,
      mojo::PendingReceiver<lab::mojom::PageHandler> handler) override;

  LabPageHandler* page_handler() const { return page_handler_.get(); }

 private:
  std::unique_ptr<LabPageHandler> page_handler_;
  mojo::Receiver<lab::mojom::PageHandlerFactory> factory_receiver_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_LAB_LAB_UI_H_
