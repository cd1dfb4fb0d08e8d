/*
 * Drives the account chooser through its public interface and checks what the user would see and
 * what the delegate is told. Active requests are read from a fake page dialog bridge and passive
 * ones from a fake prompt window, while a recording delegate turns its calls into strings. The
 * fixture builds a tab, both fake surfaces and then the view, because Create looks at the page's
 * window when it decides whether to wrap the platform view. Answers are delivered as tasks, so
 * tests run the task environment before they look at the result.
 */
#include "halvex/browser/window/shell_account_selection_view.h"

#include <memory>
#include <string>
#include <vector>

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/test/fake_shell_page_dialog_window.h"
#include "halvex/browser/window/test/shell_tab_test_util.h"

namespace halvex {
namespace {

using Account = content::IdentityRequestAccount;
using Answer = ShellSavePromptAnswer;

// Flattens calls into one list of strings, so a single comparison covers which calls came, their
// order and their main arguments, and also shows that no extra call was made.
class RecordingDelegate : public AccountSelectionView::Delegate {
 public:
  void OnAccountSelected(const GURL& config_url,
                         const std::string& account_id,
                         Account::LoginState login_state) override {
    // The login state is written as its number, so kSignUp appears as 1 in the expected strings.
    calls.push_back("selected " + account_id + " " +
                    std::to_string(static_cast<int>(login_state)));
  }
  void OnDismiss(int reason) override {
    calls.push_back("dismiss " + std::to_string(reason));
  }
  void LoginToIdP(const GURL& config_url, const GURL& login_url) override {
    calls.push_back("login " + login_url.spec());
  }
  void OnMoreDetails() override { calls.push_back("more"); }
  std::vector<std::string> calls;
};

// Accepts requests without showing anything. Its title, "platform", differs from the texts the
// shell view builds, so a title check can tell which of the two views answered.
class PlatformView : public AccountSelectionView {
 public:
  bool Show(const content::RelyingPartyData&,
            const Providers&,
            const Accounts&,
            blink::mojom::RpMode,
            const Accounts&) override {
    return true;
  }
  bool ShowFailureDialog(const content::RelyingPartyData&,
                         const std::string&,
                         int,
                         blink::mojom::RpMode,
                         const content::IdentityProviderMetadata&) override {
    return true;
  }
  bool ShowErrorDialog(
      const content::RelyingPartyData&,
      const std::string&,
      int,
      blink::mojom::RpMode,
      const content::IdentityProviderMetadata&,
      const std::optional<content::IdentityCredentialTokenError>&) override {
    return true;
  }
  bool ShowLoadingDialog(const content::RelyingPartyData&,
                         const std::string&,
                         int,
                         blink::mojom::RpMode) override {
    return true;
  }
  bool ShowVerifyingDialog(const content::RelyingPartyData&,
                           const scoped_refptr<content::IdentityProviderData>&,
                           const scoped_refptr<Account>&,
                           SignInMode,
                           blink::mojom::RpMode) override {
    return true;
  }
  std::string GetTitle() const override { return "platform"; }
  std::optional<std::string> GetSubtitle() const override {
    return std::nullopt;
  }
  void ShowUrl(LinkType type, const GURL& url) override {
    urls.push_back(url.spec());
  }
  std::vector<std::string> urls;
};

// Keeps the latest prompt and counts shows and closes. The fixed anchor and the toolbar bridge
// answer tell the bubbles code that this window is able to show a prompt.
class PromptWindow : public ShellAutofillBubblesWindow {
 public:
  std::optional<gfx::Rect> GetBubbleAnchor(content::WebContents*) override {
    return gfx::Rect(0, 0, 10, 10);
  }
  bool HasToolbarBridge() override { return true; }
  void ShowSavePrompt(const ShellSavePrompt& prompt,
                      const gfx::Rect&) override {
    shown = prompt;
    ++shows;
  }
  void CloseSavePrompt(int) override { ++closes; }
  // Reports no tab as having a prompt on screen, whatever was shown before.
  std::optional<int> GetShownSavePromptTab() override { return std::nullopt; }
  ShellSavePrompt shown;
  int shows = 0;
  int closes = 0;
};

// With `add_account` both the flag and the login URL are set. They lead to the "Use a different
// account" link in the dialog and to the extra "+" row in the prompt.
scoped_refptr<content::IdentityProviderData> Provider(bool add_account) {
  auto idp = base::MakeRefCounted<content::IdentityProviderData>();
  idp->idp_for_display = "idp.example";
  idp->idp_metadata.config_url = GURL("https://idp.example/config.json");
  if (add_account) {
    idp->idp_metadata.supports_add_account = true;
    idp->idp_metadata.idp_login_url = GURL("https://idp.example/login");
  }
  return idp;
}

scoped_refptr<Account> MakeAccount(
    const std::string& id,
    const std::string& display_name,
    scoped_refptr<content::IdentityProviderData> idp,
    Account::LoginState state = Account::LoginState::kSignUp) {
  auto account = base::MakeRefCounted<Account>();
  account->id = id;
  account->display_name = display_name;
  account->email = id + "@idp.example";
  account->identity_provider = std::move(idp);
  account->browser_trusted_login_state = state;
  return account;
}

// Sets up one tab that can show both surfaces, with the view made by Create as in the product
// rather than constructed directly.
class ShellAccountSelectionViewTest : public ShellTabTest {
 protected:
  void SetUp() override {
    browser_ = CreateBrowserWithTabs("a");
    page_ = browser_->tab_strip_model()->GetWebContentsAt(0);
    static_cast<content::WebContentsImpl*>(page_)->SetContainerBounds(
        gfx::Rect(0, 0, 800, 600));
    bubbles_ = std::make_unique<ShellAutofillBubbles>(browser_, &prompts_);
    page_dialog_window_ = std::make_unique<FakeShellPageDialogWindow>();
    windows_.AddTab(page_, page_dialog_window_.get());
    page_dialog_window_->ShowPanes(page_);
    auto platform = std::make_unique<PlatformView>();
    // The raw pointer is taken before the move, since `platform` is empty afterwards. It stays
    // valid while `view_` or the object inside it owns the platform view.
    platform_ = platform.get();
    view_ = ShellAccountSelectionView::Create(std::move(platform), &delegate_,
                                              page_);
    rp_.rp_for_display = u"shop.example";
  }
  // The view goes first, then the loop runs so that tasks it left behind finish while the dialog
  // window and bubbles still exist. The base class is torn down last because both depend on its
  // browser.
  void TearDown() override {
    view_.reset();
    task_environment_.RunUntilIdle();
    page_dialog_window_.reset();
    bubbles_.reset();
    ShellTabTest::TearDown();
  }
  ShellAccountSelectionView* shell() {
    // The cast holds only if Create wrapped the platform view; TextsAndTheDisclosure asserts that
    // for this fixture.
    return static_cast<ShellAccountSelectionView*>(view_.get());
  }
  // Looks the card up afresh at each call and gives null when the tab has none. Call it again
  // after an action instead of keeping the pointer, because the card may have been replaced or
  // removed.
  const ShellPageDialog* Card() {
    FakeShellPageDialogsBridge* bridge = page_dialog_window_->bridge();
    const auto* card = bridge->card(windows_.tab_id(page_));
    return card ? &card->dialog : nullptr;
  }
  FakeShellPageDialogsBridge* bridge() { return page_dialog_window_->bridge(); }
  int tab() { return windows_.tab_id(page_); }
  // Sends the answer in through the bubbles object, keyed by the tab's handle, as a real window
  // would. The default row of -1 is for answers that name no row, such as Back.
  void PromptAnswer(Answer answer, int row = -1) {
    bubbles_->OnAnswered(tabs::TabInterface::MaybeGetFromContents(page_)
                             ->GetHandle()
                             .raw_value(),
                         static_cast<int>(answer), row);
    // Lets posted work finish, so callers can check the delegate and the next prompt right away.
    task_environment_.RunUntilIdle();
  }

