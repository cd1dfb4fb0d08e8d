/*
 * Tests that each inspect function opens DevTools only for the kind of background an extension
 * really has, and that developer mode is stored in the profile's preferences. Extensions are built
 * from small manifests, and the results are read from the list of opened targets that
 * DevToolsWindow records.
 */
#include "chrome/browser/extensions/devtools_util.h"

#include <memory>
#include <string>

#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/test/base/test_browser_environment.h"
#include "components/prefs/pref_service.h"
#include "extensions/browser/extension_util.h"
#include "extensions/common/extension.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

class DevToolsUtilTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    env_ = std::make_unique<TestBrowserEnvironment>(
        temp_.GetPath().Append("Default"));
    // The recorded targets are reached through static calls and so are not tied to this fixture.
    // Clearing them before and after each test keeps one test's targets out of another's counts.
    DevToolsWindow::ClearOpenedTargetsForTesting();
  }
  void TearDown() override { DevToolsWindow::ClearOpenedTargetsForTesting(); }

  // `background` is pasted in as raw JSON, so it must be a complete value such as {"page":
  // "bg.html"}. The parse result is used unchecked, and malformed text would break the test here.
  scoped_refptr<Extension> Make(const std::string& background) {
    std::optional<base::Value> manifest = base::JSONReader::Read(
        R"({"name": "E", "version": "1", "manifest_version": 3,
            "background": )" +
        background + "}");
    std::string error;
    return Extension::Create(temp_.GetPath().Append("ext"),
                             mojom::ManifestLocation::kUnpacked,
                             manifest->GetDict(), Extension::NO_FLAGS, &error);
  }

  base::ScopedTempDir temp_;
  // Declared after `temp_` so that it is destroyed first, while the profile's directory still
  // exists.
  std::unique_ptr<TestBrowserEnvironment> env_;
};

TEST_F(DevToolsUtilTest, OpensDevToolsOnTheBackgroundItHas) {
  scoped_refptr<Extension> page = Make(R"({"page": "bg.html"})");
  scoped_refptr<Extension> worker = Make(R"({"service_worker": "sw.js"})");
  ASSERT_TRUE(page && worker);
  // Each only on the background it has.
  devtools_util::InspectServiceWorkerBackground(
      page.get(), env_->profile(), DevToolsOpenedByAction::kInspectLink);
  devtools_util::InspectBackgroundPage(worker.get(), env_->profile(),
                                       DevToolsOpenedByAction::kInspectLink);
  // Both calls above were mismatched, so nothing may have been recorded.
  EXPECT_TRUE(DevToolsWindow::GetOpenedTargets().empty());

  devtools_util::InspectBackgroundPage(page.get(), env_->profile(),
                                       DevToolsOpenedByAction::kInspectLink);
  devtools_util::InspectServiceWorkerBackground(
      worker.get(), env_->profile(), DevToolsOpenedByAction::kInspectLink);
  const auto& opened = DevToolsWindow::GetOpenedTargets();
  // An assertion that stops the test, because the lines below index both entries. They appear in
  // call order: page first, then worker.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].profile, env_->profile());
  EXPECT_EQ(opened[0].target.kind, DevToolsTarget::Kind::kBackgroundPage);
  EXPECT_EQ(opened[0].target.url, page->GetResourceURL("bg.html"));
  EXPECT_EQ(opened[0].target.id, page->id());
  EXPECT_EQ(opened[0].opened_by, DevToolsOpenedByAction::kInspectLink);
  EXPECT_EQ(opened[1].target.kind, DevToolsTarget::Kind::kServiceWorker);
  EXPECT_EQ(opened[1].target.url, worker->GetResourceURL("sw.js"));
}

TEST_F(DevToolsUtilTest, DeveloperModeIsAProfilePreference) {
  EXPECT_FALSE(util::IsDeveloperModeEnabled(env_->profile()));
  util::SetDeveloperModeForProfile(env_->profile(), true);
  EXPECT_TRUE(util::IsDeveloperModeEnabled(env_->profile()));
  EXPECT_TRUE(
      env_->profile()->GetPrefs()->GetBoolean("extensions.ui.developer_mode"));
  // A null profile reads as developer mode off.
  EXPECT_FALSE(util::IsDeveloperModeEnabled(nullptr));
}

}  // namespace
}  // namespace extensions
