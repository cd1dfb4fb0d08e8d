#include "halvex/browser/ui/webui/settings/settings_ui.h"

#include <utility>

#include "content/public/browser/web_ui.h"
#include "halvex/browser/ui/webui/shell_page_data_source.h"

namespace halvex {

SettingsUI::SettingsUI(content::WebUI* web_ui)
    : ShellMojoPageUI(web_ui, kHost) {
  // Space symbols are drawn for the page's space list.
  if (source()) {
    AddSpaceSymbolRequestFilter(source());
  }
}

SettingsUI::~SettingsUI() = default;

WEB_UI_CONTROLLER_TYPE_IMPL(SettingsUI)

void SettingsUI::BindInterface(
    mojo::PendingReceiver<settings::mojom::PageHandlerFactory> receiver) {
  factory_receiver_.reset();
  factory_receiver_.Bind(std::move(receiver));
}

void SettingsUI::CreatePageHandler(
    mojo::PendingRemote<settings::mojom::Page> page,
    mojo::PendingReceiver<settings::mojom::PageHandler> handler) {
  auto created = std::make_unique<SettingsPageHandler>(
      web_ui()->GetWebContents(), std::move(page), std::move(handler));
  // `created` now holds the previous handler, destroyed after the swap.
  std::swap(page_handler_, created);
}

}  // namespace halvex
