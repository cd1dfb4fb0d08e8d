/*
 * Checks the shell's JavaScript dialogs from both ends: what the card shows, and what the platform
 * hears through its two callbacks. The fixture shows one page in a shell window and records the
 * callbacks in `platform_`; tests answer through the window's bridge and run the task loop,
 * because some answers, forced closes and deletions are posted. Later tests put the platform's own
 * dialog manager in front and switch the feature off.
 */
#include "halvex/browser/window/shell_javascript_dialog.h"

#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/scoped_feature_list.h"
#include "components/javascript_dialogs/tab_modal_dialog_manager.h"
#include "components/strings/grit/components_strings.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/test/page_dialog_test_base.h"
#include "ui/base/l10n/l10n_util.h"

namespace halvex {
namespace {

// What the platform's manager hears.
struct PlatformSide {
  // One (success, input) pair for each answer, in the order they arrive.
  std::vector<std::pair<bool, std::u16string>> closed;
  // Forced closes, counted apart so that a test can prove the platform was not given an answer
  // instead.
  int forced = 0;
};

class ShellJavaScriptDialogTest : public PageDialogTestBase {
 protected:
  void SetUp() override {
    page_ = AddPage("https://site.example/", window_.get());
    window_->ShowPanes(page_);
  }
  // Posts a dialog for `page_` with callbacks that write to `platform_`. The result is a weak
  // pointer that turns null once the dialog has ended.
  base::WeakPtr<ShellJavaScriptDialog> Run(
      content::JavaScriptDialogType type,
      const std::u16string& message = u"hello",
      const std::u16string& prompt = u"") {
    return ShellJavaScriptDialog::Post(
        page_, u"site.example says", type, message, prompt,
        base::BindOnce(
            [](PlatformSide* side, bool success, const std::u16string& input) {
              side->closed.emplace_back(success, input);
            },
            &platform_),
        base::BindOnce([](PlatformSide* side) { ++side->forced; }, &platform_));
  }
  // Null when no card is up for the page, which is how tests see that a dialog was suppressed or
  // closed.
  const ShellPageDialog* Card() {
    const auto* card = CardOf(window_.get(), page_);
    return card ? &card->dialog : nullptr;
  }
  int tab() { return TabId(page_); }

