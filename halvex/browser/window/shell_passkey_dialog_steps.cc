/*
 * Turns the current step of a passkey request into one page dialog plus the state that says how
 * its answer is read. The builder at the end first copies the sheet model's generic texts and
 * buttons, then lets the per-step switch overwrite what it wants worded or arranged differently,
 * and last prepares the list selection and a fallback button. The list steps append a row and its
 * map entry together, so a selected row number can be turned back into an index of the model's own
 * list. Nothing here changes the model or the sheet.
 */
#include "halvex/browser/window/shell_passkey_dialog_steps.h"

#include <string>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "components/qr_code_generator/bitmap_generator.h"
#include "components/vector_icons/vector_icons.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "ui/gfx/paint_vector_icon.h"

namespace halvex {

namespace {

using Model = AuthenticatorRequestDialogModel;
using Step = Model::Step;
using Mechanism = Model::Mechanism;
using device::FidoTransportProtocol;

constexpr uint32_t kMechanismIconColor = 0xff8e8e93;
constexpr char16_t kMiddleDot[] = u"\u00b7";

// Both wordings stand side by side at the call, so a change to one needs the same change to the
// other.
std::u16string L(std::u16string_view english, std::u16string_view chinese) {
  return Localized(english, chinese);
}

std::u16string Device() {
  return L(u"this Mac", u"这台 Mac");
}

// Any request type other than an assertion gets the wording for creating a passkey.
bool IsSignIn(const Model& model) {
  return model.request_type == device::FidoRequestType::kGetAssertion;
}

// A missing value and an empty one both come out as an empty string, so callers need just one
// empty() test.
std::u16string FromUtf8(const std::optional<std::string>& text) {
  return text ? base::UTF8ToUTF16(*text) : std::u16string();
}

// Title and detail of an account's row.
std::pair<std::u16string, std::u16string> AccountTexts(
    const Model::Account& account) {
  // The display name wins as title and the account name backs it up. Name "ann" with display name
  // "Ann" gives "Ann" / "ann"; "same" with "same" gives "same" and no detail, so nothing is shown
  // twice; with neither set, both parts are empty and the caller has to cope with an empty title.
  const std::u16string display = FromUtf8(account.display_name);
  const std::u16string name = FromUtf8(account.name);
  std::u16string title = display.empty() ? name : display;
  std::u16string detail =
      !display.empty() && display != name ? name : std::u16string();
  return {std::move(title), std::move(detail)};
}

// Whether there is anywhere to go back to is the sheet's decision. This replaces the sheet's own
// label with a shorter one, and empties the link when the sheet hides that button.
void BackLink(const AuthenticatorSheetModelBase& sheet,
              ShellPageDialog& dialog) {
  dialog.link = sheet.IsOtherMechanismButtonVisible() ? L(u"Back", u"返回")
                                                      : std::u16string();
}

// Cancel is left alone on purpose: with accept gone it is the button that remains, and the builder
// adds one if the sheet gave none.
void NoAccept(ShellPageDialog& dialog) {
  dialog.accept.clear();
  dialog.link.clear();
}

// Groups: credentials, phones and hybrid, usb keys, the rest.
int MechanismGroup(const Mechanism& mechanism) {
  // The numbers are sort keys, lowest first. Internal transports, and the kinds not tested here,
  // fall through to 3.
  if (mechanism.kind == Mechanism::kCredential) {
    return 0;
  }
  if (mechanism.kind == Mechanism::kPhone ||
      (mechanism.kind == Mechanism::kTransport &&
       mechanism.transport == FidoTransportProtocol::kHybrid)) {
    return 1;
  }
  if (mechanism.kind == Mechanism::kTransport &&
      mechanism.transport == FidoTransportProtocol::kUsbHumanInterfaceDevice) {
    return 2;
  }
  return 3;
}

// Appends the rows in group order, not model order. For a model list of security key, "ann",
// "bob", the order is 1, 2, 0; the rows become ann, bob, heading, security key, and the map
// becomes 1, 2, kPasskeyHeadingItem, 0.
void AddMechanisms(const Model& model,
                   ShellPageDialog& dialog,
                   ShellPasskeyAnswerState& state) {
  std::vector<size_t> order;
  // The bound has to cover the values MechanismGroup returns; a mechanism with a higher group
  // would drop out of the list. The inner loop runs upwards, so mechanisms of one group keep the
  // model's order.
  for (int group = 0; group < 4; ++group) {
    for (size_t i = 0; i < model.mechanisms.size(); ++i) {
      if (MechanismGroup(model.mechanisms[i]) == group) {
        order.push_back(i);
      }
    }
  }
  bool saw_credential = false;
  bool heading_added = false;
  for (size_t index : order) {
    const Mechanism& mechanism = model.mechanisms[index];
    const bool credential = mechanism.kind == Mechanism::kCredential;
    // Credentials sort first, so this fires at the first other row after them, once. A list with
    // just credentials, or with none, gets no heading.
    if (!credential && saw_credential && !heading_added) {
      ShellPageDialogItem heading;
      heading.title = L(u"Other ways", u"其他方式");
      heading.heading = true;
      dialog.items.push_back(std::move(heading));
      // The heading takes a map entry too; without it the rows below would map to the wrong
      // mechanisms.
      state.item_map.push_back(kPasskeyHeadingItem);
      heading_added = true;
    }
    saw_credential = saw_credential || credential;

    ShellPageDialogItem item;
    item.icon = gfx::CreateVectorIcon(mechanism.icon, 16, kMechanismIconColor);
    // These platform texts are the starting point and survive for transports that no branch below
    // recognises.
    item.title = mechanism.name;
    item.detail = mechanism.description;
    const bool transport = mechanism.kind == Mechanism::kTransport;
    if (mechanism.kind == Mechanism::kPhone ||
        (transport && mechanism.transport == FidoTransportProtocol::kHybrid)) {
      item.title = L(u"Use a phone or tablet", u"使用手机或平板");
      item.detail = L(u"Scan a QR code, use a passkey on your phone",
                      u"扫二维码，用手机上的通行密钥");
    } else if (transport &&
               mechanism.transport ==
                   FidoTransportProtocol::kUsbHumanInterfaceDevice) {
      item.title = L(u"Use a security key", u"使用安全密钥");
      item.detail = u"USB";
    } else if (transport &&
               mechanism.transport == FidoTransportProtocol::kInternal) {
      item.title = L(u"This profile", u"此 Profile");
      item.detail = L(u"Only on " + Device(), u"只存在" + Device() + u"上");
    } else if (credential) {
      // The short name becomes the title and the full name moves to the detail, but just when they
      // differ; "bob" with short name "bob" shows one line.
      if (!mechanism.short_name.empty() &&
          mechanism.short_name != mechanism.name) {
        item.title = mechanism.short_name;
        item.detail = mechanism.name;
      } else {
        item.title = mechanism.name;
        item.detail.clear();
      }
      // The detail was overwritten above, so the mechanism's description moves to the note, unless
      // source 1 replaces it with the profile label.
      item.note = mechanism.credential_source == 1
                      ? L(u"This profile", u"此 Profile")
                      : mechanism.description;
    }
    dialog.items.push_back(std::move(item));
    // This stores the position in model.mechanisms, not in the sorted order, because the answer is
    // looked up in the model's list.
    state.item_map.push_back(index);
  }
}

void AddAccounts(const Model& model,
                 ShellPageDialog& dialog,
                 ShellPasskeyAnswerState& state) {
  for (size_t i = 0; i < model.accounts.size(); ++i) {
    auto [title, detail] = AccountTexts(model.accounts[i]);
    ShellPageDialogItem item;
    // The letter has to be taken before the title is moved from on the next line. An account
    // without any name falls back to the middle dot.
    item.icon_letter = PageDialogFirstLetter(title, kMiddleDot);
    item.title = std::move(title);
    item.detail = std::move(detail);
    dialog.items.push_back(std::move(item));
    state.item_map.push_back(i);
  }
}

// The request type changes the second instruction alone; the scanning, confirming and Bluetooth
// parts are shared.
std::u16string QrBody(const Model& model, const std::u16string& rp) {
  const bool sign_in = IsSignIn(model);
  std::u16string body =
      L(std::u16string(u"1. Scan this QR code with your phone's camera\n2. ") +
            (sign_in ? u"Choose a passkey for " : u"Save a passkey for ") + rp +
            u" on your phone\n3. Follow your phone's prompts\n\nTurn on "
            u"Bluetooth on " +
            Device() +
            u" and your phone: your phone must be nearby, to show "
            u"it's you.",
        std::u16string(u"1. 用手机相机扫描这个二维码\n2. ") +
            (sign_in ? u"在手机上选一个 " + rp + u" 的通行密钥"
                     : u"在手机上为 " + rp + u" 保存通行密钥") +
            u"\n3. 按手机的提示确认\n\n" + Device() +
            u"和手机都要打开蓝牙：手机要在附近，才能证明是你本人在操作。");
  if (model.security_key_is_possible) {
    body += L(u"\n\nOr insert your security key and touch it.",
              u"\n\n也可以插入安全密钥并触摸它。");
  }
  return body;
}

gfx::Image QrImage(const Model& model) {
  // Without a payload the step still appears, with an empty picture.
  if (!model.cable_qr_string) {
    return gfx::Image();
  }
  const std::string& payload = *model.cable_qr_string;
  // The span borrows the model's string without copying it, which is fine for the length of this
  // call. The quiet zone is left to the client, so whatever draws the picture has to put a light
  // border around it for scanners to find the code.
  auto image = qr_code_generator::GenerateImage(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(payload.data()),
                               payload.size()),
      qr_code_generator::ModuleStyle::kCircles,
      qr_code_generator::LocatorStyle::kRounded,
      qr_code_generator::CenterImage::kPasskey,
      qr_code_generator::QuietZone::kWillBeAddedByClient);
  // Generation can fail, for instance when the payload is too long for a QR code. That too ends in
  // an empty image, not in a missing dialog.
  return image.has_value() ? *image : gfx::Image();
}

// Runs after the sheet's texts are in place, so a field a case doesn't assign keeps the sheet's
// value. A case that must not show a sheet button therefore has to clear it explicitly.
void ApplyStep(const Model& model,
               const AuthenticatorSheetModelBase& sheet,
               int pin_pass,
               ShellPageDialog& dialog,
               ShellPasskeyAnswerState& state) {
  const std::u16string rp = base::UTF8ToUTF16(model.relying_party_id);
  const bool sign_in = IsSignIn(model);
  switch (model.step()) {
    case Step::kErrorNoPasskeys:
      dialog.symbol = &vector_icons::kErrorIcon;
      dialog.symbol_alert = true;
      dialog.title = L(u"No passkeys for " + rp + u" on this device",
                       u"这台设备上没有 " + rp + u" 的通行密钥");
      dialog.body = L(
          u"Use a passkey on your phone or a security key, or go back to "
          u"the page and sign in another way.",
          u"可以改用手机或安全密钥上的通行密钥，或者回到网页用别的方式登录。");
      // One mechanism leaves no other way to offer, so the button needs at least two.
      if (model.mechanisms.size() >= 2) {
        dialog.accept = L(u"Use another way", u"改用其他方式");
        // Tells the reader of the answer that accept here means going back to the choice, not
        // accepting the step.
        state.accept_goes_back = true;
        dialog.link.clear();
      } else {
        NoAccept(dialog);
      }
      break;
    case Step::kTimedOut:
      dialog.symbol = &vector_icons::kTimerIcon;
      dialog.symbol_alert = true;
      dialog.title = L(u"Timed out", u"操作超时");
      dialog.body = L(
          u"This request from " + rp +
              u" was cancelled after waiting too long. You can go back to "
              u"the page and try again.",
          u"等得太久，" + rp + u" 的这次请求已经取消。可以回到网页再试一次。");
      dialog.accept = L(u"OK", u"知道了");
      // One button is enough, since accept and cancel would mean the same; accept_cancels below
      // makes accept count as the cancel. As accept isn't empty, the builder's fallback doesn't
      // bring a second button back.
      dialog.cancel.clear();
      state.accept_cancels = true;
      dialog.link.clear();
      break;
    case Step::kUsbInsertAndActivate:
      dialog.symbol = &vector_icons::kSecurityKeyIcon;
      dialog.title = L(u"Insert your security key and touch it",
                       u"插入你的安全密钥并触摸它");
      dialog.body =
          L(u"If it has a light, touch its metal contact or button when the "
            u"light flashes.",
            u"如果它有指示灯，等灯闪的时候触摸金属触点或按钮。");
      BackLink(sheet, dialog);
      break;
    case Step::kCableV2QRCode:
      dialog.symbol = &vector_icons::kMobileIcon;
      dialog.title = sign_in
                         ? L(u"Sign in to " + rp + u" with your phone",
                             u"用手机登录 " + rp)
                         : L(u"Create a passkey for " + rp + u" on your phone",
                             u"用手机为 " + rp + u" 创建通行密钥");
      dialog.body = QrBody(model, rp);
      dialog.layout = 2;
      dialog.image = QrImage(model);
      BackLink(sheet, dialog);
      break;
    case Step::kCableV2Connecting:
      dialog.symbol = &vector_icons::kMobileIcon;
      dialog.title = L(u"Connecting to your phone…", u"正在连接你的手机…");
      dialog.body =
          L(u"Keep your phone near " + Device() + u", with Bluetooth on.",
            u"保持手机靠近" + Device() + u"，蓝牙不要关。");
      // The next move is on the phone, so there is nothing to accept here.
      NoAccept(dialog);
      break;
    case Step::kCableV2Connected:
      dialog.symbol = &vector_icons::kMobileIcon;
      dialog.title =
          L(u"Connected. Continue on your phone", u"已连接，请在手机上继续");
      dialog.body =
          L(u"Once you confirm on your phone, this closes by itself and " + rp +
                (sign_in ? u" signs you in." : u" saves the passkey."),
            u"在手机上确认后，这个对话框会自己关掉，" + rp +
                (sign_in ? u" 会完成登录。" : u" 会保存通行密钥。"));
      NoAccept(dialog);
      break;
    case Step::kClientPinChange:
    case Step::kClientPinSetup:
      // On the first pass the sheet's body and error stay, which is how a mismatch from an earlier
      // try becomes visible. The confirmation pass replaces the body and drops the error.
      if (pin_pass == 1) {
        dialog.body = L(u"Enter the same PIN again.", u"再输一次刚才的 PIN。");
        dialog.error.clear();
      }
      dialog.has_password = true;
      dialog.password_label = u"PIN";
      dialog.accept = L(u"Next", u"下一步");
      state.pin = true;
      // Marks that one entry isn't the whole answer: a second pass with pin_pass 1 is needed.
      state.pin_twice = true;
      break;
    case Step::kClientPinEntry:
      dialog.symbol = &vector_icons::kSecurityKeyIcon;
      dialog.title = L(u"Enter your security key's PIN", u"输入安全密钥的 PIN");
      dialog.body =
          L(u"This is the PIN you set for this security key, not "
            u"the password of " +
                Device() + u".",
            u"这是你为这把安全密钥设置的 PIN，不是" + Device() + u"的密码。");
      dialog.has_password = true;
      dialog.password_label = u"PIN";
      // Without a known count the sheet's own error text stays. With 3 attempts left it becomes
      // "Wrong PIN. 3 tries left".
      if (model.pin_error == Model::PinError::kWrongPin && model.pin_attempts) {
        const std::u16string n = base::NumberToString16(*model.pin_attempts);
        dialog.error = L(u"Wrong PIN. " + n + u" tries left",
                         u"PIN 不对，还可以试 " + n + u" 次");
      }
      dialog.accept = L(u"Next", u"下一步");
      BackLink(sheet, dialog);
      state.pin = true;
      break;
    case Step::kClientPinErrorHardBlock:
      dialog.symbol = &vector_icons::kSecurityKeyIcon;
      dialog.symbol_alert = true;
      dialog.title = L(u"This security key is locked", u"这把安全密钥已锁定");
      dialog.body = L(
          u"The PIN was wrong too many times. To use it again, reset it with "
          u"its maker's tool; resetting erases every passkey on it.",
          u"PIN 输错的次数太多了。要再用它，得用安全密钥厂商的工具重置；重置会"
          u"清除它上面所有的通行密钥。");
      dialog.accept = L(u"Close", u"关闭");
      dialog.cancel.clear();
      state.accept_cancels = true;
      // The link stays because other mechanisms may still work while this key is locked.
      dialog.link = sheet.IsOtherMechanismButtonVisible()
                        ? L(u"Use another way", u"改用其他方式")
                        : std::u16string();
      break;
    case Step::kChromeProfileCreatePasskey: {
      dialog.symbol = &vector_icons::kPasskeyIcon;
      dialog.title = L(u"Create a passkey for " + rp + u"?",
                       u"为 " + rp + u" 创建通行密钥？");
      dialog.body =
          L(u"The passkey is saved in this profile on " + Device() +
                u". Next time you sign in to " + rp +
                u", confirm with Touch ID instead of a password.\n\nIt stays "
                u"on " +
                Device() + u" and isn't synced to other devices.",
            u"通行密钥会保存在" + Device() + u"上的当前 Profile 里。以后登录 " +
                rp + u" 时，用触控 ID 确认就行，不用输密码。\n\n它只存在" +
                Device() + u"上，不会同步到其他设备。");
      // This row just shows whose passkey is made. answer_mode stays 0 and the map gets no entry,
      // so the row isn't made selectable below. A user without any name gets no row.
      auto [title, detail] = AccountTexts(model.user);
      if (!title.empty()) {
        ShellPageDialogItem item;
        item.icon_letter = PageDialogFirstLetter(title);
        item.title = std::move(title);
        item.detail = std::move(detail);
        dialog.items.push_back(std::move(item));
      }
      dialog.accept = L(u"Continue", u"继续");
      break;
    }
    case Step::kMechanismSelection:
      dialog.symbol = &vector_icons::kPasskeyIcon;
      // A creation request keeps the sheet's title and body.
      if (sign_in) {
        dialog.title = L(u"Sign in to " + rp + u" with a passkey",
                         u"用通行密钥登录 " + rp);
        dialog.body = L(u"Choose an account or a way to sign in",
                        u"选一个账户或一种方式");
      }
      AddMechanisms(model, dialog, state);
      state.answer_mode =
          model.ui_presentation == UIPresentation::kModalImmediate ? 2 : 1;
      // Choosing a row is the answer here, so neither an accept button nor a link is offered.
      NoAccept(dialog);
      break;
    case Step::kSelectAccount:
    case Step::kPreSelectAccount:
      dialog.symbol = &vector_icons::kPasskeyIcon;
      dialog.title =
          L(u"Sign in to " + rp + u" with a passkey", u"用通行密钥登录 " + rp);
      dialog.body = L(u"Choose an account", u"选一个账户");
      AddAccounts(model, dialog, state);
      state.answer_mode = 3;
      // Unlike the mechanism list, this keeps the sheet's link, as it may lead to another way of
      // signing in.
      dialog.accept.clear();
      break;
    // Steps not listed show the sheet's texts and buttons as they are.
    default:
      break;
  }
}

}  // namespace

