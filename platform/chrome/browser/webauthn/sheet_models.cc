/*
 * Supplies the texts, button states and actions of the request dialog's sheets. The base class
 * gives defaults that each sheet overrides where it differs, and the texts are worked out from the
 * dialog model on each call. What the user does is appended to the model's list of actions; no
 * sheet here changes the step itself. The PIN sheet also holds typed secrets, which it overwrites
 * once they are used, replaced or no longer needed.
 */
#include "chrome/browser/webauthn/sheet_models.h"

#include "base/strings/strcat.h"
#include "base/strings/utf_string_conversions.h"

namespace {

using Step = AuthenticatorRequestDialogModel::Step;

// Overwrites the characters before dropping them. The writes go through a volatile pointer because
// a compiler may leave out plain stores to a buffer that is not read again. Clearing must come
// last: it sets the size to 0, and the loop would then overwrite nothing.
void Wipe(std::u16string& secret) {
  volatile char16_t* data = secret.data();
  for (size_t i = 0; i < secret.size(); ++i) {
    data[i] = 0;
  }
  secret.clear();
}

std::u16string Rp(const AuthenticatorRequestDialogModel* model) {
  return base::UTF8ToUTF16(model->relying_party_id);
}

// The text in the PIN sheet's GetStepDescription repeats this number, so the two must change
// together.
constexpr size_t kMinPinLength = 4;

}  // namespace

AuthenticatorSheetModelBase::AuthenticatorSheetModelBase(
    AuthenticatorRequestDialogModel* model)
    : model_(model) {}
AuthenticatorSheetModelBase::~AuthenticatorSheetModelBase() = default;

std::u16string AuthenticatorSheetModelBase::GetStepTitle() const {
  return std::u16string();
}
std::u16string AuthenticatorSheetModelBase::GetStepDescription() const {
  return std::u16string();
}
std::vector<std::u16string>
AuthenticatorSheetModelBase::GetAdditionalDescriptions() const {
  return {};
}
std::u16string AuthenticatorSheetModelBase::GetError() const {
  return std::u16string();
}
std::u16string AuthenticatorSheetModelBase::GetHint() const {
  return std::u16string();
}
AuthenticatorSheetModelBase::AcceptButtonState
AuthenticatorSheetModelBase::GetAcceptButtonState() const {
  // A sheet that overrides nothing has no accept button, which fits the empty OnAccept below.
  return AcceptButtonState::kNotVisible;
}
std::u16string AuthenticatorSheetModelBase::GetAcceptButtonLabel() const {
  return std::u16string();
}
bool AuthenticatorSheetModelBase::IsCancelButtonVisible() const {
  return true;
}
std::u16string AuthenticatorSheetModelBase::GetCancelButtonLabel() const {
  return u"Cancel";
}
bool AuthenticatorSheetModelBase::IsOtherMechanismButtonVisible() const {
  // With a single mechanism there is nothing to switch to; a null model also gives false.
  return model_ && model_->mechanisms.size() > 1;
}
std::u16string AuthenticatorSheetModelBase::GetOtherMechanismButtonLabel()
    const {
  return u"Use a different method";
}
void AuthenticatorSheetModelBase::OnAccept() {}
void AuthenticatorSheetModelBase::OnCancel() {
  model_->actions().push_back("cancel");
}
void AuthenticatorSheetModelBase::OnBack() {
  model_->actions().push_back("back");
}

AuthenticatorStepSheetModel::AuthenticatorStepSheetModel(
    AuthenticatorRequestDialogModel* model,
    Step step)
    : AuthenticatorSheetModelBase(model), step_(step) {}

std::u16string AuthenticatorStepSheetModel::GetStepTitle() const {
  switch (step_) {
    case Step::kTimedOut:
      return u"Request timed out";
    case Step::kCableV2Error:
      return u"Something went wrong";
    case Step::kClientPinTapAgain:
      return u"Touch your security key again";
    case Step::kBlePowerOnManual:
      return u"Turn on Bluetooth";
    default:
      return u"Use your passkey for " + Rp(dialog_model());
  }
}

std::u16string AuthenticatorStepSheetModel::GetStepDescription() const {
  return step_ == Step::kBlePowerOnManual
             ? u"Bluetooth is needed to connect to your phone."
             : std::u16string();
}

AuthenticatorSheetModelBase::AcceptButtonState
AuthenticatorStepSheetModel::GetAcceptButtonState() const {
  // A step that needs the user's consent or acknowledgement has to be listed here, or its sheet
  // shows no accept button.
  switch (step_) {
    case Step::kTimedOut:
    case Step::kClientPinErrorHardBlock:
    case Step::kErrorNoPasskeys:
    case Step::kChromeProfileCreatePasskey:
    case Step::kBlePowerOnManual:
      return AcceptButtonState::kEnabled;
    default:
      return AcceptButtonState::kNotVisible;
  }
}

std::u16string AuthenticatorStepSheetModel::GetAcceptButtonLabel() const {
  // The label matters only for the steps that GetAcceptButtonState lists.
  return step_ == Step::kBlePowerOnManual ? u"Turn on" : u"OK";
}