  content::WebContents* page_ = nullptr;
  PlatformSide platform_;
};

TEST_F(ShellJavaScriptDialogTest, ButtonsAndFieldsByType) {
  struct Case {
    content::JavaScriptDialogType type;
    bool has_cancel;
    bool has_text;
  } cases[] = {
      {content::JAVASCRIPT_DIALOG_TYPE_ALERT, false, false},
      {content::JAVASCRIPT_DIALOG_TYPE_CONFIRM, true, false},
      {content::JAVASCRIPT_DIALOG_TYPE_PROMPT, true, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.type);
    auto dialog = Run(test.type, u"message", u"default");
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->layout, 0);
    EXPECT_EQ(Card()->origin, u"site.example says");
    EXPECT_EQ(Card()->body, u"message");
    EXPECT_EQ(Card()->accept, u"OK");
    EXPECT_EQ(Card()->cancel.empty(), !test.has_cancel);
    EXPECT_EQ(Card()->has_text, test.has_text);
    // One modal mark while the card is up; it must be back to 0 after the close, or the tab would
    // stay blocked.
    EXPECT_EQ(window_->modal_ui_count(page_), 1);
    // Withdrawing runs neither callback, so after all three types the records checked below are
    // still empty.
    dialog->CloseDialogWithoutCallback();
    RunUntilIdle();
    EXPECT_EQ(window_->modal_ui_count(page_), 0);
    EXPECT_EQ(Card(), nullptr);
  }
  EXPECT_TRUE(platform_.closed.empty());
  EXPECT_EQ(platform_.forced, 0);
}

TEST_F(ShellJavaScriptDialogTest, AnswersReachThePlatform) {
  // Return counts as accept in a prompt. Escape reports false even for an alert, which has no
  // cancel button. Typed text comes back only when a prompt is accepted.
  struct Case {
    const char* what;
    content::JavaScriptDialogType type;
    ShellPageDialogAction action;
    bool success;
    std::u16string input;
  } cases[] = {
      {"prompt accept", content::JAVASCRIPT_DIALOG_TYPE_PROMPT,
       ShellPageDialogAction::kAcceptButton, true, u"typed"},
      {"prompt return", content::JAVASCRIPT_DIALOG_TYPE_PROMPT,
       ShellPageDialogAction::kReturn, true, u"typed"},
      {"prompt escape", content::JAVASCRIPT_DIALOG_TYPE_PROMPT,
       ShellPageDialogAction::kEscape, false, u""},
      {"prompt cancel", content::JAVASCRIPT_DIALOG_TYPE_PROMPT,
       ShellPageDialogAction::kCancelButton, false, u""},
      {"confirm accept", content::JAVASCRIPT_DIALOG_TYPE_CONFIRM,
       ShellPageDialogAction::kAcceptButton, true, u""},
      {"alert escape", content::JAVASCRIPT_DIALOG_TYPE_ALERT,
       ShellPageDialogAction::kEscape, false, u""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // A new document clears what the previous case left in the page's state, so each case starts
    // with a first dialog.
    Navigate(page_, "https://site.example/next");
    platform_.closed.clear();
    const bool prompt = test.type == content::JAVASCRIPT_DIALOG_TYPE_PROMPT;
    auto dialog = Run(test.type, u"m", prompt ? u"default" : u"");
    // The default text can be read before anything is typed.
    EXPECT_EQ(dialog->GetUserInput(), prompt ? u"default" : u"");
    // Typed into every type on purpose: the confirm and alert cases still expect empty input, as
    // their cards have no text field.
    bridge(window_.get())->TypeText(tab(), u"typed");
    ASSERT_TRUE(bridge(window_.get())->Act(tab(), test.action));
    RunUntilIdle();
    ASSERT_EQ(platform_.closed.size(), 1u);
    EXPECT_EQ(platform_.closed[0].first, test.success);
    EXPECT_EQ(platform_.closed[0].second, test.input);
    // The dialog deleted itself after answering, so the weak pointer is null.
    EXPECT_FALSE(dialog);
    EXPECT_EQ(window_->modal_ui_count(page_), 0);
  }
}

TEST_F(ShellJavaScriptDialogTest, SuppressCheckboxUntilTheNextDocument) {
  Run(content::JAVASCRIPT_DIALOG_TYPE_ALERT);
  // The first dialog of a document has no checkbox; the accept below makes the next one offer it.
  EXPECT_TRUE(Card()->checkbox.empty());
  bridge(window_.get())->PressAccept(tab());
  RunUntilIdle();

  Run(content::JAVASCRIPT_DIALOG_TYPE_ALERT);
  EXPECT_EQ(Card()->checkbox, l10n_util::GetStringUTF16(
                                  IDS_JAVASCRIPT_MESSAGEBOX_SUPPRESS_OPTION));
  EXPECT_FALSE(Card()->checkbox_checked);
  bridge(window_.get())->SetChecked(tab(), true);
  bridge(window_.get())->PressAccept(tab());
  RunUntilIdle();

  // Suppressed: nothing shows and the page hears (false, empty) at once.
  platform_.closed.clear();
  Run(content::JAVASCRIPT_DIALOG_TYPE_PROMPT);
  EXPECT_EQ(Card(), nullptr);
  RunUntilIdle();
  // The suppressed prompt is still answered, exactly once, so the page is not left waiting.
  ASSERT_EQ(platform_.closed.size(), 1u);
  EXPECT_FALSE(platform_.closed[0].first);
  EXPECT_EQ(window_->modal_ui_count(page_), 0);

  // The new document lifts the suppression and also forgets the earlier answers, so the card
  // returns without its checkbox.
  Navigate(page_, "https://site.example/other");
  Run(content::JAVASCRIPT_DIALOG_TYPE_ALERT);
  ASSERT_NE(Card(), nullptr);
  EXPECT_TRUE(Card()->checkbox.empty());
}

TEST_F(ShellJavaScriptDialogTest, ClosingThePageForcesAClose) {
  Run(content::JAVASCRIPT_DIALOG_TYPE_ALERT);
  ASSERT_NE(Card(), nullptr);
  // Read while the page still exists, so that the card can be looked up by tab afterwards.
  const int id = tab();
  DestroyPage(page_);
  EXPECT_EQ(bridge(window_.get())->card(id), nullptr);
  EXPECT_TRUE(GetPageDialogQueueForTesting().empty());
  RunUntilIdle();
  EXPECT_EQ(platform_.forced, 1);
  EXPECT_TRUE(platform_.closed.empty());
}

TEST_F(ShellJavaScriptDialogTest, WindowClosedWithTheCardUp) {
  Run(content::JAVASCRIPT_DIALOG_TYPE_CONFIRM);
  ASSERT_NE(Card(), nullptr);
  // Only the window goes. The dialog still watches the page, so neither callback has run yet; the
  // page's destruction below brings the single forced close.
  window_->DestroyHost();
  RunUntilIdle();
  EXPECT_TRUE(platform_.closed.empty());
  EXPECT_EQ(platform_.forced, 0);
  // The page goes with its window: the platform hears of it once.
  DestroyPage(page_);
  RunUntilIdle();
  EXPECT_EQ(platform_.forced, 1);
  EXPECT_TRUE(platform_.closed.empty());
}

TEST_F(ShellJavaScriptDialogTest, AOneMegabyteMessageWithNulsIsShownAsIs) {
  // 1 << 20 is 1,048,576 UTF-16 units. Neither the length nor a NUL inside may shorten the text on
  // its way to the card.
  std::u16string message(1 << 20, u'x');
  message[10] = u'\0';
  std::u16string prompt = u"a\0b";
  prompt.push_back(u'\0');
  Run(content::JAVASCRIPT_DIALOG_TYPE_PROMPT, message, prompt);
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->body, message);
  EXPECT_EQ(Card()->text, prompt);
  bridge(window_.get())->PressAccept(tab());
  RunUntilIdle();
  ASSERT_EQ(platform_.closed.size(), 1u);
  // Nothing was typed, so accepting returns the default text, its NUL included.
  EXPECT_EQ(platform_.closed[0].second, prompt);
}

TEST_F(ShellJavaScriptDialogTest, ForemostInShell) {
  content::WebContents* right = AddPage("https://r.example/", window_.get());
  content::WebContents* back = AddPage("https://b.example/", window_.get());
  content::WebContents* plain = AddPage("https://p.example/", nullptr);
  // Two pages side by side: both are visible, so the right one counts as foremost although it is
  // not the first pane. `back` is in the same window but not shown.
  window_->ShowPanes(page_, right);
  windows_.set_last_active(window_.get());
  EXPECT_EQ(IsWebContentsForemostInShell(right), true);
  EXPECT_EQ(IsWebContentsForemostInShell(back), false);
  EXPECT_EQ(IsWebContentsForemostInShell(plain), std::nullopt);
  // A null last active window stands for one that is not a shell window; the result is false, not
  // empty.
  windows_.set_last_active(static_cast<ShellPageDialogWindow*>(nullptr));
  EXPECT_EQ(IsWebContentsForemostInShell(right), false);
}

// The platform's manager with the view creation the dialog hook makes:
// shell dialogs for pages that can show them.
TEST_F(ShellJavaScriptDialogTest, ThroughThePlatformManager) {
  using javascript_dialogs::TabModalDialogManager;
  // The factory is global to the manager, so the last line of the test clears it for the tests
  // that follow.
  TabModalDialogManager::SetViewFactory(base::BindRepeating(
      [](content::WebContents* contents, const std::u16string& title,
         content::JavaScriptDialogType type, const std::u16string& message,
         const std::u16string& default_prompt,
         TabModalDialogManager::DialogClosedCallback dialog_callback,
         base::OnceClosure force_closed)
          -> base::WeakPtr<javascript_dialogs::TabModalDialogView> {
        if (!CanShowShellJavaScriptDialog(contents)) {
          return nullptr;
        }
        return ShellJavaScriptDialog::Post(
            contents, title, type, message, default_prompt,
            std::move(dialog_callback), std::move(force_closed));
      }));
  TabModalDialogManager* manager =
      TabModalDialogManager::GetOrCreateForWebContents(page_);
  std::vector<std::pair<bool, std::u16string>> heard;
  // Each call makes a new single-use callback that adds to `heard`, so the list shows the order in
  // which the dialogs were answered.
  auto record = [&heard] {
    return base::BindOnce(
        [](std::vector<std::pair<bool, std::u16string>>* out, bool ok,
           const std::u16string& text) { out->emplace_back(ok, text); },
        &heard);
  };
  manager->RunJavaScriptDialog(GURL("https://site.example/"),
                               content::JAVASCRIPT_DIALOG_TYPE_PROMPT, u"name?",
                               u"x", record());
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->origin, u"site.example says");
  // One at a time: a second dialog is answered at once.
  manager->RunJavaScriptDialog(GURL("https://site.example/"),
                               content::JAVASCRIPT_DIALOG_TYPE_ALERT, u"2", u"",
                               record());
  // The second dialog is heard first: `heard[0]` is its refusal, while the prompt is still open
  // and can be typed into.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FALSE(heard[0].first);
  bridge(window_.get())->TypeText(tab(), u"typed");
  EXPECT_EQ(manager->GetUserInput(), u"typed");
  // A navigation to a new document closes the card; the page hears a
  // cancel.
  Navigate(page_, "https://site.example/next");
  EXPECT_EQ(Card(), nullptr);
  RunUntilIdle();
  // `heard[1]` is the first prompt's cancel, caused by the navigation and not by a button; the
  // typed text does not turn it into an accept.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_FALSE(heard[1].first);
  EXPECT_FALSE(manager->HasOpenDialog());
  // Answered dialogs reach the page through the manager.
  manager->RunJavaScriptDialog(GURL("https://site.example/"),
                               content::JAVASCRIPT_DIALOG_TYPE_CONFIRM, u"ok?",
                               u"", record());
  bridge(window_.get())->PressAccept(tab());
  RunUntilIdle();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_TRUE(heard[2].first);
  TabModalDialogManager::SetViewFactory({});
}

TEST_F(ShellJavaScriptDialogTest, FeatureOffLeavesDialogsToThePlatform) {
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(kHalvexOneWindow);
  EXPECT_FALSE(CanShowShellJavaScriptDialog(page_));
  EXPECT_EQ(IsWebContentsForemostInShell(page_), std::nullopt);
  // Reached anyway: the platform gets a forced close, not an answer.
  Run(content::JAVASCRIPT_DIALOG_TYPE_CONFIRM);
  // The forced close is posted by `Post`, so nothing is recorded until the loop runs.
  RunUntilIdle();
  EXPECT_EQ(platform_.forced, 1);
  EXPECT_TRUE(platform_.closed.empty());
}

}  // namespace
}  // namespace halvex