ShellPasskeyAnswerState::ShellPasskeyAnswerState() = default;
ShellPasskeyAnswerState::ShellPasskeyAnswerState(
    const ShellPasskeyAnswerState&) = default;
ShellPasskeyAnswerState& ShellPasskeyAnswerState::operator=(
    const ShellPasskeyAnswerState&) = default;
ShellPasskeyAnswerState::~ShellPasskeyAnswerState() = default;

ShellPasskeyPageDialog BuildPasskeyPageDialog(
    const AuthenticatorRequestDialogModel& model,
    const AuthenticatorSheetModelBase& sheet,
    int pin_pass) {
  ShellPasskeyPageDialog result;
  ShellPageDialog& dialog = result.dialog;
  ShellPasskeyAnswerState& state = result.answer_state;
  dialog.layout = 1;
  dialog.title = sheet.GetStepTitle();
  dialog.body = sheet.GetStepDescription();
  std::vector<std::u16string> extra = sheet.GetAdditionalDescriptions();
  // The hint goes last, behind the additional descriptions. Empty texts are skipped, so "A", ""
  // and "B" join as "A", a blank line and "B", without a double gap.
  extra.push_back(sheet.GetHint());
  for (const std::u16string& text : extra) {
    if (text.empty()) {
      continue;
    }
    if (!dialog.body.empty()) {
      dialog.body += u"\n\n";
    }
    dialog.body += text;
  }
  dialog.error = sheet.GetError();
  // In any other button state the label stays empty, which stands for no accept button.
  if (sheet.GetAcceptButtonState() ==
      AuthenticatorSheetModelBase::AcceptButtonState::kEnabled) {
    dialog.accept = sheet.GetAcceptButtonLabel();
  }
  if (sheet.IsCancelButtonVisible()) {
    dialog.cancel = sheet.GetCancelButtonLabel();
  }
  if (sheet.IsOtherMechanismButtonVisible()) {
    dialog.link = sheet.GetOtherMechanismButtonLabel();
  }

  // Has to come after the sheet's values, which would otherwise overwrite the step's, and before
  // the selection, which needs the finished rows and answer_mode.
  ApplyStep(model, sheet, pin_pass, dialog, state);

  if (state.answer_mode != 0) {
    // An empty list isn't selectable and keeps -1 as its selection.
    dialog.items_selectable = !dialog.items.empty();
    dialog.items_activate = true;
    dialog.selected = -1;
    // Preselects the first row that can be an answer, passing over headings.
    for (size_t i = 0; i < dialog.items.size(); ++i) {
      if (!dialog.items[i].heading) {
        dialog.selected = static_cast<int32_t>(i);
        break;
      }
    }
  }
  // Keeps the dialog from ending up without a button to close it, whichever fields the step
  // cleared.
  if (dialog.accept.empty() && dialog.cancel.empty()) {
    dialog.cancel = L(u"Cancel", u"取消");
  }
  return result;
}

}  // namespace halvex
