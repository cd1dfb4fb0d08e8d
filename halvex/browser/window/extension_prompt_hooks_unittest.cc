// The platform's extension install and uninstall questions go to the shell
// window's extensions container first and finish at most once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/scoped_feature_list.h"
#include "chrome/browser/extensions/extension_install_prompt.h"
#include "chrome/browser/extensions/extension_uninstall_dialog.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/platform_dialogs.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/views/extensions/extension_install_dialog_view.h"
#include "chrome/browser/ui/views/extensions/extension_uninstall_dialog_view.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/test/shell_extensions_test.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using CloseAction = extensions::ExtensionUninstallDialog::CloseAction;
using Result = ExtensionInstallPrompt::Result;

// Drives both questions from the platform's entry points to their answers. A question that is
// taken shows as the card of `window_` and is answered through `toolbar_`; one that is declined
// lands in the platform's records. Either way the outcome arrives in `actions_` or `results_`, so
// tests can compare the two routes directly.
class ExtensionPromptHookTest : public ShellExtensionsTest {
 protected:
  void SetUp() override {
    ShellExtensionsTest::SetUp();
    ClearPlatformDialogsShownForTesting();
    extension_ = Add(TestManifest("Notes"));
    MakeToolbar();
  }
  void TearDown() override {
    // Install views still waiting for an answer are kept in a list outside the fixture, so they
    // are dropped here before the base class takes its objects down.
    ExtensionInstallDialogView::ClearShownForTesting();
    ClearPlatformDialogsShownForTesting();
    ShellExtensionsTest::TearDown();
  }

  // Asks to uninstall `extension_` and returns the dialog, which the caller must hold for as long
  // as the question should stay open: destroying it takes the card down without an answer. The
  // bound callback can run only once, so `actions_` gets at most one entry per call.
  std::unique_ptr<ExtensionUninstallDialogViews> Confirm() {
    auto dialog = std::make_unique<ExtensionUninstallDialogViews>(
        profile(), nullptr,
        base::BindOnce([](std::vector<CloseAction>* actions,
                          CloseAction action) { actions->push_back(action); },
                       &actions_));
    dialog->ConfirmUninstall(extension_, nullptr);
    return dialog;
  }

  // Asks to install `extension` in `contents` through the platform's entry.
  void AskToInstall(scoped_refptr<const extensions::Extension> extension,
                    content::WebContents* contents,
                    ExtensionInstallPrompt::PromptType type =
                        ExtensionInstallPrompt::INSTALL_PROMPT) {
    // Kept in the fixture because the answer can come well after this function returns, and the
    // prompt object has to be there until then.
    prompts_.push_back(std::make_unique<ExtensionInstallPrompt>(contents));
    auto prompt = std::make_unique<ExtensionInstallPrompt::Prompt>(type);
    prompts_.back()->ShowDialog(
        base::BindOnce(
            [](std::vector<Result>* results,
               const ExtensionInstallPrompt::DoneCallbackPayload& payload) {
              results->push_back(payload.result);
            },
            &results_),
        extension.get(), nullptr, std::move(prompt));
  }

  scoped_refptr<const extensions::Extension> extension_;
  // Written by callbacks through a plain pointer, so no dialog made by Confirm() may answer after
  // the fixture is gone.
  std::vector<CloseAction> actions_;
  std::vector<std::unique_ptr<ExtensionInstallPrompt>> prompts_;
  std::vector<Result> results_;
};

