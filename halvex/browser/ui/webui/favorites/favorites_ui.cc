/*
 * Connects the favorites page to its browser-side handler and widens what the page may load. The
 * constructor adds the image filter, the icon source and the image policy to the page's data
 * source. The page then binds the factory pipe and calls CreatePageHandler over it.
 */
#include "halvex/browser/ui/webui/favorites/favorites_ui.h"

#include <utility>

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/webui/favicon_source.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "halvex/browser/ui/webui/shell_page_data_source.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "services/network/public/mojom/content_security_policy.mojom.h"

namespace halvex {

FavoritesUI::FavoritesUI(content::WebUI* web_ui)
    : ShellMojoPageUI(web_ui, kHost) {
  content::WebContents* contents = web_ui->GetWebContents();
  content::WebUIDataSource* source =
      contents && contents->GetBrowserContext()
          ? content::WebUIDataSource::Get(contents->GetBrowserContext(), kHost)
          : nullptr;
  // Without a browser context or a data source there is nothing to set up, and the calls below use
  // both pointers unchecked.
  if (!source) {
    return;
  }
  AddSpaceSymbolRequestFilter(source);
  // Site icons of the entries come from chrome://favicon2.
  FaviconSource::Register(
      Profile::FromBrowserContext(contents->GetBrowserContext()));
  source->OverrideContentSecurityPolicy(
      network::mojom::CSPDirectiveName::kImgSrc, kImgSrc);
}

// Members are destroyed in reverse order of declaration, so without the explicit reset
// factory_receiver_ would go first.
FavoritesUI::~FavoritesUI() {
  // The handler stops observing the library before the factory pipe
  // closes.
  page_handler_.reset();
}

WEB_UI_CONTROLLER_TYPE_IMPL(FavoritesUI)

void FavoritesUI::BindInterface(
    mojo::PendingReceiver<favorites::mojom::PageHandlerFactory> receiver) {
  // A receiver must be unbound before it can be bound again, as when the page asks a second time.
  factory_receiver_.reset();
  factory_receiver_.Bind(std::move(receiver));
}

void FavoritesUI::CreatePageHandler(
    mojo::PendingRemote<favorites::mojom::Page> page,
    mojo::PendingReceiver<favorites::mojom::PageHandler> handler) {
  auto created = std::make_unique<FavoritesPageHandler>(
      web_ui()->GetWebContents(), ShellWindowNeighbours::Get()->GetLibrary(),
      std::move(page), std::move(handler));
  page_handler_ = std::move(created);
}

}  // namespace halvex
