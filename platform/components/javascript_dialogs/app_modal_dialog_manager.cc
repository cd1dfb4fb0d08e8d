/*
 * Wraps a dialog's parameters in a controller, hands it to the installed view factory and shows
 * the view that comes back.
 */
#include "components/javascript_dialogs/app_modal_dialog_manager.h"

#include "base/no_destructor.h"

namespace javascript_dialogs {

// static
AppModalDialogManager* AppModalDialogManager::GetInstance() {
  static base::NoDestructor<AppModalDialogManager> instance;
  return instance.get();
}

AppModalDialogView* AppModalDialogManager::RunDialog(
    AppModalDialogController::Params params) {
  auto controller =
      std::make_unique<AppModalDialogController>(std::move(params));
  // With no view to answer, the controller cancels at once so that the page is not left waiting.
  if (!view_factory_) {
    controller->OnCancel(false);
    return nullptr;
  }
  AppModalDialogView* view = view_factory_.Run(std::move(controller));
  if (view) {
    view->ShowAppModalDialog();
  }
  return view;
}

}  // namespace javascript_dialogs
