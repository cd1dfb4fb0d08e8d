/*
 * Connects the components page to its handler. The page binds the factory interface, then calls
 * CreatePageHandler() through it with its own pipe ends. A later call replaces the earlier
 * handler.
 */
#include "halvex/browser/ui/webui/components/components_ui.h"

#include <utility>

#include "chrome/browser/browser_process.h"

namespace halvex {

ComponentsUI::ComponentsUI(content::WebUI* web_ui)
    : ShellMojoPageUI(web_ui, kHost) {}

ComponentsUI::~ComponentsUI() = default;

WEB_UI_CONTROLLER_TYPE_IMPL(ComponentsUI)

void ComponentsUI::BindInterface(
    mojo::PendingReceiver<components::mojom::PageHandlerFactory> receiver) {
  // A receiver that is already bound must not be bound again, so a repeated request drops the old
  // connection first.
  factory_receiver_.reset();
  factory_receiver_.Bind(std::move(receiver));
}

void ComponentsUI::CreatePageHandler(
    mojo::PendingRemote<components::mojom::Page> page,
    mojo::PendingReceiver<components::mojom::PageHandler> handler) {
  // Without a browser process the service is null, which the handler accepts and answers with an
  // empty list.
  auto created = std::make_unique<ComponentsPageHandler>(
      g_browser_process ? g_browser_process->component_updater() : nullptr,
      std::move(page), std::move(handler));
  // `created` now holds the previous handler, destroyed after the swap.
  std::swap(page_handler_, created);
}

}  // namespace halvex
