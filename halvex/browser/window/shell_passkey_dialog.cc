/*
 * Shows a WebAuthn request as a chain of page dialogs. A step change in the model builds a sheet,
 * Refresh turns that sheet into a posted dialog, and the user's answer or link click goes back to
 * the sheet, which may move the model on. The answer state saved by the last Refresh decides how
 * an answer is read. Sheet calls may end in the destruction of this object, so the handlers test a
 * weak pointer before touching members again.
 */
#include "halvex/browser/window/shell_passkey_dialog.h"

#include <utility>

#include "base/functional/bind.h"

namespace halvex {

namespace {

using Model = AuthenticatorRequestDialogModel;
using Step = Model::Step;

}  // namespace

// static
std::unique_ptr<Model::DialogUI> ShellPasskeyDialog::Create(
    content::WebContents* web_contents,
    Model* model) {
  if (!web_contents || !model || !CanShowPageDialog(web_contents)) {
    return nullptr;
  }
  return std::make_unique<ShellPasskeyDialog>(web_contents, model);
}

// static
std::unique_ptr<AuthenticatorSheetModelBase> ShellPasskeyDialog::MakeSheet(
    Model* model) {
  using PinMode = AuthenticatorClientPinSheetModel::Mode;
  using AccountMode =
      AuthenticatorSelectAccountSheetModel::UserVerificationMode;
  const Step step = model->step();
  switch (step) {
    case Step::kMechanismSelection:
      // Tested before the request type, so an immediate request gets the immediate picker even
      // when it is a get-assertion. HandleAnswer casts the sheet by answer mode without a check,
      // so the classes chosen here must agree with the modes that BuildPasskeyPageDialog sets.
      if (model->ui_presentation == UIPresentation::kModalImmediate) {
        return std::make_unique<AuthenticatorImmediatePickerSheetModel>(model);
      }
      if (model->request_type == device::FidoRequestType::kGetAssertion) {
        return std::make_unique<AuthenticatorMultiSourcePickerSheetModel>(
            model);
      }
      return std::make_unique<AuthenticatorMechanismSelectorSheetModel>(model);
    case Step::kClientPinChange:
      return std::make_unique<AuthenticatorClientPinSheetModel>(
          model, PinMode::kPinChange);
    case Step::kClientPinEntry:
      return std::make_unique<AuthenticatorClientPinSheetModel>(
          model, PinMode::kPinEntry);
    case Step::kClientPinSetup:
      return std::make_unique<AuthenticatorClientPinSheetModel>(
          model, PinMode::kPinSetup);
    case Step::kSelectAccount:
      return std::make_unique<AuthenticatorSelectAccountSheetModel>(
          model, AccountMode::kSelectAccount);
    case Step::kPreSelectAccount:
      return std::make_unique<AuthenticatorSelectAccountSheetModel>(
          model, AccountMode::kPreUserVerification);
    case Step::kErrorNoAvailableTransports:
    case Step::kErrorNoPasskeys:
    case Step::kErrorGpmDisabled:
    case Step::kErrorInternalUnrecognized:
    case Step::kErrorWindowsHelloNotEnabled:
    case Step::kTimedOut:
    case Step::kKeyNotRegistered:
    case Step::kKeyAlreadyRegistered:
    case Step::kMissingCapability:
    case Step::kStorageFull:
    case Step::kUsbInsertAndActivate:
    case Step::kBlePowerOnAutomatic:
    case Step::kBlePowerOnManual:
    case Step::kBlePermissionMac:
    case Step::kOffTheRecordInterstitial:
    case Step::kCableV2QRCode:
    case Step::kCableV2Connecting:
    case Step::kCableV2Connected:
    case Step::kCableV2Error:
    case Step::kClientPinTapAgain:
    case Step::kClientPinErrorSoftBlock:
    case Step::kClientPinErrorHardBlock:
    case Step::kClientPinErrorAuthenticatorRemoved:
    case Step::kInlineBioEnrollment:
    case Step::kRetryInternalUserVerification:
    case Step::kResidentCredentialConfirmation:
    case Step::kSelectPriorityMechanism:
    case Step::kChromeProfileCreatePasskey:
      return std::make_unique<AuthenticatorStepSheetModel>(model, step);
    default:
      // Steps without a case above still get a sheet, so Refresh has something to build from.
      return std::make_unique<ShellPasskeyFallbackSheet>(model);
  }
}

ShellPasskeyDialog::ShellPasskeyDialog(content::WebContents* web_contents,
                                       Model* model)
    : content::WebContentsObserver(web_contents),
      web_contents_(web_contents->GetWeakPtr()),
      model_(model) {
  // Nothing is posted yet; the first dialog waits for a step notification.
  observation_.Observe(model);
}

ShellPasskeyDialog::~ShellPasskeyDialog() {
  // Model notifications stop first, then the weak pointers go, so a callback still held by the
  // entry cannot reach a half-destroyed object.
  observation_.Reset();
  weak_factory_.InvalidateWeakPtrs();
  entry_.reset();
  sheet_.reset();
  WipeSecret(first_pin_);
}

void ShellPasskeyDialog::OnStepTransition() {
  HandleStepChange();
}
void ShellPasskeyDialog::OnSheetModelChanged() {
  HandleSheetChange();
}
void ShellPasskeyDialog::OnButtonsStateChanged() {
  HandleButtonsChange();
}
void ShellPasskeyDialog::OnModelDestroyed(Model* model) {
  HandleModelGone();
}

void ShellPasskeyDialog::WebContentsDestroyed() {
  Observe(nullptr);
  entry_.reset();
}

void ShellPasskeyDialog::HandleStepChange() {
  if (!model_ || !Model::StepHasDialog(model_->step())) {
    return;
  }
  // With the entry gone, Refresh cannot update in place, so a new step gets a newly posted dialog
  // even if its texts match the last one. Resetting the PIN passes keeps a half-entered PIN from
  // carrying over.
  entry_.reset();
  ResetPinPasses();
  sheet_ = MakeSheet(model_);
  Refresh();
}

void ShellPasskeyDialog::HandleSheetChange() {
  if (!sheet_) {
    return;
  }
  ResetPinPasses();
  Refresh();
}

void ShellPasskeyDialog::HandleButtonsChange() {
  // Unlike a sheet change, this keeps the PIN pass, so a button update during the second entry
  // does not lose the first PIN.
  if (sheet_) {
    Refresh();
  }
}

void ShellPasskeyDialog::HandleModelGone() {
  observation_.Reset();
  model_ = nullptr;
  entry_.reset();
  sheet_.reset();
}

void ShellPasskeyDialog::ResetPinPasses() {
  pin_pass_ = 0;
  WipeSecret(first_pin_);
}

void ShellPasskeyDialog::Refresh() {
  if (!web_contents_ || !sheet_ || !model_) {
    return;
  }
  ShellPasskeyPageDialog built =
      BuildPasskeyPageDialog(*model_, *sheet_, pin_pass_);
  // Saved with the dialog it belongs to, since HandleAnswer maps the selected item through this
  // state.
  answer_state_ = built.answer_state;
  const ShellPageDialog& next = built.dialog;
  // Updates the shown dialog in place unless one of these parts differs. For accept and image only
  // presence counts: going from one non-empty accept to another updates, while going from empty to
  // non-empty posts a new dialog.
  if (entry_ && next.title == dialog_.title && next.body == dialog_.body &&
      next.error == dialog_.error &&
      next.has_password == dialog_.has_password &&
      next.accept.empty() == dialog_.accept.empty() &&
      next.cancel == dialog_.cancel &&
      next.image.IsEmpty() == dialog_.image.IsEmpty() &&
      next.layout == dialog_.layout) {
    // `next` refers to built.dialog, so this copy has to come before the move below.
    dialog_ = next;
    entry_->UpdateDialog(std::move(built.dialog));
    return;
  }
  entry_.reset();
  dialog_ = next;
  base::WeakPtr<ShellPasskeyDialog> weak = weak_factory_.GetWeakPtr();
  entry_ =
      PostPageDialog(web_contents_.get(), dialog_,
                     base::BindOnce(&ShellPasskeyDialog::HandleAnswer, weak));
  if (entry_) {
    entry_->link_callback =
        base::BindRepeating(&ShellPasskeyDialog::HandleLink, weak);
  }
}

void ShellPasskeyDialog::HandleAnswer(const ShellPageDialogAnswer& answer) {
  // The answered dialog is finished; an empty entry_ also lets RepostIfNeeded tell whether a sheet
  // call has already posted another.
  entry_.reset();
  if (!sheet_) {
    return;
  }
  base::WeakPtr<ShellPasskeyDialog> weak = weak_factory_.GetWeakPtr();
  // A copy, because a sheet call can lead back into Refresh, which overwrites answer_state_.
  const ShellPasskeyAnswerState state = answer_state_;
  if (!answer.accept || state.accept_cancels) {
    sheet_->OnCancel();
  } else if (state.accept_goes_back) {
    sheet_->OnBack();
  } else if (state.answer_mode != 0) {
    const int selected = answer.selected;
    // With an item map of heading, 0, 1, a selection of 2 gives index 1, while a selection of 0 is
    // the heading and does nothing. An ignored selection falls through to the repost below.
    if (selected >= 0 &&
        static_cast<size_t>(selected) < state.item_map.size() &&
        state.item_map[selected] != kPasskeyHeadingItem) {
      const size_t index = state.item_map[selected];
      if (state.answer_mode == 3) {
        static_cast<AuthenticatorSelectAccountSheetModel*>(sheet_.get())
            ->SetCurrentSelection(index);
        sheet_->OnAccept();
      } else if (state.answer_mode == 2) {
        static_cast<AuthenticatorImmediatePickerSheetModel*>(sheet_.get())
            ->SetSelectedMechanism(index);
        sheet_->OnAccept();
      } else if (model_ && index < model_->mechanisms.size() &&
                 model_->mechanisms[index].callback) {
        model_->mechanisms[index].callback.Run();
      }
    }
  } else if (state.pin) {
    auto* pin_sheet =
        static_cast<AuthenticatorClientPinSheetModel*>(sheet_.get());
    // First of two entries: keep the PIN and show the dialog for the second pass. The sheet gets
    // nothing until both are in, when the kept PIN becomes the code and the new answer its
    // confirmation.
    if (state.pin_twice && pin_pass_ == 0) {
      WipeSecret(first_pin_);
      first_pin_ = answer.password;
      pin_pass_ = 1;
      Refresh();
      return;
    }
    if (state.pin_twice) {
      pin_sheet->SetPinCode(first_pin_);
      pin_sheet->SetPinConfirmation(answer.password);
    } else {
      pin_sheet->SetPinCode(answer.password);
    }
    // Done before OnAccept, which may destroy this object; a repost of the same step then starts
    // again at the first pass.
    ResetPinPasses();
    pin_sheet->OnAccept();
  } else if (sheet_->GetAcceptButtonState() ==
             AuthenticatorSheetModelBase::AcceptButtonState::kEnabled) {
    sheet_->OnAccept();
  }
  if (weak) {
    RepostIfNeeded();
  }
}

void ShellPasskeyDialog::HandleLink(int selected) {
  if (!sheet_) {
    return;
  }
  entry_.reset();
  base::WeakPtr<ShellPasskeyDialog> weak = weak_factory_.GetWeakPtr();
  // A link click goes back whatever `selected` holds.
  sheet_->OnBack();
  if (weak) {
    RepostIfNeeded();
  }
}

void ShellPasskeyDialog::RepostIfNeeded() {
  // If the sheet call moved the model and a new dialog was posted, entry_ is set and nothing
  // happens here. Otherwise the answered dialog is gone while the step still needs one, so it is
  // built again from the current sheet.
  if (!entry_ && model_ && Model::StepHasDialog(model_->step())) {
    Refresh();
  }
}

}  // namespace halvex
