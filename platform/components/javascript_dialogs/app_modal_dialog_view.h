// The view that shows one app-modal dialog (a page's before-unload
// confirmation, or a JavaScript dialog outside a tab-modal context).
#ifndef COMPONENTS_JAVASCRIPT_DIALOGS_APP_MODAL_DIALOG_VIEW_H_
#define COMPONENTS_JAVASCRIPT_DIALOGS_APP_MODAL_DIALOG_VIEW_H_

namespace javascript_dialogs {

class AppModalDialogView {
 public:
  virtual ~AppModalDialogView() = default;

  virtual void ShowAppModalDialog() = 0;
  virtual void ActivateAppModalDialog() = 0;
  // Closes without an answer; the controller hears OnClose.
  virtual void CloseAppModalDialog() = 0;
  virtual void AcceptAppModalDialog() = 0;
  virtual void CancelAppModalDialog() = 0;
  virtual bool IsShowing() const = 0;
};

}  // namespace javascript_dialogs

#endif  // COMPONENTS_JAVASCRIPT_DIALOGS_APP_MODAL_DIALOG_VIEW_H_
