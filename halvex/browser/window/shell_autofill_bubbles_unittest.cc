/*
 * Drives ShellAutofillBubbles through fake controllers and a fake window, and checks what each
 * side hears. A request goes from the adapter to the fake window, which records "show" and "close"
 * calls with the tab id. The test then answers through OnAnswered, and the controllers append what
 * they are told to one shared log. Comparing both records exactly proves the order of calls as
 * well as their content. Tests that depend on posted work run the task environment until idle
 * before they look.
 */
#include "halvex/browser/window/shell_autofill_bubbles.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "gtest/gtest.h"
#include "halvex/browser/window/test/shell_tab_test_util.h"

namespace halvex {
namespace {

using autofill::AddressPromptUserDecision;
using autofill::PaymentsUiClosedReason;
using Answer = ShellSavePromptAnswer;

// The shell window's side: anchors per page and the toolbar bridge's calls.
class FakeBubblesWindow : public ShellAutofillBubblesWindow {
 public:
  std::optional<gfx::Rect> GetBubbleAnchor(
      content::WebContents* contents) override {
    // A page without an entry counts as being in no visible pane, so tests hide a page by erasing
    // its anchor and bring it back by adding one.
    auto it = anchors.find(contents);
    if (it == anchors.end()) {
      return std::nullopt;
    }
    return it->second;
  }
  bool HasToolbarBridge() override { return has_bridge; }
  void ShowSavePrompt(const ShellSavePrompt& prompt,
                      const gfx::Rect& anchor) override {
    calls.push_back("show " + std::to_string(prompt.tab_id));
    // The panel is shared: another tab's prompt is dismissed, and the
    // window tells every adapter.
    if (shown_tab && *shown_tab != prompt.tab_id) {
      // The old id is copied because shown_tab changes before the handlers are told. A handler
      // that asks GetShownSavePromptTab during the loop must already see the new owner. With tab 7
      // shown and a prompt for tab 9, every handler hears kDismiss for 7, with row -1, while
      // shown_tab is 9.
      const int previous = *shown_tab;
      shown_tab = prompt.tab_id;
      for (ShellAutofillBubbles* handler : handlers) {
        handler->OnAnswered(previous, static_cast<int>(Answer::kDismiss), -1);
      }
    }
    // Covers the first show and a repeated show for the same tab, and restores the id if a
    // handler's nested call changed it during the loop.
    shown_tab = prompt.tab_id;
    shown = prompt;
  }
  void CloseSavePrompt(int tab_id) override {
    calls.push_back("close " + std::to_string(tab_id));
    // An empty optional never equals an id, so closing with nothing shown, or for another tab, is
    // recorded but leaves the panel's owner alone. No handler is notified here.
    if (shown_tab == tab_id) {
      shown_tab.reset();
    }
  }
  std::optional<int> GetShownSavePromptTab() override { return shown_tab; }
  std::optional<int> shown_tab;
  // Raw pointers, empty unless a test fills them. Once a listed adapter is destroyed, no show may
  // displace another tab's prompt, since that would call through the dead pointer.
  std::vector<ShellAutofillBubbles*> handlers;

