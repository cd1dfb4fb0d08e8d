/*
 * Drives the passkey dialog end to end: a test sets fields and a step on a dialog model, looks at
 * the card the shell window would show, and answers it through the fake bridge or the window's
 * dialog host. What the answer did is read back from the model's recorded actions or from a
 * mechanism's callback. Answers are followed by RunUntilIdle before their effect is checked. The
 * fixture registers the dialog factory before it makes the model and undoes this in reverse order.
 */
#include "halvex/browser/window/shell_passkey_dialog.h"

#include <zbar.h>

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "components/vector_icons/vector_icons.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/test/page_dialog_test_base.h"

namespace halvex {
namespace {

using Model = AuthenticatorRequestDialogModel;
using Step = Model::Step;
using Mechanism = Model::Mechanism;
using device::FidoTransportProtocol;

// The fixed description lets a test see whether a row's note came from it or was replaced by the
// profile label.
Mechanism Credential(std::u16string name,
                     std::u16string short_name = {},
                     int source = 0) {
  Mechanism mechanism;
  mechanism.kind = Mechanism::kCredential;
  mechanism.name = std::move(name);
  mechanism.short_name = std::move(short_name);
  mechanism.description = u"iCloud Keychain";
  mechanism.credential_source = source;
  mechanism.icon = &vector_icons::kPasskeyIcon;
  return mechanism;
}

Mechanism Transport(FidoTransportProtocol transport) {
  Mechanism mechanism;
  mechanism.kind = Mechanism::kTransport;
  mechanism.transport = transport;
  // Placeholder texts: if one turns up in a card, the builder didn't put its own wording in.
  mechanism.name = u"platform name";
  mechanism.description = u"platform description";
  mechanism.icon = &vector_icons::kUsbIcon;
  return mechanism;
}

// Reads a QR picture back (on a white border, as the card's tile adds one).
std::optional<std::string> DecodeQr(const gfx::Image& image) {
  const int margin = 40;
  const int width = image.Width() + 2 * margin;
  const int height = image.Height() + 2 * margin;
  // Starts all white, so the 40 pixels left untouched on each side form the border the generator
  // leaves out.
  std::vector<uint8_t> gray(static_cast<size_t>(width) * height, 0xff);
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      // Takes the first of the four bytes of a pixel as its gray value, which is enough to tell
      // dark modules from a light ground.
      gray[static_cast<size_t>(y + margin) * width + x + margin] =
          image.rgba()[(static_cast<size_t>(y) * image.Width() + x) * 4];
    }
  }
  zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
  zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE,
                                      zbar::ZBAR_CFG_ENABLE, 1);
  zbar::zbar_image_t* frame = zbar::zbar_image_create();
  zbar::zbar_image_set_format(frame, zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(frame, width, height);
  // With no cleanup handler zbar doesn't free the buffer; it stays owned by `gray`, which has to
  // outlive the scan.
  zbar::zbar_image_set_data(frame, gray.data(), gray.size(), nullptr);
  std::optional<std::string> text;
  // Zero means no code was found and a negative result an error; both leave the text unset.
  if (zbar::zbar_scan_image(scanner, frame) > 0) {
    const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(frame);
    // The symbol's data belongs to the frame, so it is copied before the frame is destroyed.
    // Passing the length keeps the copy independent of a terminator.
    text = std::string(zbar::zbar_symbol_get_data(symbol),
                       zbar::zbar_symbol_get_data_length(symbol));
  }
  zbar::zbar_image_destroy(frame);
  zbar::zbar_image_scanner_destroy(scanner);
  return text;
}

