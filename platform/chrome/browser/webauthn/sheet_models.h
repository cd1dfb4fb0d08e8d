// The platform's sheet models: what the dialog shows at each step of a
// WebAuthn request (texts, buttons) and what its buttons do.
#ifndef CHROME_BROWSER_WEBAUTHN_SHEET_MODELS_H_
#define CHROME_BROWSER_WEBAUTHN_SHEET_MODELS_H_

#include <string>
#include <vector>

#include "chrome/browser/webauthn/authenticator_request_dialog_model.h"

// Gives the dialog one interface to query for texts and button states and to report button presses
// to, with subclasses for the kinds of step. The queries are const and virtual, so a sheet
// replaces just the answers that differ and inherits the rest. OnAccept() takes no arguments, so
// whatever it acts on must already be stored in the sheet, through its setters, or in the dialog
// model. All sheets reach that shared model through dialog_model().
class AuthenticatorSheetModelBase {
 public:
  // Visibility and enablement share one value, so a sheet cannot describe a hidden button that is
  // also enabled.
  enum class AcceptButtonState { kNotVisible = 0, kEnabled = 1, kDisabled = 2 };

  explicit AuthenticatorSheetModelBase(AuthenticatorRequestDialogModel* model);
  AuthenticatorSheetModelBase(const AuthenticatorSheetModelBase&) = delete;
  AuthenticatorSheetModelBase& operator=(const AuthenticatorSheetModelBase&) =
      delete;
  virtual ~AuthenticatorSheetModelBase();

  virtual std::u16string GetStepTitle() const;
  virtual std::u16string GetStepDescription() const;
  virtual std::vector<std::u16string> GetAdditionalDescriptions() const;
  virtual std::u16string GetError() const;
  virtual std::u16string GetHint() const;
  virtual AcceptButtonState GetAcceptButtonState() const;
  virtual std::u16string GetAcceptButtonLabel() const;
  virtual bool IsCancelButtonVisible() const;
  virtual std::u16string GetCancelButtonLabel() const;
  // "Other ways": back to the list of mechanisms.
  virtual bool IsOtherMechanismButtonVisible() const;
  virtual std::u16string GetOtherMechanismButtonLabel() const;

  virtual void OnAccept();
  virtual void OnCancel();
  virtual void OnBack();

  // Const, yet it hands out a mutable model, so the const text getters and the button handlers can
  // share one accessor.
  AuthenticatorRequestDialogModel* dialog_model() const { return model_; }

 private:
  // The pointer cannot be reseated and does not keep the model alive, so the model must outlive
  // every use of the sheet.
  AuthenticatorRequestDialogModel* const model_;
};

// The sheet of one step with fixed wording, for the steps without a sheet
// class of their own.
class AuthenticatorStepSheetModel : public AuthenticatorSheetModelBase {
 public:
  AuthenticatorStepSheetModel(AuthenticatorRequestDialogModel* model,
                              AuthenticatorRequestDialogModel::Step step);

  std::u16string GetStepTitle() const override;
  std::u16string GetStepDescription() const override;
  AcceptButtonState GetAcceptButtonState() const override;
  std::u16string GetAcceptButtonLabel() const override;
  void OnAccept() override;
  AuthenticatorRequestDialogModel::Step step() const { return step_; }

 private:
  // Const, so the sheet goes on describing the step it was built for even after the model moves
  // on; another step needs another object.
  const AuthenticatorRequestDialogModel::Step step_;
};

class AuthenticatorMechanismSelectorSheetModel
    : public AuthenticatorSheetModelBase {
 public:
  using AuthenticatorSheetModelBase::AuthenticatorSheetModelBase;
  std::u16string GetStepTitle() const override;
  std::u16string GetStepDescription() const override;
  // Hidden because this sheet is itself the list of mechanisms that the button would lead back to.
  bool IsOtherMechanismButtonVisible() const override { return false; }
};

// Deriving from the selector keeps its description and its hidden "other ways" button; the title
// is the one answer replaced here.
class AuthenticatorMultiSourcePickerSheetModel
    : public AuthenticatorMechanismSelectorSheetModel {
 public:
  using AuthenticatorMechanismSelectorSheetModel::
      AuthenticatorMechanismSelectorSheetModel;
  std::u16string GetStepTitle() const override;
};

// Choosing and confirming are separate here: picking an entry just records its index, and the
// accept button, enabled at all times, is what calls OnAccept().
class AuthenticatorImmediatePickerSheetModel
    : public AuthenticatorMechanismSelectorSheetModel {
 public:
  using AuthenticatorMechanismSelectorSheetModel::
      AuthenticatorMechanismSelectorSheetModel;
  // Stored as given, without a range check, so the index must come from the list being shown.
  void SetSelectedMechanism(size_t index) { selected_ = index; }
  AcceptButtonState GetAcceptButtonState() const override {
    return AcceptButtonState::kEnabled;
  }
  std::u16string GetAcceptButtonLabel() const override;
  void OnAccept() override;

 private:
  // Until SetSelectedMechanism() is called the sheet holds index 0, the first entry.
  size_t selected_ = 0;
};

class AuthenticatorClientPinSheetModel : public AuthenticatorSheetModelBase {
 public:
  enum class Mode { kPinChange, kPinEntry, kPinSetup };

  AuthenticatorClientPinSheetModel(AuthenticatorRequestDialogModel* model,
                                   Mode mode);
  // Wipes the PINs it holds.
  ~AuthenticatorClientPinSheetModel() override;

  // Taken by value, so the sheet has its own string; the wipe in the destructor does not reach one
  // that the caller still keeps.
  void SetPinCode(std::u16string pin);
  void SetPinConfirmation(std::u16string confirmation);

  std::u16string GetStepTitle() const override;
  std::u16string GetStepDescription() const override;
  std::u16string GetError() const override;
  AcceptButtonState GetAcceptButtonState() const override {
    // Enabled whatever has been typed, so OnAccept() can be reached with an empty PIN or with two
    // entries that differ, and the check has to be made there.
    return AcceptButtonState::kEnabled;
  }
  std::u16string GetAcceptButtonLabel() const override;
  // Checks the PIN (and that the two entries agree) and hands it over.
  void OnAccept() override;
  Mode mode() const { return mode_; }

 private:
  const Mode mode_;
  std::u16string pin_;
  std::u16string confirmation_;
  std::u16string local_error_;
};

class AuthenticatorSelectAccountSheetModel
    : public AuthenticatorSheetModelBase {
 public:
  enum class UserVerificationMode { kSelectAccount, kPreUserVerification };

  AuthenticatorSelectAccountSheetModel(AuthenticatorRequestDialogModel* model,
                                       UserVerificationMode mode);
  void SetCurrentSelection(size_t index) { selected_ = index; }
  std::u16string GetStepTitle() const override;
  void OnAccept() override;

 private:
  const UserVerificationMode mode_;
  size_t selected_ = 0;
};

#endif  // CHROME_BROWSER_WEBAUTHN_SHEET_MODELS_H_
