// Binders of page interfaces that only the controllers of given classes may
// bind, recognised by their type keys.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_INTERFACE_BINDER_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_INTERFACE_BINDER_H_

#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_controller.h"
#include "mojo/public/cpp/bindings/binder_map.h"

namespace content {

namespace internal {

// Hands `receiver` to `controller` when it is a `Controller`.
template <typename Interface, typename Controller>
bool BindIfControllerIs(WebUIController* controller,
                        mojo::GenericPendingReceiver& receiver) {
  if (controller->GetType() != &Controller::kWebUIControllerType_) {
    return false;
  }
  static_cast<Controller*>(controller)
      ->BindInterface(receiver.template As<Interface>());
  return true;
}

template <typename Interface, typename... Controllers>
void BindWebUIControllerInterface(RenderFrameHost* frame,
                                  mojo::GenericPendingReceiver receiver) {
  if (!frame->IsInPrimaryMainFrame()) {
    frame->ReportBadMessage(std::string(Interface::Name_) +
                            " asked for by a frame that is not a main frame");
    return;
  }
  WebUI* web_ui = frame->GetWebUI();
  WebUIController* controller = web_ui ? web_ui->GetController() : nullptr;
  if (controller &&
      (BindIfControllerIs<Interface, Controllers>(controller, receiver) ||
       ...)) {
    return;
  }
  const std::string missing =
      std::string("WebUIController binder missing for: ") + Interface::Name_;
  LOG(ERROR) << missing;
  frame->ReportBadMessage(missing);
}

}  // namespace internal

// Adds the binder of `Interface` for the frames whose controller is one of
// `Controllers`, tried in order; each binds with its
// BindInterface(PendingReceiver<Interface>). A request from a frame that is
// not a main frame, or whose controller is none of them, is a bad message.
template <typename Interface, typename... Controllers>
void RegisterWebUIControllerInterfaceBinder(
    mojo::BinderMapWithContext<RenderFrameHost*>* map) {
  map->Add(
      Interface::Name_,
      base::BindRepeating(
          &internal::BindWebUIControllerInterface<Interface, Controllers...>));
}

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_INTERFACE_BINDER_H_