class ShellPasskeyDialogTest : public PageDialogTestBase {
 protected:
  void SetUp() override {
    // Has to be in place before a test sets a step, since the model gets its dialog through this
    // factory.
    Model::SetDialogFactory(base::BindRepeating(&ShellPasskeyDialog::Create));
    page_ = AddPage("https://login.example/", window_.get());
    window_->ShowPanes(page_);
    model_ = std::make_unique<Model>(page_);
    model_->relying_party_id = "login.example";
  }
  void TearDown() override {
    // The model was made for page_, so it goes first, before the base class takes down what the
    // tests share.
    model_.reset();
    Model::SetDialogFactory({});
    PageDialogTestBase::TearDown();
  }
  // Looked up anew on each call, because a step change or an answer can replace or withdraw the
  // entry. Null means that no card is up for the page.
  const ShellPageDialog* Card() {
    const auto* card = CardOf(window_.get(), page_);
    return card ? &card->dialog : nullptr;
  }
  // Needs a card to be up; it doesn't check for null.
  std::vector<std::u16string> Titles() {
    std::vector<std::u16string> titles;
    for (const auto& item : Card()->items) {
      titles.push_back(item.title);
    }
    return titles;
  }
  int tab() { return TabId(page_); }
  FakeShellPageDialogsBridge* fake() { return bridge(window_.get()); }

  content::WebContents* page_ = nullptr;
  std::unique_ptr<Model> model_;
};

TEST_F(ShellPasskeyDialogTest, PlatformKeepsTabsOutsideShellWindows) {
  // Given no shell window, so the model has to end up without a dialog of ours.
  content::WebContents* plain = AddPage("https://p.example/", nullptr);
  Model model(plain);
  model.SetStep(Step::kTimedOut);
  EXPECT_EQ(model.dialog_ui(), nullptr);
  EXPECT_EQ(ShellPasskeyDialog::Create(nullptr, &model), nullptr);
}

// The model order is key, ann, bob, deliberately not the order of the rows, so the test covers
// sorting and the mapping back together.
TEST_F(ShellPasskeyDialogTest, MechanismListGroupsAndPreselects) {
  model_->mechanisms = {
      Transport(FidoTransportProtocol::kUsbHumanInterfaceDevice),
      Credential(u"ann@login.example", u"ann", 1), Credential(u"bob", u"bob")};
  // -1 means that no callback has run; each callback stores its mechanism's index in the model.
  int chosen = -1;
  for (size_t i = 0; i < model_->mechanisms.size(); ++i) {
    model_->mechanisms[i].callback = base::BindRepeating(
        [](int* chosen, int i) { *chosen = i; }, &chosen, static_cast<int>(i));
  }
  model_->SetStep(Step::kMechanismSelection);
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->title, u"Sign in to login.example with a passkey");
  EXPECT_EQ(Titles(),
            (std::vector<std::u16string>{u"ann", u"bob", u"Other ways",
                                         u"Use a security key"}));
  // "ann" differs from the full name, so the full name moves to the detail; "bob" repeats its name
  // and gets none.
  EXPECT_EQ(Card()->items[0].detail, u"ann@login.example");
  EXPECT_EQ(Card()->items[0].note, u"This profile");
  EXPECT_TRUE(Card()->items[1].detail.empty());
  EXPECT_EQ(Card()->items[1].note, u"iCloud Keychain");
  EXPECT_TRUE(Card()->items[2].heading);
  EXPECT_EQ(Card()->items[3].detail, u"USB");
  EXPECT_EQ(Card()->items[3].icon.Width(), 16);
  // The first credential is preselected, not the first mechanism of the model.
  EXPECT_EQ(Card()->selected, 0);
  EXPECT_TRUE(Card()->items_activate);
  EXPECT_TRUE(Card()->accept.empty());

  // The heading row shows the list again; the key row runs its mechanism.
  window_->GetPageDialogHost()->OnPageDialogSelection(tab(), 2);
  ShellPageDialogAnswer answer;
  answer.accept = true;
  // Row 2 is the heading, which maps to no mechanism.
  answer.selected = 2;
  window_->GetPageDialogHost()->OnPageDialogAnswer(tab(), answer);
  RunUntilIdle();
  EXPECT_EQ(chosen, -1);
  ASSERT_NE(Card(), nullptr);
  answer.selected = 3;
  window_->GetPageDialogHost()->OnPageDialogAnswer(tab(), answer);
  RunUntilIdle();
  // Row 3 leads back to index 0, since the key stood first in the model; using the row number
  // directly would have been wrong.
  EXPECT_EQ(chosen, 0);
}

