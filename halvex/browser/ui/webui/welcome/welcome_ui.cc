/*
 * Connects the welcome page to two handlers, its own and one for settings, each made through a
 * factory pipe. The page first binds a factory, then calls CreatePageHandler on it, which builds
 * the handler around the page's WebContents; the parameters tell the two overloads apart. A
 * reloaded page goes through both steps again, so each step replaces what the earlier load left
 * behind.
 */
#include "halvex/browser/ui/webui/welcome/welcome_ui.h"

#include <utility>

#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "halvex/grit/halvex_resources.h"

namespace halvex {

WelcomeUI::WelcomeUI(content::WebUI* web_ui) : ShellMojoPageUI(web_ui, kHost) {
  // The settings interface's page script, from the settings page's files.
  if (source()) {
    source()->AddResourcePath("settings.mojom-webui.js",
                              IDR_HALVEX_SETTINGS_SETTINGS_MOJOM_WEBUI_JS);
  }
}

WelcomeUI::~WelcomeUI() = default;

WEB_UI_CONTROLLER_TYPE_IMPL(WelcomeUI)

void WelcomeUI::BindInterface(
    mojo::PendingReceiver<welcome::mojom::PageHandlerFactory> receiver) {
  // A receiver must be unbound before it can be bound again, and after a reload the old pipe may
  // still be attached.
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
  handler_ = std::make_unique<WelcomePageHandler>(web_ui()->GetWebContents(),
                                                  std::move(handler));
}

void WelcomeUI::CreatePageHandler(
    mojo::PendingRemote<settings::mojom::Page> page,
    mojo::PendingReceiver<settings::mojom::PageHandler> handler) {
  auto created = std::make_unique<SettingsPageHandler>(
      web_ui()->GetWebContents(), std::move(page), std::move(handler));
  // `created` now holds the previous handler, destroyed after the swap.
  std::swap(settings_handler_, created);
}

}  // namespace halvex
