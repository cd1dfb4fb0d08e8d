/*
 * Moves a WebAuthn request from step to step and keeps its dialog UI in line with the step.
 * SetStep is the centre: it stores the step, drops or makes the dialog, and then tells the
 * observers. The dialog comes from the test factory if one is set, otherwise from
 * ShowAuthenticatorRequestDialog.
 */
#include "chrome/browser/webauthn/authenticator_request_dialog_model.h"

#include "base/no_destructor.h"
#include "chrome/browser/ui/webauthn/authenticator_request_dialog.h"

namespace {

AuthenticatorRequestDialogModel::DialogFactory& Factory() {
  // Built on first use and not destroyed at exit, so there is no static constructor or destructor.
  static base::NoDestructor<AuthenticatorRequestDialogModel::DialogFactory>
      factory;
  return *factory;
}

}  // namespace

AuthenticatorRequestDialogModel::Mechanism::Mechanism() = default;
AuthenticatorRequestDialogModel::Mechanism::Mechanism(const Mechanism&) =
    default;
AuthenticatorRequestDialogModel::Mechanism&
AuthenticatorRequestDialogModel::Mechanism::operator=(const Mechanism&) =
    default;
AuthenticatorRequestDialogModel::Mechanism::~Mechanism() = default;

// static
void AuthenticatorRequestDialogModel::SetDialogFactory(DialogFactory factory) {
  Factory() = std::move(factory);
}

// static
bool AuthenticatorRequestDialogModel::StepHasDialog(Step step) {
  switch (step) {
    case Step::kNotStarted:
    case Step::kPasskeyAutofill:
    case Step::kPasskeyUpgrade:
    case Step::kClosed:
    case Step::kGPMRecoverSecurityDomain:
    case Step::kGPMReauthForPinReset:
    case Step::kPasswordAuth:
    case Step::kPlatformAuthenticator:
      return false;
    // A new step counts as having a dialog unless it is added to the list above.
    default:
      return true;
  }
}

AuthenticatorRequestDialogModel::AuthenticatorRequestDialogModel(
    content::WebContents* web_contents)
    : web_contents_(web_contents ? web_contents->GetWeakPtr() : nullptr) {}

AuthenticatorRequestDialogModel::~AuthenticatorRequestDialogModel() {
  // Observers are told while the dialog UI still exists, so they can let go of the model before it
  // is reset.
  for (Observer& observer : observers_) {
    observer.OnModelDestroyed(this);
  }
  dialog_ui_.reset();
}

void AuthenticatorRequestDialogModel::SetStep(Step step) {
  // Stored before a dialog is made, because the dialog is handed this model and may read the step
  // at once.
  step_ = step;
  if (!StepHasDialog(step)) {
    dialog_ui_.reset();
  } else if (!dialog_ui_) {
    dialog_ui_ =
        Factory() ? Factory().Run(web_contents_.get(), this)
                  : ShowAuthenticatorRequestDialog(web_contents_.get(), this);
  }
  for (Observer& observer : observers_) {
    observer.OnStepTransition();
  }
}

void AuthenticatorRequestDialogModel::NotifySheetModelChanged() {
  for (Observer& observer : observers_) {
    observer.OnSheetModelChanged();
  }
}

void AuthenticatorRequestDialogModel::NotifyButtonsStateChanged() {
  for (Observer& observer : observers_) {
    observer.OnButtonsStateChanged();
  }
}