  std::map<content::WebContents*, gfx::Rect> anchors;
  bool has_bridge = true;
  std::vector<std::string> calls;
  // Keeps the last prompt passed to ShowSavePrompt and is not cleared on close, so a test should
  // check calls as well before relying on it.
  ShellSavePrompt shown;
};

// Serves both the save and the update request with one class, so the two tests can compare how the
// same answers are reported. The bubble owns it through a unique_ptr, while the log belongs to the
// fixture and must outlive it.
class FakeAddressController : public autofill::SaveAddressBubbleController,
                              public autofill::UpdateAddressBubbleController {
 public:
  explicit FakeAddressController(std::vector<std::string>* log) : log_(log) {
    profile_.SetRawInfo(autofill::NAME_FULL, u"Ann Example");
    // The surrounding spaces are deliberate: the prompt line is expected to read "1 Main St",
    // which proves the trimming.
    profile_.SetRawInfo(autofill::ADDRESS_HOME_LINE1, u"  1 Main St  ");
    profile_.SetRawInfo(autofill::ADDRESS_HOME_CITY, u"Springfield");
    profile_.SetRawInfo(autofill::ADDRESS_HOME_STATE, u"IL");
    profile_.SetRawInfo(autofill::ADDRESS_HOME_ZIP, u"62701");
    // Set so that the test can prove the country is left out: no expected line contains it.
    profile_.SetRawInfo(autofill::ADDRESS_HOME_COUNTRY, u"US");
    profile_.SetRawInfo(autofill::EMAIL_ADDRESS, u"ann@example.com");
  }
  const autofill::AutofillProfile& GetProfileToSave() const override {
    return profile_;
  }
  void OnUserDecision(
      AddressPromptUserDecision decision,
      std::optional<autofill::AutofillProfile> edited) override {
    // The suffix shows whether a profile came along, so an accept reads "decision 2 profile" and a
    // decline only "decision 5".
    log_->push_back("decision " + std::to_string(static_cast<int>(decision)) +
                    (edited ? " profile" : ""));
  }
  void OnEditButtonClicked() override { log_->push_back("edit"); }
  void OnBubbleClosed() override { log_->push_back("closed"); }
  AddressPromptUserDecision GetCancelCallbackValue() const override {
    return AddressPromptUserDecision::kNever;
  }

 private:
  std::vector<std::string>* const log_;
  autofill::AutofillProfile profile_;
};

// Passed to the adapter as a raw pointer, so it must stay alive until its bubble has ended.
class FakeCardController : public autofill::SaveCardBubbleController {
 public:
  FakeCardController(int type, std::vector<std::string>* log)
      : type_(type), log_(log) {
    card_.set_network(u"Visa");
    card_.SetRawInfo(autofill::CREDIT_CARD_NUMBER, u"4111 1111 1111 1234");
    card_.SetRawInfo(autofill::CREDIT_CARD_NAME_FULL, u"Ann Example");
    // A one-digit month and a four-digit year exercise the formatting: 3 and 2031 must come out as
    // "03/31".
    card_.SetRawInfo(autofill::CREDIT_CARD_EXP_MONTH, u"3");
    card_.SetRawInfo(autofill::CREDIT_CARD_EXP_4_DIGIT_YEAR, u"2031");
  }
  int GetBubbleType() const override { return type_; }
  const autofill::CreditCard& GetCard() const override { return card_; }
  gfx::Image GetCardImage() const override { return gfx::Image(); }
  void OnSaveButton(const UserProvidedCardDetails&) override {
    log_->push_back("save");
  }
  void OnBubbleClosed(PaymentsUiClosedReason reason) override {
    log_->push_back("closed " + std::to_string(static_cast<int>(reason)));
  }

 private:
  // Selects the path under test: 0 gives the "Save card?" prompt, 1 the security code prompt, and
  // 2 and 6 are declined without a prompt.
  const int type_;
  std::vector<std::string>* const log_;
  autofill::CreditCard card_;
};

// The two OnBubbleClosed overloads come from different interfaces and log differently, so the log
// tells which one was used: "closed" with a number for the base controller, plain "closed" for the
// plain one.
class FakeOtherController : public autofill::AutofillBubbleControllerBase,
                            public autofill::AutofillPlainBubbleController {
 public:
  explicit FakeOtherController(std::vector<std::string>* log) : log_(log) {}
  void OnBubbleClosed(PaymentsUiClosedReason reason) override {
    log_->push_back("closed " + std::to_string(static_cast<int>(reason)));
  }
  void OnBubbleClosed() override { log_->push_back("closed"); }

 private:
  std::vector<std::string>* const log_;
};

class ShellAutofillBubblesTest : public ShellTabTest {
 protected:
  void SetUp() override {
    browser_ = CreateBrowserWithTabs("ab");
    a_ = browser_->tab_strip_model()->GetWebContentsAt(0);
    b_ = browser_->tab_strip_model()->GetWebContentsAt(1);
    // Only the first page gets an anchor; the second stands for a tab that is in no visible pane.
    window_.anchors[a_] = gfx::Rect(10, 10, 20, 20);
    bubbles_ = std::make_unique<ShellAutofillBubbles>(browser_, &window_);
  }
  void TearDown() override {
    // Destroying the adapter ends its open bubbles, which can still write to log_ and call
    // window_. It has to happen here because log_ is declared after bubbles_ and would otherwise
    // be destroyed first.
    bubbles_.reset();
    ShellTabTest::TearDown();
  }
  // Gives the id the prompts carry, the raw value of the tab's handle. The page must belong to a
  // tab, as the lookup result is dereferenced unchecked.
  int TabIdOf(content::WebContents* page) {
    return tabs::TabInterface::MaybeGetFromContents(page)
        ->GetHandle()
        .raw_value();
  }
  std::string Show(content::WebContents* page) {
    return "show " + std::to_string(TabIdOf(page));
  }
  std::string Close(content::WebContents* page) {
    return "close " + std::to_string(TabIdOf(page));
  }
  // Plays the user's answer as the window would report it, then runs posted tasks so that
  // follow-up work, such as showing a waiting prompt, is done before the test looks. Row -1 means
  // that no row was chosen.
  void Respond(content::WebContents* page, Answer answer, int row = -1) {
    bubbles_->OnAnswered(TabIdOf(page), static_cast<int>(answer), row);
    task_environment_.RunUntilIdle();
  }