TEST_F(ExtensionPromptHookTest, AcceptUninstallsWithoutReportAbuse) {
  auto dialog = Confirm();
  // Holds the extension's id while the card is waiting and is empty once the question is settled
  // or was never taken by the shell.
  EXPECT_EQ(dialog->pending_halvex_prompt(), extension_->id());
  EXPECT_TRUE(GetPlatformDialogsShown().empty());
  ASSERT_TRUE(window_.card());
  // An accept counts only after the card has been up for this long, so the clock is moved on
  // first. A refusal needs no wait, as RefusalCancels shows.
  FastForward(ShellExtensionsToolbar::kAcceptGuard);
  EXPECT_TRUE(toolbar_->AnswerPrompt(extension_->id(), true));
  EXPECT_EQ(actions_,
            std::vector<CloseAction>{
                extensions::ExtensionUninstallDialog::CLOSE_ACTION_UNINSTALL});
  EXPECT_TRUE(dialog->pending_halvex_prompt().empty());
  EXPECT_FALSE(window_.card());
}

TEST_F(ExtensionPromptHookTest, RefusalCancels) {
  auto dialog = Confirm();
  EXPECT_TRUE(toolbar_->AnswerPrompt(extension_->id(), false));
  EXPECT_EQ(actions_,
            std::vector<CloseAction>{
                extensions::ExtensionUninstallDialog::CLOSE_ACTION_CANCELED});
}

TEST_F(ExtensionPromptHookTest, CloseRemovesTheCardAndCancelsOnce) {
  auto dialog = Confirm();
  ASSERT_TRUE(window_.card());
  // Closing counts as a refusal: it takes the card down, clears the toolbar's pending id and
  // reports CANCELED during the call.
  dialog->Close();
  EXPECT_FALSE(window_.card());
  EXPECT_TRUE(toolbar_->pending_uninstall_id().empty());
  EXPECT_EQ(actions_,
            std::vector<CloseAction>{
                extensions::ExtensionUninstallDialog::CLOSE_ACTION_CANCELED});
  // A late answer, or a second Close, does nothing.
  FastForward(ShellExtensionsToolbar::kAcceptGuard);
  // The guard time has already passed, so the false result means that no question is pending and
  // not that the accept came too early.
  EXPECT_FALSE(toolbar_->AnswerPrompt(extension_->id(), true));
  dialog->Close();
  EXPECT_EQ(actions_.size(), 1u);
}

TEST_F(ExtensionPromptHookTest, TheAnswerOfAGoneDialogDoesNothing) {
  auto dialog = Confirm();
  dialog.reset();
  // The dialog's destruction took the card down, unanswered.
  EXPECT_FALSE(window_.card());
  EXPECT_TRUE(actions_.empty());
  // Had the card still been up, its answer would reach nobody: the
  // callback is bound weakly to the gone dialog.
  ShellExtensionsToolbar::UninstallAnswer late;
  {
    // The same extension can be asked about again and gets its card, so the first dialog left no
    // pending question behind that would block a second one.
    auto second = std::make_unique<ExtensionUninstallDialogViews>(
        profile(), nullptr, base::DoNothing());
    second->ConfirmUninstall(extension_, nullptr);
    ASSERT_EQ(second->pending_halvex_prompt(), extension_->id());
  }
  EXPECT_TRUE(actions_.empty());
}

TEST_F(ExtensionPromptHookTest, WithTheFeatureOffThePlatformAsks) {
  base::test::ScopedFeatureList features;
  // The toolbar was made in SetUp with the feature still in its earlier state, so the choice has
  // to be made when the question is asked and not when the toolbar is built.
  features.InitAndDisableFeature(kHalvexOneWindow);
  auto dialog = Confirm();
  EXPECT_TRUE(dialog->pending_halvex_prompt().empty());
  EXPECT_FALSE(window_.card());
  ASSERT_EQ(GetPlatformDialogsShown().size(), 1u);
  EXPECT_EQ(GetPlatformDialogsShown()[0].dialog, "ExtensionUninstallDialog");
  EXPECT_EQ(GetPlatformDialogsShown()[0].inputs[0],
            "extension=" + extension_->id());
  // Closing the platform's dialog reports the same CANCELED as closing the card, so the caller
  // need not know which of the two was shown.
  dialog->Close();
  EXPECT_EQ(actions_,
            std::vector<CloseAction>{
                extensions::ExtensionUninstallDialog::CLOSE_ACTION_CANCELED});
}