  FakeShellPageDialogWindows windows_;
  Browser* browser_ = nullptr;
  content::WebContents* page_ = nullptr;
  PromptWindow prompts_;
  std::unique_ptr<ShellAutofillBubbles> bubbles_;
  std::unique_ptr<FakeShellPageDialogWindow> page_dialog_window_;
  RecordingDelegate delegate_;
  PlatformView* platform_ = nullptr;
  std::unique_ptr<AccountSelectionView> view_;
  content::RelyingPartyData rp_;
};

// Walks down the fallbacks for a row: display name, then email, then an empty title with a middle
// dot as its letter.
TEST(ShellAccountRowsTest, RowsAndTheirFallbacks) {
  auto empty = base::MakeRefCounted<Account>();
  empty->id = "x";
  ShellPageDialogItem item = MakeAccountItem(*empty, true);
  // The id "x" is set but is not used as a title, since it means nothing to the user.
  EXPECT_EQ(item.title, u"");
  EXPECT_EQ(item.icon_letter, u"\u00b7");
  EXPECT_TRUE(item.detail.empty());

  auto email_only = base::MakeRefCounted<Account>();
  email_only->id = "y";
  email_only->email = "zed@idp.example";
  item = MakeAccountItem(*email_only, true);
  EXPECT_EQ(item.title, u"zed@idp.example");
  EXPECT_EQ(item.icon_letter, u"z");
  // The email has already become the title, so it is not repeated as the detail.
  EXPECT_TRUE(item.detail.empty());

  // The four bytes f0 9f 98 80 are the single character U+1F600. In UTF-16 that is two units, so
  // taking just the first unit as the icon letter would give a broken half.
  auto returning = MakeAccount("ann", "\xf0\x9f\x98\x80nn", Provider(false),
                               Account::LoginState::kSignIn);
  item = MakeAccountItem(*returning, true);
  EXPECT_EQ(item.icon_letter, u"\U0001F600");
  EXPECT_EQ(item.note, u"Used before");
  EXPECT_TRUE(MakeAccountItem(*returning, false).note.empty());
  // Same id, different name and provider, same colour: a user who renames the account keeps its
  // colour.
  EXPECT_EQ(
      MakeAccountItem(*returning, false).icon_color,
      MakeAccountItem(*MakeAccount("ann", "other", nullptr), false).icon_color);
}

// The texts are asked for directly, so wording is tested apart from where it is drawn.
TEST_F(ShellAccountSelectionViewTest, TextsAndTheDisclosure) {
  ASSERT_NE(view_.get(), platform_);
  auto idp = Provider(false);
  idp->client_metadata.privacy_policy_url = GURL("https://shop.example/pp");
  // The name contains a placeholder on purpose. It has to come out unchanged, which fails if names
  // are inserted first and placeholders are replaced in the result afterwards.
  auto account = MakeAccount("ann", "Ann {idp}", idp);
  // Four field values give just three names in the sentence below, so a value without a name is
  // dropped and leaves no gap or stray comma.
  account->fields = {0, 1, 7, 4};
  view_->Show(rp_, {idp}, {account}, blink::mojom::RpMode::kActive, {});
  EXPECT_EQ(shell()->TitleText(), u"Sign in to shop.example with idp.example");
  EXPECT_EQ(shell()->ContinueAsText(*account), u"Continue as Ann {idp}");
  EXPECT_EQ(shell()->DisclosureText(*account),
            u"If you continue, idp.example will share your name, email "
            u"address and profile picture with this site. See this site's "
            u"privacy policy and terms of service.");
  // With no nameable field left there is nothing to disclose, so the whole sentence disappears,
  // links included.
  account->fields = {9};
  EXPECT_EQ(shell()->DisclosureText(*account), u"");
  {
    // The view is not shown again here: the texts are built at each call, so they follow a locale
    // change. Two fields are joined by a word, without a comma.
    test::ScopedUiLocale locale("zh-CN");
    account->fields = {0, 1};
    EXPECT_EQ(shell()->TitleText(), u"使用 idp.example 账号登录 shop.example");
    EXPECT_EQ(shell()->DisclosureText(*account),
              u"继续后，idp.example 会把你的姓名和邮箱地址提供给这个网站。"
              u"请看这个网站的隐私政策和服务条款。");
  }
}

// Two accounts arrive and one is filtered out, yet the list step is kept, unlike a request that
// brings a single account.
TEST_F(ShellAccountSelectionViewTest, ActiveListWithOneFilteredOut) {
  auto idp = Provider(true);
  auto kept = MakeAccount("ann", "Ann", idp);
  auto hidden = MakeAccount("bob", "Bob", idp);
  hidden->is_filtered_out = true;
  view_->Show(rp_, {idp}, {kept, hidden}, blink::mojom::RpMode::kActive, {});
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->body, u"Choose an account");
  ASSERT_EQ(Card()->items.size(), 1u);
  EXPECT_EQ(Card()->selected, 0);
  // There is no accept button because activating a row is itself the answer.
  EXPECT_TRUE(Card()->accept.empty());
  EXPECT_EQ(Card()->link, u"Use a different account");
  bridge()->Act(tab(), ShellPageDialogAction::kItemActivated);
  task_environment_.RunUntilIdle();
  // The choice is reported once and the dialog stays, now with the chosen name and a busy row,
  // while the provider is contacted.
  EXPECT_EQ(delegate_.calls, std::vector<std::string>{"selected ann 1"});
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->body, u"Signing in as Ann…");
  EXPECT_TRUE(Card()->items_busy);
  // Cancelling the verifying step only removes the dialog.
  bridge()->PressCancel(tab());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(delegate_.calls.size(), 1u);
  EXPECT_EQ(shell()->step(), ShellAccountSelectionView::kNothing);
  EXPECT_EQ(Card(), nullptr);
}

