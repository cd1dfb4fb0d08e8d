// Binders of WebUI page interfaces that bind only in frames of the pages
// that may use them; a request from any other frame is refused.
#ifndef CHROME_BROWSER_CHROME_BROWSER_INTERFACE_BINDERS_WEBUI_H_
#define CHROME_BROWSER_CHROME_BROWSER_INTERFACE_BINDERS_WEBUI_H_

#include <string>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "content/public/browser/web_ui_controller.h"
#include "mojo/public/cpp/bindings/binder_map.h"

namespace content {
class RenderFrameHost;
}  // namespace content

namespace chrome::internal {

// Whether a frame's controller may bind the interface.
using WebUIControllerPredicate =
    base::RepeatingCallback<bool(content::WebUIController* controller)>;

// Adds a binder of `interface_name` that hands the receiver to the frame's
// controller when `accepts` answers true for it. A request from a frame
// that is not a main frame, or whose controller is not accepted, is a bad
// message (the latter also logged).
void RegisterWebUIControllerInterfaceBinder(
    mojo::BinderMapWithContext<content::RenderFrameHost*>* map,
    const std::string& interface_name,
    WebUIControllerPredicate accepts);

// The same for the controller classes `Controllers...`.
template <typename... Controllers>
void RegisterWebUIControllerInterfaceBinder(
    mojo::BinderMapWithContext<content::RenderFrameHost*>* map,
    const std::string& interface_name) {
  RegisterWebUIControllerInterfaceBinder(
      map, interface_name,
      base::BindRepeating([](content::WebUIController* controller) {
        return ((controller->template GetAs<Controllers>() != nullptr) || ...);
      }));
}

}  // namespace chrome::internal

#endif  // CHROME_BROWSER_CHROME_BROWSER_INTERFACE_BINDERS_WEBUI_H_
