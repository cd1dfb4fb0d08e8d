// The import page's controller (halvex://import): serves the page's files
// and makes its handler for the page's contents.
#ifndef HALVEX_BROWSER_UI_WEBUI_IMPORT_IMPORT_DATA_UI_H_
#define HALVEX_BROWSER_UI_WEBUI_IMPORT_IMPORT_DATA_UI_H_

#include <memory>

#include "content/public/browser/web_ui_controller.h"
#include "halvex/browser/ui/webui/import/import_data.mojom.h"
#include "halvex/browser/ui/webui/import/import_data_page_handler.h"
#include "halvex/browser/ui/webui/shell_page_ui.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace halvex {

class ImportDataUI final : public ShellMojoPageUI,
                           public import_data::mojom::PageHandlerFactory {
 public:
  static constexpr char kHost[] = "import";
  explicit ImportDataUI(content::WebUI* web_ui);
  ~ImportDataUI() override;
  WEB_UI_CONTROLLER_TYPE_DECL();

  // Drops the previous factory pipe and binds the new one.
  void BindInterface(
      mojo::PendingReceiver<import_data::mojom::PageHandlerFactory> receiver);

  // import_data::mojom::PageHandlerFactory: the new handler replaces (and
  // so destroys) the page's previous one.
  void CreatePageHandler(
      mojo::PendingRemote<import_data::mojom::Page> page,
      mojo::PendingReceiver<import_data::mojom::PageHandler> handler) override;

  ImportDataPageHandler* page_handler() const { return handler_.get(); }

 private:
  mojo::Receiver<import_data::mojom::PageHandlerFactory> factory_receiver_{
      this};
  std::unique_ptr<ImportDataPageHandler> handler_;
};

// chrome://import, on exactly while the one-window feature is.
using ImportDataUIConfig = ShellPageUIConfigFor<ImportDataUI>;

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_IMPORT_IMPORT_DATA_UI_H_
