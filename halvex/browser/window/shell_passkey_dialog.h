// A WebAuthn request of a tab in a shell window, step by step as page
// dialogs in place of the platform's dialog.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_PASSKEY_DIALOG_H_
#define HALVEX_BROWSER_WINDOW_SHELL_PASSKEY_DIALOG_H_

#include <memory>

#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "chrome/browser/webauthn/authenticator_request_dialog_model.h"
#include "chrome/browser/webauthn/sheet_models.h"
#include "content/public/browser/web_contents_observer.h"
#include "halvex/browser/window/shell_page_dialogs.h"
#include "halvex/browser/window/shell_passkey_dialog_steps.h"

namespace halvex {

// A sheet with no texts of its own, for the steps the shell shows without
// a sheet class of the platform's.
class ShellPasskeyFallbackSheet : public AuthenticatorSheetModelBase {
 public:
  using AuthenticatorSheetModelBase::AuthenticatorSheetModelBase;
};

class ShellPasskeyDialog : public AuthenticatorRequestDialogModel::DialogUI,
                           public AuthenticatorRequestDialogModel::Observer,
                           public content::WebContentsObserver {
 public:
  // Null when the tab cannot show page dialogs (the platform shows its own).
  static std::unique_ptr<AuthenticatorRequestDialogModel::DialogUI> Create(
      content::WebContents* web_contents,
      AuthenticatorRequestDialogModel* model);

  ShellPasskeyDialog(content::WebContents* web_contents,
                     AuthenticatorRequestDialogModel* model);
  ShellPasskeyDialog(const ShellPasskeyDialog&) = delete;
  ShellPasskeyDialog& operator=(const ShellPasskeyDialog&) = delete;
  ~ShellPasskeyDialog() override;

  virtual void HandleStepChange();
  virtual void HandleSheetChange();
  virtual void HandleButtonsChange();
  virtual void HandleModelGone();

  // AuthenticatorRequestDialogModel::Observer:
  void OnStepTransition() override;
  void OnSheetModelChanged() override;
  void OnButtonsStateChanged() override;
  void OnModelDestroyed(AuthenticatorRequestDialogModel* model) override;

  // content::WebContentsObserver: the tab going away withdraws the dialog
  // (the platform ends the request by itself).
  void WebContentsDestroyed() override;

  // The sheet model the platform would use for the model's step.
  static std::unique_ptr<AuthenticatorSheetModelBase> MakeSheet(
      AuthenticatorRequestDialogModel* model);

 private:
  void ResetPinPasses();
  void Refresh();
  void HandleAnswer(const ShellPageDialogAnswer& answer);
  void HandleLink(int selected);
  // Shows the step again when an answer left the model where it was.
  void RepostIfNeeded();

  base::WeakPtr<content::WebContents> web_contents_;
  AuthenticatorRequestDialogModel* model_;
  base::ScopedObservation<AuthenticatorRequestDialogModel,
                          AuthenticatorRequestDialogModel::Observer>
      observation_{this};
  std::unique_ptr<AuthenticatorSheetModelBase> sheet_;
  std::unique_ptr<ShellPageDialogEntry> entry_;
  ShellPageDialog dialog_;
  ShellPasskeyAnswerState answer_state_;
  int pin_pass_ = 0;
  std::u16string first_pin_;
  base::WeakPtrFactory<ShellPasskeyDialog> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_PASSKEY_DIALOG_H_
