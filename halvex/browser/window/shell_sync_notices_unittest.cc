/*
 * Checks the folder text, the wording and the choice of notice on states filled in by hand, with
 * no library involved. The fixture points iCloud Drive at a made-up path through a command-line
 * switch and starts in US English, so whole sentences can be compared. Tests of the Chinese text
 * switch the locale midway and build the notice again, because a notice holds finished text.
 * Muting is set in the state itself, so the process-wide flag is left alone.
 */
#include "halvex/browser/window/shell_sync_notices.h"

#include <optional>
#include <string>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/library/sync_switches.h"

namespace halvex {
namespace {

class ShellSyncNoticesTest : public testing::Test {
 protected:
  // The switch has to be set before a path is displayed; the expected "iCloud Drive › …" texts
  // depend on kDrive being taken for the drive.
  void SetUp() override {
    base::CommandLine::ForCurrentProcess()->AppendSwitchPath(
        switches::kHalvexICloudDriveForTesting, base::FilePath(kDrive));
  }
  // The command line belongs to the whole test process, so a switch left behind would reach the
  // tests that run afterwards.
  void TearDown() override {
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(
        switches::kHalvexICloudDriveForTesting);
  }

  // A state whose only news is the missing folder: the counts stay 0 and the mute stays off.
  static ShellSyncNoticeState Missing(const std::string& folder) {
    ShellSyncNoticeState state;
    state.folder = base::FilePath(folder);
    state.folder_missing = true;
    return state;
  }

  static constexpr char kDrive[] = "/Users/me/Drive";
  test::ScopedUiLocale ui_locale_{"en-US"};
};

// "/Users/me/DriveX/Halvex" begins with the same characters as the drive but lies outside it, so
// the match must be by path component and not by string prefix. A trailing slash on the drive
// itself changes nothing.
TEST_F(ShellSyncNoticesTest, FoldersInsideTheDriveShowRelativeToIt) {
  const struct {
    const char* folder;
    const char* shown;
  } cases[] = {
      {"/Users/me/Drive/Halvex", "iCloud Drive › Halvex"},
      {"/Users/me/Drive/Work/Halvex", "iCloud Drive › Work › Halvex"},
      {"/Users/me/Drive", "iCloud Drive"},
      {"/Users/me/Drive/", "iCloud Drive"},
      {"/Users/me/DriveX/Halvex", "/Users/me/DriveX/Halvex"},
      {"/Volumes/Disk/Sync", "/Volumes/Disk/Sync"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetICloudDriveDisplayPath(base::FilePath(c.folder)), c.shown)
        << c.folder;
  }
}

// The nested case would read "iCloud Drive › Work › Favorites › Halvex", 40 characters, so it
// shrinks to "Halvex". "/Sync" lies outside the drive and is short, so it keeps its slash.
TEST_F(ShellSyncNoticesTest, MissingFolderNamesItShortOrByItsLastPart) {
  const struct {
    const char* folder;
    const char16_t* name;
  } cases[] = {
      // "iCloud Drive › " and 13 more: 28 characters, shown whole.
      {"/Users/me/Drive/abcdefghijklm", u"iCloud Drive › abcdefghijklm"},
      // 29 characters: only the folder's own name.
      {"/Users/me/Drive/abcdefghijklmn", u"abcdefghijklmn"},
      {"/Users/me/Drive/Work/Favorites/Halvex", u"Halvex"},
      {"/Sync", u"/Sync"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::optional<ShellNotice> notice =
        BuildSyncFolderNotice(Missing(c.folder));
    // An assertion rather than an expectation, since the next check dereferences the optional.
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text,
              u"Can't sync: “" + std::u16string(c.name) +
                  u"” is missing. Your favorites are still here; changes wait "
                  u"on this Mac.");
  }
}

TEST_F(ShellSyncNoticesTest, MissingFolderNoticeInBothLanguages) {
  const ShellSyncNoticeState state = Missing("/Users/me/Drive/Halvex");
  std::optional<ShellNotice> notice = BuildSyncFolderNotice(state);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->id, "shell.error.sync-folder");
  EXPECT_EQ(notice->icon, 0);
  EXPECT_TRUE(notice->critical);
  EXPECT_FALSE(notice->closeable);
  // The size is asserted first because the checks below index into the buttons.
  ASSERT_EQ(notice->buttons.size(), 2u);
  EXPECT_EQ(notice->buttons[0].text, u"Choose Folder Again…");
  EXPECT_TRUE(notice->buttons[0].primary);
  EXPECT_EQ(notice->buttons[1].text, u"Not Now");
  EXPECT_FALSE(notice->buttons[1].primary);