  Browser* browser_ = nullptr;
  content::WebContents* a_ = nullptr;
  content::WebContents* b_ = nullptr;
  FakeBubblesWindow window_;
  std::unique_ptr<ShellAutofillBubbles> bubbles_;
  std::vector<std::string> log_;
};

TEST_F(ShellAutofillBubblesTest, FoundThroughThePagesBrowser) {
  EXPECT_EQ(ShellAutofillBubbles::ForWebContents(a_), bubbles_.get());
  EXPECT_EQ(ShellAutofillBubbles::ForWebContents(nullptr), nullptr);
  // The plain browser is created after the shell windows are gone and gets no adapter of its own,
  // so the lookup must return null.
  shell_windows_.reset();
  Browser* plain = CreateBrowserWithTabs("c");
  EXPECT_EQ(ShellAutofillBubbles::ForWebContents(
                plain->tab_strip_model()->GetWebContentsAt(0)),
            nullptr);
}

TEST_F(ShellAutofillBubblesTest, SaveAddressPromptAndItsAnswers) {
  struct Case {
    Answer answer;
    std::vector<std::string> heard;
  } cases[] = {
      {Answer::kAccept, {"decision 2 profile", "closed"}},
      {Answer::kDecline, {"decision 5", "closed"}},
      {Answer::kEdit, {"edit", "closed"}},
      {Answer::kClose, {"closed"}},
  };
  // The page is reused, so each answer must fully end its bubble; a leftover one would hold back
  // the next case's prompt and fail the check on the calls.
  for (const Case& test : cases) {
    log_.clear();
    window_.calls.clear();
    bubbles_->ShowSaveAddressProfileBubble(
        a_, std::make_unique<FakeAddressController>(&log_), true);
    ASSERT_EQ(window_.calls, std::vector<std::string>{Show(a_)});
    const ShellSavePrompt& prompt = window_.shown;
    EXPECT_EQ(prompt.kind, 0);
    EXPECT_EQ(prompt.tab_id, TabIdOf(a_));
    EXPECT_EQ(prompt.title, u"Save address?");
    // Name, street, city line and e-mail make four; the profile has no phone number, and a missing
    // part leaves no blank line.
    ASSERT_EQ(prompt.lines.size(), 4u);
    EXPECT_EQ(prompt.lines[0].text, u"Ann Example");
    EXPECT_TRUE(prompt.lines[0].strong);
    EXPECT_EQ(prompt.lines[1].text, u"1 Main St");
    EXPECT_EQ(prompt.lines[2].text, u"Springfield, IL 62701");
    EXPECT_EQ(prompt.lines[3].text, u"ann@example.com");
    EXPECT_EQ(prompt.edit, u"Edit");
    Respond(a_, test.answer);
    EXPECT_EQ(log_, test.heard);
  }
}

// The fake offers the same kNever cancel value as in the save test, yet the log must show 3 here
// and 5 there: declining an update does not use that value.
TEST_F(ShellAutofillBubblesTest, UpdateDeclinePassesDeclined) {
  bubbles_->ShowUpdateAddressProfileBubble(
      a_, std::make_unique<FakeAddressController>(&log_), true);
  EXPECT_EQ(window_.shown.title, u"Update address?");
  EXPECT_EQ(window_.shown.accept, u"Update");
  Respond(a_, Answer::kDecline);
  EXPECT_EQ(log_, (std::vector<std::string>{"decision 3", "closed"}));
}

TEST_F(ShellAutofillBubblesTest, SecondPromptWaitsForTheFirst) {
  bubbles_->ShowSaveAddressProfileBubble(
      a_, std::make_unique<FakeAddressController>(&log_), true);
  bubbles_->ShowUpdateAddressProfileBubble(
      a_, std::make_unique<FakeAddressController>(&log_), true);
  EXPECT_EQ(window_.calls, std::vector<std::string>{Show(a_)});
  Respond(a_, Answer::kAccept);
  // Both prompts belong to one tab, so the two entries are identical and only the title tells them
  // apart. No "close" lies between them, since the answer already ended the first panel.
  EXPECT_EQ(window_.calls, (std::vector<std::string>{Show(a_), Show(a_)}));
  EXPECT_EQ(window_.shown.title, u"Update address?");
}

TEST_F(ShellAutofillBubblesTest, LeavingThePanesClosesQuietlyAndComesBack) {
  bubbles_->ShowSaveAddressProfileBubble(
      a_, std::make_unique<FakeAddressController>(&log_), true);
  window_.anchors.erase(a_);
  bubbles_->Update();
  EXPECT_EQ(window_.calls, (std::vector<std::string>{Show(a_), Close(a_)}));
  // Hiding the prompt because its page left the panes is not an answer: the controller hears
  // nothing and the request stays open for the next Update.
  EXPECT_TRUE(log_.empty());
  window_.anchors[a_] = gfx::Rect(1, 1, 1, 1);
  bubbles_->Update();
  EXPECT_EQ(window_.calls.back(), Show(a_));
  EXPECT_EQ(window_.shown.title, u"Save address?");
}

TEST_F(ShellAutofillBubblesTest, CardPromptAndCloseReasons) {
  struct Case {
    Answer answer;
    std::vector<std::string> heard;
  } cases[] = {
      {Answer::kAccept, {"save", "closed 1"}},
      {Answer::kDecline, {"closed 2"}},
      {Answer::kClose, {"closed 3"}},
      {Answer::kDismiss, {"closed 5"}},
  };
  for (const Case& test : cases) {
    log_.clear();
    // Lives for one pass only, so the answer below must end the bubble before the pass is over.
    FakeCardController card(0, &log_);
    bubbles_->ShowSaveCreditCardBubble(a_, &card, true);
    EXPECT_EQ(window_.shown.kind, 1);
    EXPECT_EQ(window_.shown.title, u"Save card?");
    EXPECT_EQ(window_.shown.card_label, u"Visa •••• 1234");
    EXPECT_EQ(window_.shown.card_detail, u"Ann Example · Expires 03/31");
    EXPECT_TRUE(window_.shown.edit.empty());
    Respond(a_, test.answer);
    // Each answer maps to its own reason: accept 1, decline 2, close 3, dismiss 5. Accepting also
    // saves, and the save must come before the close report.
    EXPECT_EQ(log_, test.heard);
  }
}

TEST_F(ShellAutofillBubblesTest, OtherRequestsAreDeclinedAtOnce) {
  FakeCardController upload(2, &log_);
  FakeCardController manage(6, &log_);
  FakeOtherController other(&log_);
  bubbles_->ShowSaveCreditCardBubble(a_, &upload, true);
  bubbles_->ShowSaveCreditCardBubble(a_, &manage, true);
  bubbles_->ShowIbanBubble(a_, &other, true);
  bubbles_->ShowWalletPassBubble(a_, &other);
  bubbles_->ShowCreateEntityBubble(a_, &other);
  // The promo request brings no controller, so its end is reported to the page's
  // AddressBubblesController, which has to exist beforehand.
  autofill::AddressBubblesController::CreateForWebContents(a_);
  bubbles_->ShowAddressSignInPromo(a_);
  EXPECT_TRUE(window_.calls.empty());
  task_environment_.RunUntilIdle();
  // Five entries for six requests, in request order: the type 2 card ends with 3, the type 6 card
  // and the next two with 4, the plain controller without a reason. The promo is counted
  // separately below.
  EXPECT_EQ(log_, (std::vector<std::string>{"closed 3", "closed 4", "closed 4",
                                            "closed 4", "closed"}));
  EXPECT_EQ(
      autofill::AddressBubblesController::FromWebContents(a_)->closed_count(),
      1);
  EXPECT_TRUE(bubbles_->bubbles().empty());
}

TEST_F(ShellAutofillBubblesTest, PromptsOfOtherFamilies) {
  std::vector<std::pair<int, int>> responses;
  // Makes a new callback for each post, because a OnceCallback can run only once.
  auto respond = [&responses] {
    return base::BindOnce([](std::vector<std::pair<int, int>>* out, int answer,
                             int row) { out->emplace_back(answer, row); },
                          &responses);
  };
  ShellSavePrompt prompt;
  prompt.kind = 2;
  prompt.title = u"Sign in";
  prompt.persistent = true;
  bubbles_->ShowPrompt(a_, prompt, respond());
  ASSERT_EQ(window_.calls.size(), 1u);
  // A dismissal of a persistent prompt shows it again; nothing is answered.
  Respond(a_, Answer::kDismiss);
  EXPECT_TRUE(responses.empty());
  EXPECT_EQ(window_.calls.size(), 2u);
  // Re-posting while shown updates the open panel in place.
  prompt.title = u"Sign in again";
  bubbles_->ShowPrompt(a_, prompt, respond());
  EXPECT_EQ(window_.calls.size(), 3u);
  EXPECT_EQ(window_.calls.back(), Show(a_));
  EXPECT_EQ(window_.shown.title, u"Sign in again");
  Respond(a_, Answer::kRow, 2);
  // Exactly one response, kRow (5) with row 2, though two callbacks were posted: the second post
  // replaced the first one's callback without running it.
  EXPECT_EQ(responses, (std::vector<std::pair<int, int>>{{5, 2}}));
  // The answer closed the panel already.
  EXPECT_EQ(window_.calls.back(), Show(a_));

  // Closing a posted prompt drops its callback.
  bubbles_->ShowPrompt(a_, prompt, respond());
  bubbles_->ClosePrompt(a_);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(responses.size(), 1u);
}

TEST_F(ShellAutofillBubblesTest, NoBridgeShowsNothingAndDestructionEndsAll) {
  window_.has_bridge = false;
  FakeCardController card(0, &log_);
  bubbles_->ShowSaveCreditCardBubble(a_, &card, true);
  bubbles_->ShowSaveAddressProfileBubble(
      b_, std::make_unique<FakeAddressController>(&log_), true);
  std::vector<std::pair<int, int>> responses;
  bubbles_->ShowPrompt(
      a_, ShellSavePrompt(),
      base::BindOnce([](std::vector<std::pair<int, int>>* out, int a,
                        int r) { out->emplace_back(a, r); },
                     &responses));
  EXPECT_TRUE(window_.calls.empty());
  // Answers for tabs without a shown bubble are ignored.
  Respond(a_, Answer::kAccept);
  EXPECT_TRUE(log_.empty());
  bubbles_.reset();
  // Neither request was answered, so the card hears the default kNotInteracted (4) and the address
  // only its close, with no decision. The posted prompt's callback is dropped unrun.
  EXPECT_EQ(log_, (std::vector<std::string>{"closed 4", "closed"}));
  EXPECT_TRUE(responses.empty());
}

TEST_F(ShellAutofillBubblesTest, TwoPanesNeverTakeThePanelInTurns) {
  // Two adapters of one window, a page each in a pane.
  Browser* other_browser = CreateBrowserWithTabs("c");
  content::WebContents* c =
      other_browser->tab_strip_model()->GetWebContentsAt(0);
  window_.anchors[c] = gfx::Rect(50, 10, 20, 20);
  auto other = std::make_unique<ShellAutofillBubbles>(other_browser, &window_);
  // Both adapters must hear dismissals, as in a real window. A persistent prompt shows itself
  // again when dismissed, so two of them displacing each other would never stop.
  window_.handlers = {bubbles_.get(), other.get()};
  ShellSavePrompt prompt;
  prompt.kind = 2;
  prompt.persistent = true;
  int answers = 0;
  auto count = [&answers] {
    return base::BindOnce([](int* n, int, int) { ++*n; }, &answers);
  };
  bubbles_->ShowPrompt(a_, prompt, count());
  other->ShowPrompt(c, prompt, count());
  // The second waits while the first holds the panel.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(window_.calls, std::vector<std::string>{Show(a_)});
  // When the first ends, the second is shown at the next refresh.
  bubbles_->ClosePrompt(a_);
  task_environment_.RunUntilIdle();
  // The fake window sends no refresh of its own, so the test calls the waiting adapter directly.
  other->Update();
  EXPECT_EQ(window_.calls.back(), Show(c));
  // Leaves room for one show, one close and one more show, but fails if the prompts keep
  // displacing each other.
  EXPECT_LT(window_.calls.size(), 5u);
  EXPECT_EQ(answers, 0);
  // Ends the second prompt while answers still exists; its callback points to that local, which is
  // declared later and would be destroyed before the adapter.
  other.reset();
}

TEST_F(ShellAutofillBubblesTest, PlatformHideEndsABubble) {
  FakeCardController card(1, &log_);
  autofill::AutofillBubbleBase* bubble =
      bubbles_->ShowSaveCreditCardBubble(a_, &card, true);
  EXPECT_EQ(window_.shown.title, u"Save this card's security code?");
  EXPECT_FALSE(bubble->IsMouseHovered());
  bubble->Hide();
  EXPECT_EQ(window_.calls.back(), Close(a_));
  // Read before any task runs, so Hide must close the panel and report to the controller
  // synchronously. The bubble's removal is checked only after the tasks have run.
  EXPECT_EQ(log_, std::vector<std::string>{"closed 4"});
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(bubbles_->bubbles().empty());
}

}  // namespace
}  // namespace halvex
