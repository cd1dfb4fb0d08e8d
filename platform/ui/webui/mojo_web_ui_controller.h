// A WebUI controller whose page talks to the browser through page
// interfaces; the frame's binders hand it the receivers they bind.
#ifndef UI_WEBUI_MOJO_WEB_UI_CONTROLLER_H_
#define UI_WEBUI_MOJO_WEB_UI_CONTROLLER_H_

#include "content/public/browser/web_ui_controller.h"
#include "mojo/public/cpp/bindings/binder_map.h"

namespace ui {

class MojoWebUIController : public content::WebUIController {
 public:
  using content::WebUIController::WebUIController;

  // A binder of this page's frame bound `receiver` to this controller.
  virtual void BindInterface(mojo::GenericPendingReceiver receiver) {}
};

}  // namespace ui

#endif  // UI_WEBUI_MOJO_WEB_UI_CONTROLLER_H_
