/*
 * Guards the interfaces of WebUI pages by checking the asking frame before its receiver is bound.
 * Registration stores the interface name with a predicate in the map; when a frame asks,
 * BindForFrame() runs with that predicate and either passes the receiver to the page's controller
 * or reports a bad message.
 */
#include "chrome/browser/chrome_browser_interface_binders_webui.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_controller.h"
#include "ui/webui/mojo_web_ui_controller.h"

namespace chrome::internal {

namespace {

void BindForFrame(const WebUIControllerPredicate& accepts,
                  content::RenderFrameHost* frame,
                  mojo::GenericPendingReceiver receiver) {
  if (!frame->IsInPrimaryMainFrame()) {
    frame->ReportBadMessage(receiver.interface_name +
                            " asked for by a frame that is not a main frame");
    return;
  }
  content::WebUI* web_ui = frame->GetWebUI();
  content::WebUIController* controller =
      web_ui ? web_ui->GetController() : nullptr;
  auto* mojo_controller =
      controller ? controller->GetAs<ui::MojoWebUIController>() : nullptr;
  // The order matters: a frame without a WebUI or a Mojo controller fails the first test, so the
  // predicate is never run with a null controller.
  if (!mojo_controller || !accepts.Run(controller)) {
    const std::string missing =
        "WebUIController binder missing for: " + receiver.interface_name;
    LOG(ERROR) << missing;
    frame->ReportBadMessage(missing);
    return;
  }
  mojo_controller->BindInterface(std::move(receiver));
}

}  // namespace

void RegisterWebUIControllerInterfaceBinder(
    mojo::BinderMapWithContext<content::RenderFrameHost*>* map,
    const std::string& interface_name,
    WebUIControllerPredicate accepts) {
  // The predicate is bound into a repeating callback, so one registration serves every later
  // request for the name.
  map->Add(interface_name,
           base::BindRepeating(&BindForFrame, std::move(accepts)));
}

}  // namespace chrome::internal
