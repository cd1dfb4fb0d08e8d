// The state of one WebAuthn request as its dialog shows it: the step, the
// relying party, the ways to answer (mechanisms), accounts, the phone's QR
// payload and the PIN state. The platform's request logic moves it from
// step to step; a dialog UI handle shows the steps that have a dialog.
#ifndef CHROME_BROWSER_WEBAUTHN_AUTHENTICATOR_REQUEST_DIALOG_MODEL_H_
#define CHROME_BROWSER_WEBAUTHN_AUTHENTICATOR_REQUEST_DIALOG_MODEL_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "content/public/browser/web_contents.h"
#include "ui/gfx/vector_icon_types.h"

namespace device {
enum class FidoRequestType { kMakeCredential = 0, kGetAssertion = 1 };
// WebAuthn transports, by the values the mechanisms carry.
enum class FidoTransportProtocol {
  kUsbHumanInterfaceDevice = 0,
  kNearFieldCommunication = 1,
  kBluetoothLowEnergy = 2,
  kHybrid = 3,
  kInternal = 4,
};
}  // namespace device

enum class UIPresentation { kModal = 0, kModalImmediate = 1, kAutofill = 2 };

class AuthenticatorRequestDialogModel {
 public:
  enum class Step {
    kNotStarted,
    kPasskeyAutofill,
    kPasskeyUpgrade,
    kMechanismSelection,
    kErrorNoAvailableTransports,
    kErrorNoPasskeys,
    kErrorGpmDisabled,
    kErrorInternalUnrecognized,
    kErrorWindowsHelloNotEnabled,
    kTimedOut,
    kKeyNotRegistered,
    kKeyAlreadyRegistered,
    kMissingCapability,
    kStorageFull,
    kClosed,
    kUsbInsertAndActivate,
    kBlePowerOnAutomatic,
    kBlePowerOnManual,
    kBlePermissionMac,
    kOffTheRecordInterstitial,
    kCableV2QRCode,
    kCableV2Connecting,
    kCableV2Connected,
    kCableV2Error,
    kClientPinChange,
    kClientPinEntry,
    kClientPinSetup,
    kClientPinTapAgain,
    kClientPinErrorSoftBlock,
    kClientPinErrorHardBlock,
    kClientPinErrorAuthenticatorRemoved,
    kInlineBioEnrollment,
    kRetryInternalUserVerification,
    kResidentCredentialConfirmation,
    kSelectAccount,
    kPreSelectAccount,
    kSelectPriorityMechanism,
    kGPMChangePin,
    kGPMCreatePin,
    kGPMEnterPin,
    kGPMChangeArbitraryPin,
    kGPMCreateArbitraryPin,
    kGPMEnterArbitraryPin,
    kGPMTouchID,
    kGPMCreatePasskey,
    kGPMError,
    kGPMConnecting,
    kGPMRecoverSecurityDomain,
    kGPMTrustThisComputerAssertion,
    kGPMTrustThisComputerCreation,
    kGPMReauthForPinReset,
    kGPMLockedPin,
    kPasswordAuth,
    kPlatformAuthenticator,
    kChromeProfileCreatePasskey,
  };

  // One way to answer the request.
  struct Mechanism {
    // The alternative of the platform's mechanism type.
    enum Kind {
      kCredential = 0,
      kWindowsApi = 1,
      kTransport = 2,
      kEnclave = 3,
      kPhone = 4,
      kICloudKeychain = 5
    };
    Mechanism();
    Mechanism(const Mechanism&);
    Mechanism& operator=(const Mechanism&);
    ~Mechanism();

    int kind = kCredential;
    // Credentials: 1 when kept in this browser profile.
    int credential_source = 0;
    // Transports.
    device::FidoTransportProtocol transport =
        device::FidoTransportProtocol::kUsbHumanInterfaceDevice;
    std::u16string name;
    std::u16string short_name;
    std::u16string description;
    const gfx::VectorIcon* icon = nullptr;
    base::RepeatingClosure callback;
  };

  struct Account {
    std::optional<std::string> name;
    std::optional<std::string> display_name;
  };

  enum class PinError {
    kNone = 0,
    kInternalUvLocked = 1,
    kWrongPin = 2,
    kTooShort = 3
  };

  class Observer : public base::CheckedObserver {
   public:
    virtual void OnStepTransition() {}
    virtual void OnSheetModelChanged() {}
    virtual void OnButtonsStateChanged() {}
    virtual void OnModelDestroyed(AuthenticatorRequestDialogModel* model) {}
  };

  // What the model holds while a step with a dialog is on screen.
  class DialogUI {
   public:
    virtual ~DialogUI() = default;
  };
  using DialogFactory = base::RepeatingCallback<std::unique_ptr<DialogUI>(
      content::WebContents*,
      AuthenticatorRequestDialogModel*)>;
  // Makes the dialog UI of a step with a dialog in place of
  // ShowAuthenticatorRequestDialog (for tests; a null callback removes it).
  static void SetDialogFactory(DialogFactory factory);

  // False for the steps that show nothing.
  static bool StepHasDialog(Step step);

  explicit AuthenticatorRequestDialogModel(content::WebContents* web_contents);
  AuthenticatorRequestDialogModel(const AuthenticatorRequestDialogModel&) =
      delete;
  AuthenticatorRequestDialogModel& operator=(
      const AuthenticatorRequestDialogModel&) = delete;
  ~AuthenticatorRequestDialogModel();

  void AddObserver(Observer* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(Observer* observer) {
    observers_.RemoveObserver(observer);
  }

  Step step() const { return step_; }
  // Moves to `step`: a step without a dialog drops the dialog UI; a step
  // with one makes it when there is none; then observers hear of it.
  void SetStep(Step step);
  void NotifySheetModelChanged();
  void NotifyButtonsStateChanged();
  DialogUI* dialog_ui() const { return dialog_ui_.get(); }

  // What the sheets did, in order ("accept:<step>", "cancel", "back",
  // "pin:<pin>/<confirmation>", "account:<index>", "mechanism:<index>").
  std::vector<std::string>& actions() { return actions_; }

  content::WebContents* web_contents() const { return web_contents_.get(); }

  std::string relying_party_id;
  device::FidoRequestType request_type = device::FidoRequestType::kGetAssertion;
  UIPresentation ui_presentation = UIPresentation::kModal;
  std::vector<Mechanism> mechanisms;
  std::vector<Account> accounts;
  // The user of a creation request.
  Account user;
  std::optional<std::string> cable_qr_string;
  bool security_key_is_possible = false;
  PinError pin_error = PinError::kNone;
  std::optional<int> pin_attempts;

 private:
  base::WeakPtr<content::WebContents> web_contents_;
  Step step_ = Step::kNotStarted;
  std::unique_ptr<DialogUI> dialog_ui_;
  std::vector<std::string> actions_;
  base::ObserverList<Observer> observers_;
};

#endif  // CHROME_BROWSER_WEBAUTHN_AUTHENTICATOR_REQUEST_DIALOG_MODEL_H_