// With no rows, an answer naming row 0 points past the end of the item map. It has to be ignored,
// with the card left standing.
TEST_F(ShellPasskeyDialogTest, NoMechanismsAtAll) {
  model_->SetStep(Step::kMechanismSelection);
  ASSERT_NE(Card(), nullptr);
  EXPECT_TRUE(Card()->items.empty());
  EXPECT_FALSE(Card()->items_selectable);
  EXPECT_EQ(Card()->selected, -1);
  ShellPageDialogAnswer answer;
  answer.accept = true;
  answer.selected = 0;
  window_->GetPageDialogHost()->OnPageDialogAnswer(tab(), answer);
  RunUntilIdle();
  EXPECT_TRUE(model_->actions().empty());
  EXPECT_NE(Card(), nullptr);
}

// Neither mechanism is a credential, so there is nothing for a heading to separate.
TEST_F(ShellPasskeyDialogTest, NoHeadingWithoutBothKinds) {
  model_->mechanisms = {Transport(FidoTransportProtocol::kHybrid),
                        Transport(FidoTransportProtocol::kInternal)};
  model_->SetStep(Step::kMechanismSelection);
  EXPECT_EQ(Titles(), (std::vector<std::u16string>{u"Use a phone or tablet",
                                                   u"This profile"}));
  EXPECT_EQ(Card()->items[1].detail, u"Only on this Mac");
}

TEST_F(ShellPasskeyDialogTest, AccountsWithOddNames) {
  // The first value is the account name, the second the display name. The four cases are: both set
  // and different, neither set, both the same, and a display name alone that starts with an emoji.
  model_->accounts = {{std::string("ann"), std::string("Ann")},
                      {std::nullopt, std::nullopt},
                      {std::string("same"), std::string("same")},
                      {std::nullopt, std::string("\xf0\x9f\x98\x80 smile")}};
  model_->SetStep(Step::kSelectAccount);
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->items[0].title, u"Ann");
  EXPECT_EQ(Card()->items[0].detail, u"ann");
  EXPECT_EQ(Card()->items[1].title, u"");
  // An empty title still gets a letter, the middle dot.
  EXPECT_EQ(Card()->items[1].icon_letter, u"\u00b7");
  EXPECT_TRUE(Card()->items[2].detail.empty());
  // The emoji takes two UTF-16 units; cutting after one would leave half a character.
  EXPECT_EQ(Card()->items[3].icon_letter, u"\U0001F600");
  fake()->Select(tab(), 2);
  // No accept button: a click on the selected row answers.
  EXPECT_FALSE(fake()->PressReturn(tab()));
  fake()->Act(tab(), ShellPageDialogAction::kItemActivated);
  RunUntilIdle();
  // Accounts have no headings, so row 2 is account 2.
  EXPECT_EQ(model_->actions(), std::vector<std::string>{"account:2"});
}

TEST_F(ShellPasskeyDialogTest, TwoEntryPinReachesThePlatformOnce) {
  model_->SetStep(Step::kClientPinSetup);
  ASSERT_TRUE(Card()->has_password);
  EXPECT_EQ(Card()->password_label, u"PIN");
  EXPECT_EQ(Card()->accept, u"Next");
  fake()->TypePassword(tab(), u"1234");
  fake()->PressAccept(tab());
  RunUntilIdle();
  // The first entry alone must not reach the model; it is held until the confirmation.
  EXPECT_TRUE(model_->actions().empty());
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->body, u"Enter the same PIN again.");
  EXPECT_TRUE(Card()->error.empty());
  fake()->TypePassword(tab(), u"1234");
  fake()->PressAccept(tab());
  RunUntilIdle();
  // Both entries arrive together, in a single action.
  EXPECT_EQ(model_->actions(), std::vector<std::string>{"pin:1234/1234"});

  // A mismatch comes back as the sheet's error on the first pass.
  model_->actions().clear();
  // The step hasn't changed, but after the submitted pair the dialog asks for a first PIN again,
  // so this entry starts a new pair.
  fake()->TypePassword(tab(), u"1234");
  fake()->PressAccept(tab());
  RunUntilIdle();
  fake()->TypePassword(tab(), u"9999");
  fake()->PressAccept(tab());
  RunUntilIdle();
  // The mismatch is caught before the model hears of it. The card returns to the first pass, which
  // is why the confirmation text is gone.
  EXPECT_TRUE(model_->actions().empty());
  EXPECT_EQ(Card()->error, u"The PINs don't match");
  EXPECT_NE(Card()->body, u"Enter the same PIN again.");
}

