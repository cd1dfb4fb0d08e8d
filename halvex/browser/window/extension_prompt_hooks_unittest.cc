// The extension install and uninstall questions go to the shell window's
// container first; the uninstall question finishes at most once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/scoped_feature_list.h"
#include "chrome/browser/extensions/extension_install_prompt.h"
#include "chrome/browser/extensions/extension_uninstall_dialog.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/platform_dialogs.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/views/extensions/extension_install_dialog_view.h"
#include "chrome/browser/ui/views/extensions/extension_uninstall_dialog_view.h"
#include "chrome/test/base/test_browser_environment.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/test/fake_shell_extensions_toolbar.h"

namespace halvex {
namespace {

using CloseAction = extensions::ExtensionUninstallDialog::CloseAction;

const extensions::Extension kExtension{"abcdefghijklmnopabcdefghijklmnop",
                                       "Notes"};

class ExtensionUninstallHookTest : public testing::Test {
 protected:
  ExtensionUninstallHookTest() { ClearPlatformDialogsShownForTesting(); }
  ~ExtensionUninstallHookTest() override {
    ClearPlatformDialogsShownForTesting();
  }

  std::unique_ptr<ExtensionUninstallDialogViews> Confirm() {
    auto dialog = std::make_unique<ExtensionUninstallDialogViews>(
        nullptr, nullptr,
        base::BindOnce([](std::vector<CloseAction>* actions,
                          CloseAction action) { actions->push_back(action); },
                       &actions_));
    dialog->ConfirmUninstall(kExtension, nullptr);
    return dialog;
  }

  FakeShellExtensionsToolbar toolbar_;
  std::vector<CloseAction> actions_;
};

TEST_F(ExtensionUninstallHookTest, AcceptUninstallsWithoutReportAbuse) {
  auto dialog = Confirm();
  EXPECT_EQ(dialog->pending_halvex_prompt(), kExtension.id);
  EXPECT_TRUE(GetPlatformDialogsShown().empty());
  toolbar_.AnswerLast(true);
  EXPECT_EQ(actions_,
            std::vector<CloseAction>{
                extensions::ExtensionUninstallDialog::CLOSE_ACTION_UNINSTALL});
  EXPECT_TRUE(dialog->pending_halvex_prompt().empty());
}

TEST_F(ExtensionUninstallHookTest, RefusalCancels) {
  auto dialog = Confirm();
  toolbar_.AnswerLast(false);
  EXPECT_EQ(actions_,
            std::vector<CloseAction>{
                extensions::ExtensionUninstallDialog::CLOSE_ACTION_CANCELED});
}

TEST_F(ExtensionUninstallHookTest, CloseRemovesTheCardAndCancelsOnce) {
  auto dialog = Confirm();
  ASSERT_EQ(toolbar_.cards(), std::vector<std::string>{kExtension.id});
  dialog->Close();
  EXPECT_TRUE(toolbar_.cards().empty());
  EXPECT_EQ(actions_,
            std::vector<CloseAction>{
                extensions::ExtensionUninstallDialog::CLOSE_ACTION_CANCELED});
  // A late answer, or a second Close, does nothing.
  toolbar_.AnswerLast(true);
  dialog->Close();
  EXPECT_EQ(actions_.size(), 1u);
}

TEST_F(ExtensionUninstallHookTest, DestructionRemovesTheCard) {
  auto dialog = Confirm();
  ShellExtensionsToolbar::UninstallAnswer late =
      std::move(toolbar_.answers.back());
  dialog.reset();
  EXPECT_TRUE(toolbar_.cards().empty());
  // The answer callback is bound weakly: answering after destruction is
  // harmless.
  std::move(late).Run(true);
  EXPECT_TRUE(actions_.empty());
}

TEST_F(ExtensionUninstallHookTest, WithTheFeatureOffThePlatformAsks) {
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(kHalvexOneWindow);
  auto dialog = Confirm();
  EXPECT_TRUE(dialog->pending_halvex_prompt().empty());
  EXPECT_TRUE(toolbar_.cards().empty());
  ASSERT_EQ(GetPlatformDialogsShown().size(), 1u);
  EXPECT_EQ(GetPlatformDialogsShown()[0].dialog, "ExtensionUninstallDialog");
  EXPECT_EQ(GetPlatformDialogsShown()[0].inputs[0],
            "extension=" + kExtension.id);
  dialog->Close();
  EXPECT_EQ(actions_,
            std::vector<CloseAction>{
                extensions::ExtensionUninstallDialog::CLOSE_ACTION_CANCELED});
}

class ExtensionInstallHookTest : public testing::Test {
 protected:
  ExtensionInstallHookTest() {
    EXPECT_TRUE(temp_dir_.CreateUniqueTempDir());
    env_ = std::make_unique<TestBrowserEnvironment>(
        temp_dir_.GetPath().AppendASCII("Default"));
    browser_ = env_->CreateBrowser();
    asking_ = env_->AddTab(browser_, GURL("https://store.example/"));
    env_->AddTab(browser_, GURL("https://other.example/"));
    ClearPlatformDialogsShownForTesting();
  }
  ~ExtensionInstallHookTest() override {
    ExtensionInstallDialogView::ClearShownForTesting();
    toolbar_.install_cards.clear();
    ClearPlatformDialogsShownForTesting();
  }

