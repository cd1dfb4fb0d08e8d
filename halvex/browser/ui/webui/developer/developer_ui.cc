/*
 * Connects the developer page to its browser-side handler. The constructor sets up what the page
 * may load, BindInterface then attaches the page's factory pipe, and a CreatePageHandler call on
 * that pipe builds the handler for the tab's profile. One handler lives at a time, owned by the
 * controller.
 */
#include "halvex/browser/ui/webui/developer/developer_ui.h"

#include <utility>

#include "chrome/browser/profiles/profile.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "extensions/browser/extension_icon_source.h"
#include "services/network/public/mojom/content_security_policy.mojom.h"

namespace halvex {

DeveloperUI::DeveloperUI(content::WebUI* web_ui)
    : ShellMojoPageUI(web_ui, kHost) {
  content::WebContents* contents = web_ui->GetWebContents();
  if (!source()) {
    return;
  }
  // The snapshot's icon addresses load from here.
  ::extensions::ExtensionIconSource::Register(contents->GetBrowserContext());
  source()->OverrideContentSecurityPolicy(
      network::mojom::CSPDirectiveName::kImgSrc, kImgSrc);
}

DeveloperUI::~DeveloperUI() {
  // The handler lets go of its dialog and observations before the factory
  // pipe closes.
  page_handler_.reset();
}

WEB_UI_CONTROLLER_TYPE_IMPL(DeveloperUI)

void DeveloperUI::BindInterface(
    mojo::PendingReceiver<developer::mojom::PageHandlerFactory> receiver) {
  // A receiver must be unbound before Bind, and a reloaded page may bind again.
  factory_receiver_.reset();
  factory_receiver_.Bind(std::move(receiver));
}

void DeveloperUI::CreatePageHandler(
    mojo::PendingRemote<developer::mojom::Page> page,
    mojo::PendingReceiver<developer::mojom::PageHandler> handler) {
  content::WebContents* contents = web_ui()->GetWebContents();
  Profile* profile =
      contents ? Profile::FromBrowserContext(contents->GetBrowserContext())
               : nullptr;
  // Returning drops both pipe ends, which the page sees as a disconnect.
  if (!profile) {
    return;
  }
  auto created = std::make_unique<DeveloperPageHandler>(
      profile, contents, std::move(page), std::move(handler));
  // The old handler is destroyed here, after the new one is fully built.
  page_handler_ = std::move(created);
}

}  // namespace halvex