TEST_F(ShellPasskeyDialogTest, WrongPinShowsTheAttemptsLeft) {
  model_->pin_error = Model::PinError::kWrongPin;
  model_->SetStep(Step::kClientPinEntry);
  // No attempt count is set yet, so the sheet's own wording shows.
  EXPECT_EQ(Card()->error, u"Incorrect PIN");
  model_->pin_attempts = 3;
  // Changing the field alone doesn't redraw the card; the notification makes the dialog rebuild
  // from the model.
  model_->NotifySheetModelChanged();
  EXPECT_EQ(Card()->error, u"Wrong PIN. 3 tries left");
  fake()->TypePassword(tab(), u"0000");
  fake()->PressAccept(tab());
  RunUntilIdle();
  EXPECT_EQ(model_->actions(), std::vector<std::string>{"pin:0000"});
}

TEST_F(ShellPasskeyDialogTest, AcceptThatCancelsAndPlainCancel) {
  // `heard` is the one action the model should record for the button pressed. The first two steps
  // turn accept into a cancel, the third uses the real cancel button, and the last shows that an
  // ordinary accept still goes through as one.
  struct Case {
    Step step;
    ShellPageDialogAction action;
    std::string heard;
  } cases[] = {
      {Step::kTimedOut, ShellPageDialogAction::kAcceptButton, "cancel"},
      {Step::kClientPinErrorHardBlock, ShellPageDialogAction::kAcceptButton,
       "cancel"},
      {Step::kUsbInsertAndActivate, ShellPageDialogAction::kCancelButton,
       "cancel"},
      {Step::kBlePowerOnManual, ShellPageDialogAction::kAcceptButton,
       "accept:" + std::to_string(static_cast<int>(Step::kBlePowerOnManual))},
  };
  for (const Case& test : cases) {
    // Emptied for each case, so the comparison below sees this case's action alone.
    model_->actions().clear();
    model_->SetStep(test.step);
    ASSERT_TRUE(fake()->Act(tab(), test.action));
    RunUntilIdle();
    EXPECT_EQ(model_->actions(), std::vector<std::string>{test.heard});
    // The answer left the model at its step: the dialog is back.
    EXPECT_NE(Card(), nullptr);
  }
}

TEST_F(ShellPasskeyDialogTest, NoPasskeysOffersAnotherWayWithTwoMechanisms) {
  // A single mechanism is below the threshold of two, so no other way is offered and cancel is the
  // way out.
  model_->mechanisms = {Credential(u"a")};
  model_->SetStep(Step::kErrorNoPasskeys);
  EXPECT_TRUE(Card()->accept.empty());
  EXPECT_EQ(Card()->cancel, u"Cancel");
  EXPECT_EQ(Card()->symbol, &vector_icons::kErrorIcon);
  EXPECT_TRUE(Card()->symbol_alert);
  model_->mechanisms.push_back(Credential(u"b"));
  // Setting the same step again rebuilds the card with the second mechanism counted.
  model_->SetStep(Step::kErrorNoPasskeys);
  EXPECT_EQ(Card()->accept, u"Use another way");
  EXPECT_TRUE(Card()->link.empty());
  fake()->PressAccept(tab());
  RunUntilIdle();
  EXPECT_EQ(model_->actions(), std::vector<std::string>{"back"});
}

