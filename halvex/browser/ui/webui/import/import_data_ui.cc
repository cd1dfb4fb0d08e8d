#include "halvex/browser/ui/webui/import/import_data_ui.h"

#include <utility>

#include "content/public/browser/web_ui.h"

namespace halvex {

// The data source "import" serves index.html for every path it has no
// file for; the page never opens halvex:// addresses (ShellMojoPageUI).
ImportDataUI::ImportDataUI(content::WebUI* web_ui)
    : ShellMojoPageUI(web_ui, kHost) {}

ImportDataUI::~ImportDataUI() {
  // The handler stops observing the importer before the pipes close.
  handler_.reset();
}

WEB_UI_CONTROLLER_TYPE_IMPL(ImportDataUI)

void ImportDataUI::BindInterface(
    mojo::PendingReceiver<import_data::mojom::PageHandlerFactory> receiver) {
  factory_receiver_.reset();
  factory_receiver_.Bind(std::move(receiver));
}

void ImportDataUI::CreatePageHandler(
    mojo::PendingRemote<import_data::mojom::Page> page,
    mojo::PendingReceiver<import_data::mojom::PageHandler> handler) {
  handler_.reset();
  handler_ = std::make_unique<ImportDataPageHandler>(
      web_ui()->GetWebContents(), std::move(page), std::move(handler));
}

}  // namespace halvex