  // Asks about `type` for the first tab; the answer goes to `results_`.
  ExtensionInstallPrompt::Prompt* Ask(ExtensionInstallPrompt::PromptType type,
                                      content::WebContents* parent) {
    auto prompt = std::make_unique<ExtensionInstallPrompt::Prompt>(
        type, kExtension.id, u"Notes");
    ExtensionInstallPrompt::Prompt* raw = prompt.get();
    ShowExtensionInstallDialogImpl(
        std::make_unique<ExtensionInstallPromptShowParams>(parent),
        base::BindOnce(
            [](std::vector<ExtensionInstallPrompt::Result>* results,
               const ExtensionInstallPrompt::DoneCallbackPayload& payload) {
              results->push_back(payload.result);
            },
            &results_),
        std::move(prompt));
    return raw;
  }

  base::ScopedTempDir temp_dir_;
  std::unique_ptr<TestBrowserEnvironment> env_;
  Browser* browser_ = nullptr;
  content::WebContents* asking_ = nullptr;
  FakeShellExtensionsToolbar toolbar_;
  std::vector<ExtensionInstallPrompt::Result> results_;
};

TEST_F(ExtensionInstallHookTest, TheShellTakesAllThreeAfterTheTabComesForward) {
  ASSERT_NE(browser_->tab_strip_model()->GetActiveWebContents(), asking_);
  ExtensionInstallPrompt::Prompt* prompt =
      Ask(ExtensionInstallPrompt::INSTALL_PROMPT, asking_);
  EXPECT_EQ(browser_->tab_strip_model()->GetActiveWebContents(), asking_);
  ASSERT_EQ(toolbar_.install_cards.size(), 1u);
  const auto& card = toolbar_.install_cards[0];
  EXPECT_EQ(card.prompt.get(), prompt);
  EXPECT_EQ(card.show_params->GetParentWebContents(), asking_);
  EXPECT_TRUE(card.done_callback);
  EXPECT_TRUE(GetPlatformDialogsShown().empty());
  EXPECT_TRUE(ExtensionInstallDialogView::GetShownForTesting().empty());
  EXPECT_TRUE(results_.empty());
}

// Declined, the platform's dialog gets the same three and answers through
// the same callback.
TEST_F(ExtensionInstallHookTest, DeclinedQuestionsStayWithThePlatform) {
  struct Case {
    const char* name;
    bool feature_on;
    bool container_takes;
    ExtensionInstallPrompt::PromptType type;
    bool with_page;
  };
  const Case cases[] = {
      {"feature off", false, true, ExtensionInstallPrompt::INSTALL_PROMPT,
       true},
      {"no container", true, false, ExtensionInstallPrompt::INSTALL_PROMPT,
       true},
      {"permissions question", true, true,
       ExtensionInstallPrompt::PERMISSIONS_PROMPT, true},
      {"page gone", true, true, ExtensionInstallPrompt::INSTALL_PROMPT, false},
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
    toolbar_.takes_install_prompts = test.container_takes;
    ExtensionInstallPrompt::Prompt* prompt =
        Ask(test.type, test.with_page ? asking_ : nullptr);
    EXPECT_TRUE(toolbar_.install_cards.empty());
    ASSERT_EQ(GetPlatformDialogsShown().size(), 1u);
    EXPECT_EQ(GetPlatformDialogsShown()[0].dialog, "ExtensionInstallDialog");
    EXPECT_EQ(GetPlatformDialogsShown()[0].inputs,
              (std::vector<std::string>{
                  "type=" + std::to_string(static_cast<int>(test.type)),
                  "extension=" + kExtension.id}));
    ASSERT_EQ(ExtensionInstallDialogView::GetShownForTesting().size(), 1u);
    ExtensionInstallDialogView* platform =
        ExtensionInstallDialogView::GetShownForTesting()[0].get();
    EXPECT_EQ(platform->prompt(), prompt);
    platform->Answer(ExtensionInstallPrompt::Result::ACCEPTED);
    EXPECT_EQ(results_, std::vector<ExtensionInstallPrompt::Result>{
                            ExtensionInstallPrompt::Result::ACCEPTED});
    EXPECT_TRUE(ExtensionInstallDialogView::GetShownForTesting().empty());
  }
}

}  // namespace
}  // namespace halvex