TEST_F(ShellPasskeyDialogTest, QrStepCarriesADecodableCode) {
  model_->cable_qr_string = "FIDO:/1234567890123456789012345678901234567890";
  model_->security_key_is_possible = true;
  model_->mechanisms = {Credential(u"a"), Credential(u"b")};
  model_->SetStep(Step::kCableV2QRCode);
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->layout, 2);
  EXPECT_EQ(Card()->title, u"Sign in to login.example with your phone");
  EXPECT_NE(Card()->body.find(u"Or insert your security key"),
            std::u16string::npos);
  EXPECT_EQ(Card()->link, u"Back");
  ASSERT_FALSE(Card()->image.IsEmpty());
  // Compares the scanned text with the payload, so a picture that merely looks like a QR code
  // wouldn't pass.
  EXPECT_EQ(DecodeQr(Card()->image), *model_->cable_qr_string);
  fake()->PressLink(tab());
  RunUntilIdle();
  EXPECT_EQ(model_->actions(), std::vector<std::string>{"back"});

  // A payload too long for any code leaves the step without a picture.
  model_->cable_qr_string = std::string(9000, 'q');
  model_->SetStep(Step::kCableV2QRCode);
  EXPECT_TRUE(Card()->image.IsEmpty());
  EXPECT_EQ(Card()->layout, 2);
}

TEST_F(ShellPasskeyDialogTest, InPlaceUpdatesAndReplacements) {
  model_->mechanisms = {Credential(u"a")};
  model_->SetStep(Step::kMechanismSelection);
  // Kept to compare identity later: an update in place leaves the same entry object in the queue.
  ShellPageDialogEntry* first = GetPageDialogQueueForTesting().at(0);
  // Only the list changed: the same entry is updated.
  model_->mechanisms.push_back(Credential(u"b"));
  model_->NotifySheetModelChanged();
  ASSERT_EQ(GetPageDialogQueueForTesting().size(), 1u);
  EXPECT_EQ(GetPageDialogQueueForTesting()[0], first);
  EXPECT_EQ(Card()->items.size(), 2u);
  // A new title replaces it.
  model_->relying_party_id = "other.example";
  model_->NotifySheetModelChanged();
  EXPECT_NE(Card()->title.find(u"other.example"), std::u16string::npos);
}

TEST_F(ShellPasskeyDialogTest, StepsWithoutADialogEndIt) {
  model_->SetStep(Step::kTimedOut);
  ASSERT_NE(model_->dialog_ui(), nullptr);
  ASSERT_NE(Card(), nullptr);
  model_->SetStep(Step::kClosed);
  // A closed step leaves neither a dialog object nor a card, yet the same model can show a new
  // dialog at a later step.
  EXPECT_EQ(model_->dialog_ui(), nullptr);
  EXPECT_EQ(Card(), nullptr);
  model_->SetStep(Step::kGPMTouchID);
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->cancel, u"Cancel");
  // The model going away withdraws the dialog too.
  model_.reset();
  EXPECT_EQ(Card(), nullptr);
}

TEST_F(ShellPasskeyDialogTest, PageDestroyedDuringTheDialog) {
  model_->SetStep(Step::kUsbInsertAndActivate);
  // Taken while the page still exists, because tab() looks the id up through page_.
  const int id = tab();
  DestroyPage(page_);
  // The model outlives its page here, so a notification arriving afterwards must neither crash nor
  // bring a card back.
  model_->NotifySheetModelChanged();
  EXPECT_EQ(fake()->card(id), nullptr);
  // Lets tasks posted during the teardown run while the model is still there.
  RunUntilIdle();
}

TEST_F(ShellPasskeyDialogTest, ChineseTexts) {
  // Set before the step, because the texts are chosen when the dialog is built.
  test::ScopedUiLocale locale("zh-CN");
  model_->SetStep(Step::kCableV2Connecting);
  EXPECT_EQ(Card()->title, u"正在连接你的手机…");
  EXPECT_EQ(Card()->body, u"保持手机靠近这台 Mac，蓝牙不要关。");
}

}  // namespace
}  // namespace halvex
