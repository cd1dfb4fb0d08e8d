/*
 * Connects the page's Mojo factory request to a handler bound to the page's tab and profile.
 * BindInterface must come first, since CreatePageHandler arrives over the pipe it binds.
 */
#include "halvex/browser/ui/webui/footprints/footprints_ui.h"

#include <utility>

#include "chrome/browser/profiles/profile.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"

namespace halvex {

FootprintsUI::FootprintsUI(content::WebUI* web_ui)
    : ShellMojoPageUI(web_ui, kHost) {}

// Members are destroyed in reverse order of declaration, which would take the factory receiver
// first, hence the explicit reset.
FootprintsUI::~FootprintsUI() {
  // The handler stops observing before the factory pipe closes.
  page_handler_.reset();
}

WEB_UI_CONTROLLER_TYPE_IMPL(FootprintsUI)

void FootprintsUI::BindInterface(
    mojo::PendingReceiver<footprints::mojom::PageHandlerFactory> receiver) {
  // Bind needs an unbound receiver, so a repeated request must first drop the old pipe.
  factory_receiver_.reset();
  factory_receiver_.Bind(std::move(receiver));
}

void FootprintsUI::CreatePageHandler(
    mojo::PendingRemote<footprints::mojom::Page> page,
    mojo::PendingReceiver<footprints::mojom::PageHandler> handler) {
  content::WebContents* contents = web_ui()->GetWebContents();
  Profile* profile =
      contents ? Profile::FromBrowserContext(contents->GetBrowserContext())
               : nullptr;
  auto created = std::make_unique<FootprintsPageHandler>(
      profile, contents, std::move(page), std::move(handler));
  page_handler_ = std::move(created);
}

}  // namespace halvex
