#include "halvex/browser/ui/webui/flags/flags_ui.h"

#include <utility>

#include "chrome/browser/browser_process.h"

namespace halvex {

FlagsUI::FlagsUI(content::WebUI* web_ui) : ShellMojoPageUI(web_ui, kHost) {}

FlagsUI::~FlagsUI() = default;

WEB_UI_CONTROLLER_TYPE_IMPL(FlagsUI)

void FlagsUI::BindInterface(
    mojo::PendingReceiver<flags::mojom::PageHandlerFactory> receiver) {
  factory_receiver_.reset();
  factory_receiver_.Bind(std::move(receiver));
}

void FlagsUI::CreatePageHandler(
    mojo::PendingRemote<flags::mojom::Page> page,
    mojo::PendingReceiver<flags::mojom::PageHandler> handler) {
  // Without a local state there is nowhere the flags are kept.
  if (!g_browser_process || !g_browser_process->local_state()) {
    return;
  }
  auto created = std::make_unique<FlagsPageHandler>(
      g_browser_process->local_state(), std::move(page), std::move(handler));
  // `created` now holds the previous handler, destroyed after the swap.
  std::swap(page_handler_, created);
}

}  // namespace halvex