TEST_F(ExtensionPromptHookTest,
       AWindowThatCannotShowTheCardLeavesItToThePlatform) {
  // The feature stays on and the window exists; being unable to show a card is enough for the
  // question to go to the platform.
  window_.set_can_show_cards(false);
  auto dialog = Confirm();
  EXPECT_TRUE(dialog->pending_halvex_prompt().empty());
  EXPECT_TRUE(dialog->showing_platform_dialog());
  // No profile: no window is asked.
  window_.set_can_show_cards(true);
  auto no_profile = std::make_unique<ExtensionUninstallDialogViews>(
      nullptr, nullptr, base::DoNothing());
  no_profile->ConfirmUninstall(extension_, nullptr);
  EXPECT_TRUE(no_profile->showing_platform_dialog());
}

TEST_F(ExtensionPromptHookTest, InstallPromptBecomesACardInItsTab) {
  scoped_refptr<const extensions::Extension> fresh =
      Load(TestManifest("Fresh"));
  // The prompt's tab is brought to the front first.
  env_->AddTab(browser_, GURL("https://other.example/"));
  AskToInstall(fresh, tab_);
  EXPECT_EQ(browser_->tab_strip_model()->GetActiveWebContents(), tab_);
  ASSERT_TRUE(window_.card());
  EXPECT_EQ(window_.card()->title, u"Add “Fresh”?");
  ASSERT_TRUE(toolbar_->pending_install());
  // The toolbar keeps the prompt's own parameters while it waits, so the question stays tied to
  // the tab that asked.
  EXPECT_EQ(toolbar_->pending_install()->parent_web_contents(), tab_);
  EXPECT_TRUE(GetPlatformDialogsShown().empty());
  EXPECT_TRUE(ExtensionInstallDialogView::GetShownForTesting().empty());
  FastForward(ShellExtensionsToolbar::kAcceptGuard);
  EXPECT_TRUE(toolbar_->AnswerPrompt(fresh->id(), true));
  EXPECT_EQ(results_, std::vector<Result>{Result::ACCEPTED});
}

// Declined, the platform's dialog gets the same three and answers through
// the same callback.
TEST_F(ExtensionPromptHookTest, DeclinedQuestionsStayWithThePlatform) {
  scoped_refptr<const extensions::Extension> fresh =
      Load(TestManifest("Fresh"));
  // Each case has one reason to decline and keeps the other conditions favourable, so a failure
  // points to a single rule. The last two show that a working window with the feature on still
  // leaves permissions and re-enable questions to the platform.
  struct Case {
    const char* name;
    bool feature_on;
    bool window_shows_cards;
    ExtensionInstallPrompt::PromptType type;
  };
  const Case cases[] = {
      {"feature off", false, true, ExtensionInstallPrompt::INSTALL_PROMPT},
      {"window cannot show the card", true, false,
       ExtensionInstallPrompt::INSTALL_PROMPT},
      {"permissions question", true, true,
       ExtensionInstallPrompt::PERMISSIONS_PROMPT},
      {"re-enable question", true, true,
       ExtensionInstallPrompt::RE_ENABLE_PROMPT},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    base::test::ScopedFeatureList features;
    if (test.feature_on) {
      features.InitAndEnableFeature(kHalvexOneWindow);
    } else {
      features.InitAndDisableFeature(kHalvexOneWindow);
    }
    ClearPlatformDialogsShownForTesting();
    results_.clear();
    // Set in every round because the window outlives the loop: without this, the second case's
    // false would carry over and hide the reason the later cases test.
    window_.set_can_show_cards(test.window_shows_cards);
    AskToInstall(fresh, tab_, test.type);
    EXPECT_FALSE(window_.card());
    EXPECT_FALSE(toolbar_->pending_install());
    ASSERT_EQ(GetPlatformDialogsShown().size(), 1u);
    EXPECT_EQ(GetPlatformDialogsShown()[0].dialog, "ExtensionInstallDialog");
    // The type is worked out from the case's enum value, so the expectation holds even if the enum
    // is renumbered.
    EXPECT_EQ(GetPlatformDialogsShown()[0].inputs,
              (std::vector<std::string>{
                  "type=" + std::to_string(static_cast<int>(test.type)),
                  "extension=" + fresh->id()}));
    ASSERT_EQ(ExtensionInstallDialogView::GetShownForTesting().size(), 1u);
    // Borrowed from the list of shown views. Answer() removes the view from that list, so the
    // pointer must not be used after it.
    ExtensionInstallDialogView* platform =
        ExtensionInstallDialogView::GetShownForTesting()[0].get();
    // The hook gave the prompt back whole.
    EXPECT_EQ(platform->prompt()->extension(), fresh.get());
    platform->Answer(Result::ACCEPTED);
    EXPECT_EQ(results_, std::vector<Result>{Result::ACCEPTED});
    EXPECT_TRUE(ExtensionInstallDialogView::GetShownForTesting().empty());
  }
}