// With one account and no way to add another, the list is skipped and the button names the
// account.
TEST_F(ShellAccountSelectionViewTest, OneAccountGoesStraightToContinue) {
  auto idp = Provider(false);
  view_->Show(rp_, {idp}, {MakeAccount("ann", "Ann", idp)},
              blink::mojom::RpMode::kActive, {});
  EXPECT_EQ(Card()->body, u"Continue with this account");
  EXPECT_EQ(Card()->accept, u"Continue as Ann");
  EXPECT_TRUE(Card()->link.empty());
  bridge()->PressEscape(tab());
  task_environment_.RunUntilIdle();
  // Escape on a step that still waits for a choice is a dismissal and reaches the delegate, unlike
  // cancelling while verifying.
  EXPECT_EQ(delegate_.calls, std::vector<std::string>{"dismiss 1"});
}

// A returning account that has just been added needs no second confirmation, so Show selects it
// without drawing a step first.
TEST_F(ShellAccountSelectionViewTest, ReturningNewAccountIsSelectedAtOnce) {
  auto idp = Provider(true);
  auto account = MakeAccount("new", "New", idp, Account::LoginState::kSignIn);
  // The two login states disagree here. The delegate receives 1, the number for kSignUp, so the
  // provider's claim is the one reported although the browser knows the account as returning.
  account->idp_claimed_login_state = Account::LoginState::kSignUp;
  view_->Show(rp_, {idp}, {account}, blink::mojom::RpMode::kActive, {account});
  // The task environment has not run since Show, so the selection is made inside that call.
  EXPECT_EQ(delegate_.calls, std::vector<std::string>{"selected new 1"});
  // Unless the loading step is on screen.
  delegate_.calls.clear();
  view_->ShowLoadingDialog(rp_, "idp.example", 0,
                           blink::mojom::RpMode::kActive);
  EXPECT_EQ(Card()->items_status, u"Loading…");
  // The same request as before, but it now follows the loading step, so the user gets to confirm
  // and nothing is reported.
  view_->Show(rp_, {idp}, {account}, blink::mojom::RpMode::kActive, {account});
  EXPECT_TRUE(delegate_.calls.empty());
}

