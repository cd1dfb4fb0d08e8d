/*
 * Holds the out-of-line parts of the placeholder pages and the binding code of the welcome page.
 * The welcome controller keeps two independent factory pipes, and the handler made through one
 * never replaces the handler made through the other.
 */
#include "halvex/browser/ui/webui/shell_placeholder_pages.h"

#include <utility>

#include "content/public/browser/web_ui.h"

namespace halvex {

SitesUI::~SitesUI() = default;
WEB_UI_CONTROLLER_TYPE_IMPL(SitesUI)
FlagsUI::~FlagsUI() = default;
WEB_UI_CONTROLLER_TYPE_IMPL(FlagsUI)
ComponentsUI::~ComponentsUI() = default;
WEB_UI_CONTROLLER_TYPE_IMPL(ComponentsUI)
ImportDataUI::~ImportDataUI() = default;
WEB_UI_CONTROLLER_TYPE_IMPL(ImportDataUI)

WelcomeUI::WelcomeUI(content::WebUI* web_ui) : ShellMojoPageUI(web_ui, kHost) {}

WelcomeUI::~WelcomeUI() = default;

WEB_UI_CONTROLLER_TYPE_IMPL(WelcomeUI)

void WelcomeUI::BindInterface(
    mojo::PendingReceiver<welcome::mojom::PageHandlerFactory> receiver) {
  // A receiver must be unbound when Bind is called, so a second request has to drop the earlier
  // pipe first.
  factory_receiver_.reset();
  factory_receiver_.Bind(std::move(receiver));
}

void WelcomeUI::BindSettingsInterface(
    mojo::PendingReceiver<settings::mojom::PageHandlerFactory> receiver) {
  settings_receiver_.reset();
  settings_receiver_.Bind(std::move(receiver));
}

void WelcomeUI::CreatePageHandler(
    mojo::PendingReceiver<welcome::mojom::PageHandler> handler) {
  auto created = std::make_unique<WelcomePageHandler>(std::move(handler));
  page_handler_ = std::move(created);
}

void WelcomeUI::CreatePageHandler(
    mojo::PendingRemote<settings::mojom::Page> page,
    mojo::PendingReceiver<settings::mojom::PageHandler> handler) {
  // The new handler is stored before the old one goes.
  auto created = std::make_unique<SettingsPageHandler>(
      web_ui()->GetWebContents(), std::move(page), std::move(handler));
  // After the swap `created` owns the old handler, which is destroyed on return.
  std::swap(settings_handler_, created);
}

}  // namespace halvex
