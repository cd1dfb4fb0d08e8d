// The process-wide maker of app-modal dialog views: the embedder installs a
// view factory; every app-modal dialog goes through it.
#ifndef COMPONENTS_JAVASCRIPT_DIALOGS_APP_MODAL_DIALOG_MANAGER_H_
#define COMPONENTS_JAVASCRIPT_DIALOGS_APP_MODAL_DIALOG_MANAGER_H_

#include <memory>

#include "base/functional/callback.h"
#include "components/javascript_dialogs/app_modal_dialog_controller.h"
#include "components/javascript_dialogs/app_modal_dialog_view.h"

namespace javascript_dialogs {

class AppModalDialogManager {
 public:
  // Takes the controller; the view it returns owns it.
  using AppModalViewFactory = base::RepeatingCallback<AppModalDialogView*(
      std::unique_ptr<AppModalDialogController>)>;

  static AppModalDialogManager* GetInstance();

  void SetNativeDialogFactory(AppModalViewFactory factory) {
    view_factory_ = std::move(factory);
  }
  const AppModalViewFactory& view_factory() const { return view_factory_; }

  // Makes the dialog's view through the factory and shows it; null when no
  // factory is installed (the page hears a cancel).
  AppModalDialogView* RunDialog(AppModalDialogController::Params params);

 private:
  AppModalViewFactory view_factory_;
};

}  // namespace javascript_dialogs

#endif  // COMPONENTS_JAVASCRIPT_DIALOGS_APP_MODAL_DIALOG_MANAGER_H_
