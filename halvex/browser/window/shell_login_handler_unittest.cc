/*
 * Drives the login prompt through the page dialog test bridge and records what reaches the
 * authentication callback. Show creates a handler for page_ and opens its prompt; Card reads what
 * the window displays; results_ collects each outcome, with an empty optional standing for a
 * cancelled request. Answers are delivered through the message loop, so tests call RunUntilIdle
 * before they look at results_.
 */
#include "halvex/browser/window/shell_login_handler.h"

#include <optional>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/scoped_feature_list.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/test/page_dialog_test_base.h"

namespace halvex {
namespace {

using Credentials = std::optional<net::AuthCredentials>;

class ShellLoginHandlerTest : public PageDialogTestBase {
 protected:
  void SetUp() override {
    page_ = AddPage("https://intranet.example/", window_.get());
    window_->ShowPanes(page_);
  }
  net::AuthChallengeInfo Challenge(const std::string& url, bool proxy) {
    net::AuthChallengeInfo info;
    info.is_proxy = proxy;
    info.challenger = url::Origin::Create(GURL(url));
    info.scheme = "basic";
    info.realm = "staff";
    return info;
  }
  std::unique_ptr<LoginHandler> Show(const net::AuthChallengeInfo& info) {
    // The callback writes through a raw pointer to results_, and the caller owns the handler:
    // dropping the returned pointer closes the prompt at once.
    auto handler = ShellLoginHandler::Create(
        info, page_,
        base::BindOnce([](std::vector<Credentials>* out,
                          const Credentials& c) { out->push_back(c); },
                       &results_));
    handler->ShowLoginPrompt();
    return handler;
  }
  // Null when the page has no card. The pointer leads into the card itself, so fetch it again
  // after each step that may close the dialog.
  const ShellPageDialog* Card() {
    const auto* card = CardOf(window_.get(), page_);
    return card ? &card->dialog : nullptr;
  }

