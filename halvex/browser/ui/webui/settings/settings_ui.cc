#include "halvex/browser/ui/webui/settings/settings_ui.h"

#include <utility>

#include "content/public/browser/web_ui.h"

namespace halvex {

SettingsUI::SettingsUI(content::WebUI* web_ui)
    : ShellMojoPageUI(web_ui, kHost) {}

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
