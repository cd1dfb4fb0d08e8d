/*
 * Runs UnpackedInstaller against real temporary folders and a test profile. The tests cover the
 * switch with several folders, the error given to the callback, and the location of a folder the
 * user chose. Loading is asynchronous, so each test waits, by draining the task environment or
 * through a TestFuture, before checking the registry.
 */
#include "chrome/browser/extensions/unpacked_installer.h"

#include <string>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/test_future.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/test/base/test_browser_environment.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/test/test_extension_dir.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

class UnpackedInstallerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    env_ = std::make_unique<TestBrowserEnvironment>(
        temp_.GetPath().Append("Default"));
  }
  ExtensionRegistry* registry() {
    return ExtensionRegistry::Get(env_->profile());
  }

  // Declared before env_ so that it is destroyed after it: the profile goes before its directory
  // is deleted.
  base::ScopedTempDir temp_;
  std::unique_ptr<TestBrowserEnvironment> env_;
};

TEST_F(UnpackedInstallerTest, LoadsEveryFolderOfTheSwitch) {
  TestExtensionDir first, second, broken;
  first.WriteManifest(MinimalManifest("First"));
  second.WriteManifest(MinimalManifest("Second"));
  broken.WriteManifest("{ not json");
  base::CommandLine command_line(base::FilePath("halvex"));
  // The broken folder sits between the good ones, showing that a failure does not stop later
  // loads. The space after the second comma checks trimming.
  command_line.AppendSwitchASCII(
      kLoadExtensionSwitch, first.path().value() + "," + broken.path().value() +
                                ", " + second.path().value());
  UnpackedInstaller::LoadFromCommandLine(env_->profile(), command_line);
  // Command-line loading offers no callback to wait on, so the background reads and their replies
  // are drained here.
  env_->task_environment().RunUntilIdle();
  ASSERT_EQ(registry()->enabled_extensions().size(), 2u);
  for (const auto& extension : registry()->enabled_extensions()) {
    EXPECT_EQ(extension->location(), mojom::ManifestLocation::kCommandLine);
  }
}

TEST_F(UnpackedInstallerTest, ABadFolderReportsItsError) {
  TestExtensionDir dir;
  // Valid JSON without a name, so the failure comes from checking the manifest, not from parsing
  // it; the error must mention 'name'.
  dir.WriteManifest(R"({"manifest_version": 3, "version": "1"})");
  base::test::TestFuture<const Extension*, const std::string&> done;
  UnpackedInstaller::Load(env_->profile(), dir.path(), done.GetCallback());
  EXPECT_EQ(done.Get<0>(), nullptr);
  EXPECT_NE(done.Get<1>().find("'name'"), std::string::npos);
  EXPECT_TRUE(registry()->enabled_extensions().empty());
}

TEST_F(UnpackedInstallerTest, AChosenFolderLoadsAsAnUnpackedExtension) {
  TestExtensionDir dir;
  dir.WriteManifest(MinimalManifest("Chosen"));
  base::test::TestFuture<const Extension*, const std::string&> done;
  UnpackedInstaller::LoadUnpacked(env_->profile(), dir.path(),
                                  done.GetCallback());
  // Get waits for the callback. The assertion stops the test before the null pointer would be
  // dereferenced below.
  ASSERT_NE(done.Get<0>(), nullptr);
  EXPECT_EQ(done.Get<0>()->location(), mojom::ManifestLocation::kUnpacked);
  EXPECT_TRUE(registry()->enabled_extensions().Contains(done.Get<0>()->id()));
}

}  // namespace
}  // namespace extensions