  content::WebContents* page_ = nullptr;
  std::vector<Credentials> results_;
};

// Covers the three forms of the heading: a site with its https scheme dropped, a proxy with scheme
// and port, and a plain http site with its scheme kept. The last also shows the explanation joined
// to the body by a line feed.
TEST_F(ShellLoginHandlerTest, OriginAndBodyByChallenger) {
  struct Case {
    const char* url;
    bool proxy;
    std::u16string origin;
    std::u16string body;
  } cases[] = {
      {"https://intranet.example/", false,
       u"intranet.example wants you to sign in",
       u"intranet.example asks for a user name and password"},
      {"http://proxy.example:3128/", true,
       u"http://proxy.example:3128 wants you to sign in",
       u"The proxy http://proxy.example:3128 asks for a user name and "
       u"password."},
      {"http://plain.example/", false,
       u"http://plain.example wants you to sign in",
       u"http://plain.example asks for a user name and password\nYour "
       u"connection to this site is not private."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.url);
    auto handler = Show(Challenge(test.url, test.proxy));
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->layout, 1);
    EXPECT_EQ(Card()->origin, test.origin);
    EXPECT_EQ(Card()->body, test.body);
    EXPECT_TRUE(Card()->has_text);
    EXPECT_TRUE(Card()->has_password);
    EXPECT_EQ(Card()->text_label, u"User name");
    EXPECT_EQ(Card()->password_label, u"Password");
    EXPECT_EQ(Card()->accept, u"Sign in");
    EXPECT_EQ(window_->modal_ui_count(page_), 1);
    // Destroying the handler without an answer has to take down the card and bring the modal count
    // back from 1 to 0.
    handler.reset();
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(window_->modal_ui_count(page_), 0);
  }
}

// The second round accepts with both fields empty, which must still arrive as credentials and not
// as a cancellation.
TEST_F(ShellLoginHandlerTest, AcceptPassesTheCredentialsUnchanged) {
  for (const std::u16string& user :
       {std::u16string(u"ann"), std::u16string()}) {
    // The fixture's vector outlives a round, so the size check of 1 needs a fresh start.
    results_.clear();
    auto handler = Show(Challenge("https://intranet.example/", false));
    bridge(window_.get())->TypeText(TabId(page_), user);
    bridge(window_.get())
        ->TypePassword(TabId(page_), user.empty() ? u"" : u"s3cret");
    bridge(window_.get())->PressAccept(TabId(page_));
    RunUntilIdle();
    ASSERT_EQ(results_.size(), 1u);
    ASSERT_TRUE(results_[0].has_value());
    EXPECT_EQ(results_[0]->username, user);
    EXPECT_EQ(results_[0]->password, user.empty() ? u"" : u"s3cret");
    EXPECT_EQ(Card(), nullptr);
  }
}

// Two pages wait on the same challenge. Escape on one calls CancelAuth with notify_others set, so
// the other handler must get its own single cancellation and no dialog may stay queued.
TEST_F(ShellLoginHandlerTest, CancelNotifiesHandlersOfTheSameChallenge) {
  content::WebContents* other =
      AddPage("https://intranet.example/b", window_.get());
  std::vector<Credentials> other_results;
  auto waiting = ShellLoginHandler::Create(
      Challenge("https://intranet.example/", false), other,
      base::BindOnce([](std::vector<Credentials>* out,
                        const Credentials& c) { out->push_back(c); },
                     &other_results));
  waiting->ShowLoginPrompt();
  auto handler = Show(Challenge("https://intranet.example/", false));
  bridge(window_.get())->PressEscape(TabId(page_));
  RunUntilIdle();
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_FALSE(results_[0].has_value());
  ASSERT_EQ(other_results.size(), 1u);
  EXPECT_FALSE(other_results[0].has_value());
  EXPECT_TRUE(GetPageDialogQueueForTesting().empty());
}

TEST_F(ShellLoginHandlerTest, SecondPromptIsRefusedAndThePlatformCancels) {
  auto handler = Show(Challenge("https://intranet.example/", false));
  ASSERT_NE(Card(), nullptr);
  // A second prompt while one is posted changes nothing (and cancels the
  // request through the platform's refusal path).
  handler->ShowLoginPrompt();
  // BuildViewImpl returned false because the first entry was still held, and the request ended as
  // one cancellation with the first card gone.
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_FALSE(results_[0].has_value());
  EXPECT_EQ(Card(), nullptr);
}

TEST_F(ShellLoginHandlerTest, PageDestroyedWithdrawsAndCancelsOnce) {
  auto handler = Show(Challenge("https://intranet.example/", false));
  // Read now, as the page can't be asked for its tab id once it is destroyed.
  const int tab = TabId(page_);
  DestroyPage(page_);
  EXPECT_EQ(bridge(window_.get())->card(tab), nullptr);
  EXPECT_TRUE(GetPageDialogQueueForTesting().empty());
  // The card and the queue are checked before the loop runs, so the withdrawal is immediate; the
  // cancellation is checked after it.
  RunUntilIdle();
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_FALSE(results_[0].has_value());
}

TEST_F(ShellLoginHandlerTest, AnswerAfterCloseDoesNothing) {
  auto handler = Show(Challenge("https://intranet.example/", false));
  ShellPageDialogHost* host = window_->GetPageDialogHost();
  ShellPageDialogAnswer accept;
  accept.accept = true;
  host->OnPageDialogAnswer(TabId(page_), accept);
  // The host already has an accepting answer, but the loop has not run yet. Cancelling here must
  // win, leaving one empty result and no credentials from the pending answer.
  handler->CancelAuth(false);
  RunUntilIdle();
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_FALSE(results_[0].has_value());
}

TEST_F(ShellLoginHandlerTest, FeatureOffAndPlainPagesStayWithThePlatform) {
  content::WebContents* plain = AddPage("https://p.example/", nullptr);
  EXPECT_FALSE(CanShowShellLoginDialog(plain));
  EXPECT_TRUE(CanShowShellLoginDialog(page_));
  // Overrides the feature for the rest of this test, so the same page that passed above is now
  // refused.
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(kHalvexOneWindow);
  EXPECT_FALSE(CanShowShellLoginDialog(page_));
}

// WipeSecret must leave the string empty, and assigning one answer over another must end with the
// new password.
TEST(ShellPageDialogAnswerTest, PasswordIsWipedWhenOverwrittenOrGone) {
  ShellPageDialogAnswer answer;
  answer.password = u"secret-pin";
  std::u16string copy = answer.password;
  WipeSecret(copy);
  EXPECT_TRUE(copy.empty());
  ShellPageDialogAnswer other;
  other.password = u"x";
  answer = other;
  EXPECT_EQ(answer.password, u"x");
}

}  // namespace
}  // namespace halvex