// Covers a known error code with its own text and an unknown one that falls back to a general
// message.
TEST_F(ShellAccountSelectionViewTest, ErrorWithMoreDetails) {
  content::IdentityCredentialTokenError error{"access_denied",
                                              GURL("https://idp.example/why")};
  view_->ShowErrorDialog(rp_, "idp.example", 0, blink::mojom::RpMode::kActive,
                         {}, error);
  EXPECT_EQ(Card()->title, u"Can't sign in");
  EXPECT_EQ(Card()->body,
            u"You didn't let idp.example share your account with "
            u"shop.example.");
  EXPECT_EQ(Card()->accept, u"Got it");
  EXPECT_EQ(Card()->link, u"More details");
  bridge()->PressLink(tab());
  task_environment_.RunUntilIdle();
  // The link does two things in order: it reports the request for details, then closes the dialog
  // with dismiss reason 5.
  EXPECT_EQ(delegate_.calls, (std::vector<std::string>{"more", "dismiss 5"}));
  error.code = "something_else";
  // The view can be used again after a dismissal; this call needs no new object.
  view_->ShowErrorDialog(rp_, "idp.example", 0, blink::mojom::RpMode::kActive,
                         {}, error);
  EXPECT_EQ(Card()->body,
            u"idp.example isn't available right now. Try again later.");
}