  // The notice built above keeps its English text; only a new build picks up the new locale. The
  // drive's name inside the path is translated too.
  ui_locale_.Use("zh-CN");
  notice = BuildSyncFolderNotice(state);
  ASSERT_TRUE(notice);
  EXPECT_EQ(
      notice->text,
      u"收藏没能同步：找不到「iCloud 云盘 › Halvex」。之前的收藏仍然可用，"
      u"改动先存在这台Mac上。");
  EXPECT_EQ(notice->buttons[0].text, u"重新选择文件夹…");
  EXPECT_EQ(notice->buttons[1].text, u"以后再说");
}

// Rows are chosen where conditions compete: with no folder, neither the missing flag nor the
// pending files count; with a missing folder, pending files are ignored; the mute leaves the
// download notice alone.
TEST_F(ShellSyncNoticesTest, WhichNoticeTheStateGives) {
  const struct {
    const char* name;
    const char* folder;
    bool missing;
    int64_t pending;
    int64_t total;
    bool muted;
    bool folder_notice;
    bool download_notice;
  } cases[] = {
      {"no sync folder", "", true, 3, 9, false, false, false},
      {"missing", "/Sync", true, 0, 0, false, true, false},
      {"missing, files pending too", "/Sync", true, 3, 9, false, true, false},
      {"missing but muted", "/Sync", true, 0, 0, true, false, false},
      {"present, all downloaded", "/Sync", false, 0, 9, false, false, false},
      {"present, files pending", "/Sync", false, 3, 9, false, false, true},
      {"present, pending while muted", "/Sync", false, 3, 9, true, false, true},
      {"a negative count", "/Sync", false, -4, 9, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShellSyncNoticeState state;
    state.folder = base::FilePath(c.folder);
    state.folder_missing = c.missing;
    state.pending_files = c.pending;
    state.total_files = c.total;
    state.muted = c.muted;
    EXPECT_EQ(BuildSyncFolderNotice(state).has_value(), c.folder_notice);
    EXPECT_EQ(BuildCloudDownloadNotice(state).has_value(), c.download_notice);
  }
}

// Two different five-digit counts reveal both a grouping separator and a swap of the numbers,
// which stand in opposite order in the two languages.
TEST_F(ShellSyncNoticesTest, DownloadingNoticeCountsInBothLanguages) {
  ShellSyncNoticeState state;
  state.folder = base::FilePath("/Sync");
  state.pending_files = 12345;
  state.total_files = 67890;
  std::optional<ShellNotice> notice = BuildCloudDownloadNotice(state);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->id, "shell.error.cloud-download");
  EXPECT_FALSE(notice->critical);
  EXPECT_FALSE(notice->closeable);
  // Decimal without grouping.
  EXPECT_EQ(notice->text,
            u"Favorites are still downloading: 12345 of 67890 files to go. "
            u"They update by themselves when done.");
  ASSERT_EQ(notice->buttons.size(), 1u);
  EXPECT_EQ(notice->buttons[0].text, u"Show in Finder");
  EXPECT_FALSE(notice->buttons[0].primary);
  EXPECT_TRUE(notice->buttons[0].enabled);

  ui_locale_.Use("zh-CN");
  notice = BuildCloudDownloadNotice(state);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->text,
            u"收藏还在从云盘下载：67890 个文件里还有 12345 "
            u"个没下载完。下载完会自动更新，不用做什么。");
  EXPECT_EQ(notice->buttons[0].text, u"在访达中显示");
}

}  // namespace
}  // namespace halvex
