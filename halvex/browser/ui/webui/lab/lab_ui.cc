/*
 * Connects the page to its handler in two steps: the page's factory pipe is bound first, then a
 * call over that pipe builds a handler from the tab's profile, its history and the shared library
 * model. The controller owns the handler, so it lives until the next such call or the controller's
 * end.
 */
#include "halvex/browser/ui/webui/lab/lab_ui.h"

#include <utility>

#include "chrome/browser/history/history_service_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "components/keyed_service/core/service_access_type.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "halvex/browser/library/library_model.h"

namespace halvex {

LabUI::LabUI(content::WebUI* web_ui) : ShellMojoPageUI(web_ui, kHost) {}

LabUI::~LabUI() {
  // The handler stops observing before the factory pipe closes.
  page_handler_.reset();
}

WEB_UI_CONTROLLER_TYPE_IMPL(LabUI)

void LabUI::BindInterface(
    mojo::PendingReceiver<lab::mojom::PageHandlerFactory> receiver) {
  // A receiver must be unbound before it can be bound again, as happens when the page asks a
  // second time.
  factory_receiver_.reset();
  factory_receiver_.Bind(std::move(receiver));
}

void LabUI::CreatePageHandler(
    mojo::PendingRemote<lab::mojom::Page> page,
    mojo::PendingReceiver<lab::mojom::PageHandler> handler) {
  content::WebContents* contents = web_ui()->GetWebContents();
  Profile* profile =
      contents ? Profile::FromBrowserContext(contents->GetBrowserContext())
               : nullptr;
  // Explicit access: the page shows history also where saving it is off.
  history::HistoryService* history =
      profile ? HistoryServiceFactory::GetForProfile(
                    profile, ServiceAccessType::EXPLICIT_ACCESS)
              : nullptr;
  auto created = std::make_unique<LabPageHandler>(
      profile ? profile->GetPath() : base::FilePath(), history,
      LibraryModel::Get(), std::move(page), std::move(handler));
  // The old handler is destroyed here, after the new one has been built.
  page_handler_ = std::move(created);
}

}  // namespace halvex
