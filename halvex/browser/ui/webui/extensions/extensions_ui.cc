/*
 * Prepares the extensions page's data source and connects the page to its handler. The constructor
 * registers the icon source and sets the image and object policies. The page's factory pipe then
 * arrives through BindInterface, and a CreatePageHandler call over it makes the handler. A later
 * call to either method replaces what the earlier one set up.
 */
#include "halvex/browser/ui/webui/extensions/extensions_ui.h"

#include <utility>

#include "chrome/browser/profiles/profile.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "extensions/browser/extension_icon_source.h"
#include "services/network/public/mojom/content_security_policy.mojom.h"

namespace halvex {

ExtensionsUI::ExtensionsUI(content::WebUI* web_ui)
    : ShellMojoPageUI(web_ui, kHost) {
  content::WebContents* contents = web_ui->GetWebContents();
  content::WebUIDataSource* source =
      contents && contents->GetBrowserContext()
          ? content::WebUIDataSource::Get(contents->GetBrowserContext(), kHost)
          : nullptr;
  // A source is looked up only with a web contents and a browser context at hand, so past this
  // check both can be used freely.
  if (!source) {
    return;
  }
  // The snapshot's icon addresses load from here.
  ::extensions::ExtensionIconSource::Register(contents->GetBrowserContext());
  source->OverrideContentSecurityPolicy(
      network::mojom::CSPDirectiveName::kImgSrc, kImgSrc);
  source->OverrideContentSecurityPolicy(
      network::mojom::CSPDirectiveName::kObjectSrc, kObjectSrc);
}

ExtensionsUI::~ExtensionsUI() {
  // The handler stops observing before the factory pipe closes.
  page_handler_.reset();
}

WEB_UI_CONTROLLER_TYPE_IMPL(ExtensionsUI)

void ExtensionsUI::BindInterface(
    mojo::PendingReceiver<extensions::mojom::PageHandlerFactory> receiver) {
  // A mojo::Receiver that is still bound must be reset before Bind can be called again.
  factory_receiver_.reset();
  factory_receiver_.Bind(std::move(receiver));
}

void ExtensionsUI::CreatePageHandler(
    mojo::PendingRemote<extensions::mojom::Page> page,
    mojo::PendingReceiver<extensions::mojom::PageHandler> handler) {
  content::WebContents* contents = web_ui()->GetWebContents();
  Profile* profile =
      contents ? Profile::FromBrowserContext(contents->GetBrowserContext())
               : nullptr;
  // Returning here destroys both pending ends, which closes their pipes.
  if (!profile) {
    return;
  }
  // The old handler goes first, so that its observations end before the
  // new one starts.
  page_handler_.reset();
  page_handler_ = std::make_unique<ExtensionsPageHandler>(
      profile, contents, std::move(page), std::move(handler));
}

}  // namespace halvex