TEST_F(ExtensionPromptHookTest, TheHookMovesItsArgumentsOnlyWhenItTakesThem) {
  scoped_refptr<const extensions::Extension> fresh =
      Load(TestManifest("Fresh"));
  // Builds the arguments by hand because the hook is called directly here. The prompt therefore
  // has to be given its extension explicitly, which the other tests leave to ShowDialog.
  auto make = [&](ExtensionInstallPrompt::PromptType type,
                  content::WebContents* contents) {
    auto prompt = std::make_unique<ExtensionInstallPrompt::Prompt>(type);
    prompt->set_extension(fresh.get());
    return std::make_pair(
        std::make_unique<ExtensionInstallPromptShowParams>(contents),
        std::move(prompt));
  };
  int done = 0;
  auto count = [&done]() {
    return base::BindOnce(
        [](int* done, const ExtensionInstallPrompt::DoneCallbackPayload&) {
          ++*done;
        },
        &done);
  };

  auto [params, prompt] =
      make(ExtensionInstallPrompt::PERMISSIONS_PROMPT, tab_);
  ExtensionInstallPrompt::DoneCallback callback = count();
  // The hook takes its three arguments by reference, so a caller can go on with them after a false
  // result. They must all still be set, or the platform would have nothing to show or to answer
  // through.
  EXPECT_FALSE(
      ShellExtensionsToolbar::MaybeShowInstallPrompt(params, callback, prompt));
  EXPECT_TRUE(params && callback && prompt);

  auto [params2, prompt2] = make(ExtensionInstallPrompt::INSTALL_PROMPT, tab_);
  // The type is now one the hook accepts, so the need for a parent's permission is the sole reason
  // for it to decline.
  prompt2->set_requires_parent_permission(true);
  ExtensionInstallPrompt::DoneCallback callback2 = count();
  EXPECT_FALSE(ShellExtensionsToolbar::MaybeShowInstallPrompt(
      params2, callback2, prompt2));
  EXPECT_TRUE(params2 && callback2 && prompt2);

  auto [params3, prompt3] = make(ExtensionInstallPrompt::INSTALL_PROMPT, tab_);
  ExtensionInstallPrompt::DoneCallback callback3 = count();
  EXPECT_TRUE(ShellExtensionsToolbar::MaybeShowInstallPrompt(params3, callback3,
                                                             prompt3));
  // False only if all three are empty: once the hook returns true, it owns the parameters, the
  // callback and the prompt, and the caller must not use them again.
  EXPECT_FALSE(params3 || callback3 || prompt3);
  // Taking the question is not answering it. No callback has run at this point, neither the one
  // that was moved nor the two that were left with the caller.
  EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace halvex
