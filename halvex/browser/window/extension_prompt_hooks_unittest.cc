// The extension uninstall question goes to the shell window's container
// first and finishes at most once.
#include <memory>
#include <optional>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/test/scoped_feature_list.h"
#include "chrome/browser/extensions/extension_uninstall_dialog.h"
#include "chrome/browser/ui/platform_dialogs.h"
#include "chrome/browser/ui/views/extensions/extension_uninstall_dialog_view.h"
#include "extensions/common/extension.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/test/fake_shell_extensions_toolbar.h"

namespace halvex {
namespace {

using CloseAction = extensions::ExtensionUninstallDialog::CloseAction;

constexpr char kExtensionId[] = "abcdefghijklmnopabcdefghijklmnop";

scoped_refptr<const extensions::Extension> MakeExtension() {
  std::string error;
  return extensions::Extension::Create(
      base::FilePath("/extensions/notes"),
      extensions::mojom::ManifestLocation::kInternal,
      base::Value::Dict()
          .Set("manifest_version", 3)
          .Set("name", "Notes")
          .Set("version", "1"),
      extensions::Extension::NO_FLAGS, kExtensionId, &error);
}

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
    dialog->ConfirmUninstall(MakeExtension(), nullptr);
    return dialog;
  }

  FakeShellExtensionsToolbar toolbar_;
  std::vector<CloseAction> actions_;
};

TEST_F(ExtensionUninstallHookTest, AcceptUninstallsWithoutReportAbuse) {
  auto dialog = Confirm();
  EXPECT_EQ(dialog->pending_halvex_prompt(), kExtensionId);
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
  ASSERT_EQ(toolbar_.cards(), std::vector<std::string>{kExtensionId});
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
            "extension=" + kExtensionId);
  dialog->Close();
  EXPECT_EQ(actions_,
            std::vector<CloseAction>{
                extensions::ExtensionUninstallDialog::CLOSE_ACTION_CANCELED});
}

}  // namespace
}  // namespace halvex
