/*
 * Ties the sites page's script to the browser: the script binds the factory pipe first, then asks
 * it for a handler, which is built for the profile behind the tab.
 */
#include "halvex/browser/ui/webui/sites/sites_ui.h"

#include <utility>

#include "chrome/browser/profiles/profile.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"

namespace halvex {

SitesUI::SitesUI(content::WebUI* web_ui) : ShellMojoPageUI(web_ui, kHost) {}

SitesUI::~SitesUI() = default;

WEB_UI_CONTROLLER_TYPE_IMPL(SitesUI)

void SitesUI::BindInterface(
    mojo::PendingReceiver<sites::mojom::PageHandlerFactory> receiver) {
  // A receiver must be unbound before it can take another pipe, so a second request without this
  // reset would hit Bind()'s check.
  factory_receiver_.reset();
  factory_receiver_.Bind(std::move(receiver));
}

void SitesUI::CreatePageHandler(
    mojo::PendingRemote<sites::mojom::Page> page,
    mojo::PendingReceiver<sites::mojom::PageHandler> handler) {
  Profile* profile = Profile::FromBrowserContext(
      web_ui()->GetWebContents()->GetBrowserContext());
  auto created = std::make_unique<SitesPageHandler>(
      profile, MakeSitesDataModelBuilder(profile), std::move(handler),
      std::move(page));
  // `created` now holds the previous handler, destroyed after the swap.
  std::swap(page_handler_, created);
}

}  // namespace halvex