void AuthenticatorStepSheetModel::OnAccept() {
  // The step is written as its position in the enum: kTimedOut gives "accept:9". Inserting a step
  // before it changes that number.
  dialog_model()->actions().push_back("accept:" +
                                      std::to_string(static_cast<int>(step_)));
}

std::u16string AuthenticatorMechanismSelectorSheetModel::GetStepTitle() const {
  return u"Choose how to create a passkey for " + Rp(dialog_model());
}

std::u16string AuthenticatorMechanismSelectorSheetModel::GetStepDescription()
    const {
  return u"Choose where to save it";
}

std::u16string AuthenticatorMultiSourcePickerSheetModel::GetStepTitle() const {
  return u"Choose a passkey for " + Rp(dialog_model());
}

std::u16string AuthenticatorImmediatePickerSheetModel::GetAcceptButtonLabel()
    const {
  return u"Continue";
}

void AuthenticatorImmediatePickerSheetModel::OnAccept() {
  dialog_model()->actions().push_back("mechanism:" + std::to_string(selected_));
}

AuthenticatorClientPinSheetModel::AuthenticatorClientPinSheetModel(
    AuthenticatorRequestDialogModel* model,
    Mode mode)
    : AuthenticatorSheetModelBase(model), mode_(mode) {}

// Covers a sheet closed without an accepted PIN, when the secrets are still in place.
AuthenticatorClientPinSheetModel::~AuthenticatorClientPinSheetModel() {
  Wipe(pin_);
  Wipe(confirmation_);
}

void AuthenticatorClientPinSheetModel::SetPinCode(std::u16string pin) {
  // Wiped before the assignment, which may free the old buffer with the earlier PIN still in it.
  Wipe(pin_);
  pin_ = std::move(pin);
}

void AuthenticatorClientPinSheetModel::SetPinConfirmation(
    std::u16string confirmation) {
  Wipe(confirmation_);
  confirmation_ = std::move(confirmation);
}

std::u16string AuthenticatorClientPinSheetModel::GetStepTitle() const {
  switch (mode_) {
    case Mode::kPinChange:
      return u"Change your security key's PIN";
    case Mode::kPinEntry:
      return u"Enter your security key's PIN";
    case Mode::kPinSetup:
      return u"Create a PIN for your security key";
  }
  return std::u16string();
}

std::u16string AuthenticatorClientPinSheetModel::GetStepDescription() const {
  return mode_ == Mode::kPinEntry ? u"The key asks for its PIN."
                                  : u"A PIN has at least 4 characters.";
}

std::u16string AuthenticatorClientPinSheetModel::GetError() const {
  // The sheet's own complaint about the typed PIN takes precedence over the error the model holds.
  // In kPinEntry mode OnAccept sets no local error, so the model's kWrongPin is what shows there.
  if (!local_error_.empty()) {
    return local_error_;
  }
  return dialog_model()->pin_error ==
                 AuthenticatorRequestDialogModel::PinError::kWrongPin
             ? u"Incorrect PIN"
             : std::u16string();
}

std::u16string AuthenticatorClientPinSheetModel::GetAcceptButtonLabel() const {
  return u"Next";
}

void AuthenticatorClientPinSheetModel::OnAccept() {
  // The length and the confirmation are checked only where a new PIN is chosen; an existing PIN is
  // passed on as typed.
  if (mode_ != Mode::kPinEntry) {
    // Length is checked before equality, so "12" confirmed by "34" is reported as too short, not
    // as a mismatch. Either failure records no action and keeps both entries; the notification
    // tells observers that GetError has a new answer.
    if (pin_.size() < kMinPinLength) {
      local_error_ = u"The PIN is too short";
      dialog_model()->NotifySheetModelChanged();
      return;
    }
    if (pin_ != confirmation_) {
      local_error_ = u"The PINs don't match";
      dialog_model()->NotifySheetModelChanged();
      return;
    }
  }
  // A message from an earlier attempt has to go, or GetError would keep returning it in place of a
  // later wrong-PIN error.
  local_error_.clear();
  // Entering 1234 records "pin:1234"; creating or changing a PIN to 1234 records "pin:1234/1234".
  std::string action = base::StrCat({"pin:", base::UTF16ToUTF8(pin_)});
  if (mode_ != Mode::kPinEntry) {
    base::StrAppend(&action, {"/", base::UTF16ToUTF8(confirmation_)});
  }
  dialog_model()->actions().push_back(std::move(action));
  // Wiped only now because the action above is built from both. Accepting again in setup or change
  // mode without typing anew finds an empty PIN and reports it as too short.
  Wipe(pin_);
  Wipe(confirmation_);
}

AuthenticatorSelectAccountSheetModel::AuthenticatorSelectAccountSheetModel(
    AuthenticatorRequestDialogModel* model,
    UserVerificationMode mode)
    : AuthenticatorSheetModelBase(model), mode_(mode) {}

std::u16string AuthenticatorSelectAccountSheetModel::GetStepTitle() const {
  return mode_ == UserVerificationMode::kSelectAccount
             ? u"Choose an account"
             : u"Choose an account to verify";
}

void AuthenticatorSelectAccountSheetModel::OnAccept() {
  // Records the selection as a decimal number: with selected_ at 0 the entry is "account:0".
  dialog_model()->actions().push_back("account:" + std::to_string(selected_));
}