// Follows a passive request from the list to the disclosure, back to the list and on to adding an
// account.
TEST_F(ShellAccountSelectionViewTest, PassiveModeUsesThePrompt) {
  auto idp = Provider(true);
  auto ann = MakeAccount("ann", "Ann", idp);
  auto bob = MakeAccount("bob", "Bob", idp);
  // Only Bob has a field to share, which is why choosing his row leads to a second prompt and not
  // to a selection.
  bob->fields = {0};
  view_->Show(rp_, {idp}, {ann, bob}, blink::mojom::RpMode::kPassive, {});
  EXPECT_EQ(Card(), nullptr);
  ASSERT_EQ(prompts_.shows, 1);
  EXPECT_EQ(prompts_.shown.kind, 2);
  EXPECT_TRUE(prompts_.shown.persistent);
  // Two accounts and the row for adding another make three.
  ASSERT_EQ(prompts_.shown.items.size(), 3u);
  EXPECT_EQ(prompts_.shown.items[2].icon_letter, u"+");
  // A row with fields to disclose asks again with Back.
  PromptAnswer(Answer::kRow, 1);
  EXPECT_EQ(prompts_.shown.back, u"Back");
  EXPECT_EQ(prompts_.shown.accept, u"Continue as Bob");
  PromptAnswer(Answer::kBack);
  EXPECT_EQ(prompts_.shown.items.size(), 3u);
  // Index 2 is one past the last account, so it means the add row and opens the login URL.
  PromptAnswer(Answer::kRow, 2);
  // The list holds just the login, which also shows that opening Bob's prompt and going back told
  // the delegate nothing.
  EXPECT_EQ(delegate_.calls,
            std::vector<std::string>{"login https://idp.example/login"});
}

// The notice reports something already under way, so it has no close button and does not count as
// a dismissal when it goes.
TEST_F(ShellAccountSelectionViewTest, AutoSignInNoticeClosesItself) {
  auto idp = Provider(false);
  auto ann = MakeAccount("ann", "Ann", idp, Account::LoginState::kSignIn);
  EXPECT_TRUE(view_->ShowVerifyingDialog(
      rp_, idp, ann, AccountSelectionView::SignInMode::kAuto,
      blink::mojom::RpMode::kPassive));
  EXPECT_EQ(prompts_.shown.title, u"Signing in as Ann…");
  EXPECT_EQ(prompts_.shown.body, u"shop.example · with idp.example");
  EXPECT_TRUE(prompts_.shown.close.empty());
  // Moves mock time, so the timer fires without a real three-second wait.
  task_environment_.FastForwardBy(base::Seconds(3));
  EXPECT_EQ(prompts_.closes, 1);
  EXPECT_TRUE(delegate_.calls.empty());
  // Nothing is being shown any more at this point, and an explicit active request to verify is
  // turned down.
  EXPECT_FALSE(view_->ShowVerifyingDialog(
      rp_, idp, ann, AccountSelectionView::SignInMode::kExplicit,
      blink::mojom::RpMode::kActive));
}

// Hiding must not lose the request: the same step returns with no second Show and without a call
// to the delegate in between.
TEST_F(ShellAccountSelectionViewTest, HidingAndShowingThePage) {
  auto idp = Provider(false);
  view_->Show(rp_, {idp}, {MakeAccount("ann", "Ann", idp)},
              blink::mojom::RpMode::kActive, {});
  view_->SetVisible(false);
  EXPECT_EQ(Card(), nullptr);
  view_->SetVisible(true);
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->body, u"Continue with this account");
  // The shell view answers with its own title; "platform" here would mean the call had been passed
  // on.
  EXPECT_EQ(view_->GetTitle(), "Sign in to shop.example with idp.example");
}

TEST_F(ShellAccountSelectionViewTest, PageDestroyedWithdrawsTheDialog) {
  auto idp = Provider(false);
  view_->Show(rp_, {idp}, {MakeAccount("ann", "Ann", idp)},
              blink::mojom::RpMode::kActive, {});
  ASSERT_NE(Card(), nullptr);
  // The id is read while the page is still registered, because tab() looks it up by page and could
  // not find it after RemoveTab.
  const int id = tab();
  windows_.RemoveTab(page_);
  page_dialog_window_->ForgetPage(page_);
  // A second tab keeps the strip from becoming empty when one is closed.
  AddTab(browser_, "z");
  browser_->tab_strip_model()->CloseWebContentsAt(0, 0);
  EXPECT_EQ(bridge()->card(id), nullptr);
  // Besides the visible card, the queue entry must be gone too, or it would refer to a destroyed
  // page.
  EXPECT_TRUE(GetPageDialogQueueForTesting().empty());
}

// With the shell windows gone, Create has to hand back the very object it was given; comparing the
// raw pointer proves that there is no wrapper around it.
TEST_F(ShellAccountSelectionViewTest, PlatformViewOutsideShellWindows) {
  auto platform = std::make_unique<PlatformView>();
  PlatformView* raw = platform.get();
  shell_windows_.reset();
  Browser* plain = CreateBrowserWithTabs("b");
  auto view = ShellAccountSelectionView::Create(
      std::move(platform), &delegate_,
      plain->tab_strip_model()->GetWebContentsAt(0));
  EXPECT_EQ(view.get(), raw);
}

}  // namespace
}  // namespace halvex
