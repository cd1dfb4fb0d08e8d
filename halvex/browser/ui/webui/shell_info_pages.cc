/*
 * Makes the handlers of three information pages. A page's factory call reaches CreatePageHandler
 * in the shared base, which asks the MakeHandler here to wrap the received pipe in a handler and
 * then keeps the result. The constructors only pass their host name to that base. The pages differ
 * in what a handler gets besides the pipe: nothing for credits, a profile directory for version,
 * the tab's contents for unsupported.
 */
#include "halvex/browser/ui/webui/shell_info_pages.h"

#include "base/files/file_path.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"

namespace halvex {

CreditsUI::CreditsUI(content::WebUI* web_ui)
    : ShellHandlerPageUI(web_ui, kHost) {}
CreditsUI::~CreditsUI() = default;
WEB_UI_CONTROLLER_TYPE_IMPL(CreditsUI)

std::unique_ptr<CreditsPageHandler> CreditsUI::MakeHandler(
    mojo::PendingReceiver<credits::mojom::PageHandler> receiver) {
  return std::make_unique<CreditsPageHandler>(std::move(receiver));
}

VersionUI::VersionUI(content::WebUI* web_ui)
    : ShellHandlerPageUI(web_ui, kHost) {}
VersionUI::~VersionUI() = default;
WEB_UI_CONTROLLER_TYPE_IMPL(VersionUI)

std::unique_ptr<VersionPageHandler> VersionUI::MakeHandler(
    mojo::PendingReceiver<version::mojom::PageHandler> receiver) {
  content::WebContents* contents = web_ui()->GetWebContents();
  base::FilePath profile_dir;
  // With no contents or no browser context the directory stays an empty path, and the handler is
  // made all the same.
  if (contents && contents->GetBrowserContext()) {
    profile_dir = contents->GetBrowserContext()->GetPath();
  }
  return std::make_unique<VersionPageHandler>(std::move(receiver), profile_dir);
}

UnsupportedUI::UnsupportedUI(content::WebUI* web_ui)
    : ShellHandlerPageUI(web_ui, kHost) {}
UnsupportedUI::~UnsupportedUI() = default;
WEB_UI_CONTROLLER_TYPE_IMPL(UnsupportedUI)

std::unique_ptr<UnsupportedPageHandler> UnsupportedUI::MakeHandler(
    mojo::PendingReceiver<unsupported::mojom::PageHandler> receiver) {
  return std::make_unique<UnsupportedPageHandler>(std::move(receiver),
                                                  web_ui()->GetWebContents());
}

}  // namespace halvex
