/*
 * Follows a chosen folder from DownloadPrefs through the preference store to the download manager,
 * using a testing profile in a temporary folder. The single test builds on its own earlier steps:
 * fallbacks first, then a common folder, then a separate one for saved pages.
 */
#include "chrome/browser/download/download_prefs.h"

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "chrome/common/pref_names.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/download_manager.h"
#include "gtest/gtest.h"

namespace {

class DownloadPrefsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    profile_ = std::make_unique<TestingProfile>(temp_.GetPath());
  }
  // Ends the profile while the task environment and the temporary folder still exist.
  void TearDown() override { profile_.reset(); }

  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir temp_;
  std::unique_ptr<TestingProfile> profile_;
};

// The chosen folder is kept for downloads and saved pages both, and the
// profile's download manager puts new downloads there.
TEST_F(DownloadPrefsTest, TheChosenFolderReachesTheDownloadManager) {
  DownloadPrefs* prefs = DownloadPrefs::FromBrowserContext(profile_.get());
  ASSERT_TRUE(prefs);
  // A second lookup must find the stored object and not make another.
  EXPECT_EQ(prefs, DownloadPrefs::FromBrowserContext(profile_.get()));
  content::DownloadManager* manager = profile_->GetDownloadManager();
  // Nothing is chosen yet, so all three getters must agree on the folder inside the profile.
  const base::FilePath fallback = temp_.GetPath().Append("Downloads");
  EXPECT_EQ(fallback, prefs->DownloadPath());
  EXPECT_EQ(fallback, prefs->SaveFilePath());
  EXPECT_EQ(fallback, manager->GetDownloadDirectory());

  const base::FilePath chosen("/Volumes/Data/Incoming");
  prefs->SetDownloadPath(chosen);
  // Read from the store itself, to show that one call wrote both preferences and did not just
  // change what the getters return.
  EXPECT_EQ(chosen, profile_->GetPrefs()->GetFilePath(
                        prefs::kDownloadDefaultDirectory));
  EXPECT_EQ(chosen, profile_->GetPrefs()->GetFilePath(
                        prefs::kSaveFileDefaultDirectory));
  EXPECT_EQ(chosen, manager->GetDownloadDirectory());
  // Only the folder for saved pages may move; the download folder must stay as chosen.
  prefs->SetSaveFilePath(base::FilePath("/tmp/pages"));
  EXPECT_EQ(base::FilePath("/tmp/pages"), prefs->SaveFilePath());
  EXPECT_EQ(chosen, prefs->DownloadPath());

  // Off the record the same preferences hold.
  Profile* otr = profile_->GetPrimaryOTRProfile(true);
  // The pointers are equal, so a change made in either profile holds for both.
  EXPECT_EQ(prefs, DownloadPrefs::FromBrowserContext(otr));
  EXPECT_EQ(nullptr, DownloadPrefs::FromBrowserContext(nullptr));
}

}  // namespace
