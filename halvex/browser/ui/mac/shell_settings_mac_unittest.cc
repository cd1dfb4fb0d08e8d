/*
 * Checks how folders are displayed, which sync folder is proposed, what moving to the Trash does
 * and how shortcuts are split and checked. The file tests work on real files below a temporary
 * folder that stands in for the user's home, so paths such as ".Trash" resolve inside it. The
 * interface language is set explicitly because several texts depend on it. The shortcut and
 * capability tests need no files and use no fixture.
 */
#include "halvex/browser/ui/mac/shell_settings_mac.h"

#include <string>
#include <vector>

#include "base/base_paths.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/scoped_command_line.h"
#include "base/test/scoped_path_override.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/sync_switches.h"
#include "ui/base/accelerators/accelerator.h"

namespace halvex {
namespace {

// A temporary home folder with the usual iCloud Drive folder in it.
class ShellSettingsMacTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    home_ = temp_.GetPath().Append("home");
    ASSERT_TRUE(base::CreateDirectory(home_));
    // From here on a lookup of the home folder gives home_. It was created just above, so the
    // override needn't create it.
    home_override_.emplace(base::DIR_HOME, home_, /*is_absolute=*/true,
                           /*create=*/false);
    // Only the path is built. Tests that need the drive folder create it themselves, and others
    // rely on its absence.
    drive_ = home_.Append("Library")
                 .Append("Mobile Documents")
                 .Append("com~apple~CloudDocs");
  }

  // Writes a file and returns its text, so a test can later compare what ended up in the Trash
  // with what was written.
  static std::string Write(const base::FilePath& path,
                           const std::string& text) {
    EXPECT_TRUE(base::WriteFile(path, text));
    return text;
  }
  // A failed read fails the test and names the path, then the test goes on with the text as it is.
  static std::string Read(const base::FilePath& path) {
    std::string text;
    EXPECT_TRUE(base::ReadFileToString(path, &text)) << path.value();
    return text;
  }

  // Declared first and so destroyed last: the folder is deleted after the home override has been
  // lifted.
  base::ScopedTempDir temp_;
  base::FilePath home_;
  base::FilePath drive_;
  std::optional<base::ScopedPathOverride> home_override_;
  base::test::ScopedCommandLine command_line_;
  test::ScopedUiLocale ui_locale_{"en-US"};
};

TEST_F(ShellSettingsMacTest, DisplayPathInBothLanguages) {
  const std::string drive = drive_.value();
  const std::string home = home_.value();
  // Drive and home prefixes are shortened only at a component boundary, and a trailing separator
  // is dropped. Components below the drive are joined with " › ", while home paths keep their
  // slashes.
  const struct {
    std::string path;
    std::string english;
    std::string chinese;
  } cases[] = {
      {drive, "iCloud Drive", "iCloud 云盘"},
      {drive + "/", "iCloud Drive", "iCloud 云盘"},
      {drive + "/Halvex/notes", "iCloud Drive › Halvex › notes",
       "iCloud 云盘 › Halvex › notes"},
      {drive + "/Halvex/", "iCloud Drive › Halvex", "iCloud 云盘 › Halvex"},
      // A sibling whose name only starts like the drive's is a home path.
      {drive + "2/x", "~/Library/Mobile Documents/com~apple~CloudDocs2/x",
       "~/Library/Mobile Documents/com~apple~CloudDocs2/x"},
      {home, "~", "~"},
      {home + "/", "~", "~"},
      {home + "/Documents/Library", "~/Documents/Library",
       "~/Documents/Library"},
      {home + "2/Documents", home + "2/Documents", home + "2/Documents"},
      {"/Volumes/Disk/Sync", "/Volumes/Disk/Sync", "/Volumes/Disk/Sync"},
      // ".." may lead anywhere: the path is shown as given.
      {drive + "/../../../../../etc", drive + "/../../../../../etc",
       drive + "/../../../../../etc"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Each path is displayed in both languages in turn; only the drive's name differs between
    // them.
    ui_locale_.Use("en-US");
    EXPECT_EQ(GetICloudDriveDisplayPath(base::FilePath(c.path)), c.english);
    ui_locale_.Use("zh-CN");
    EXPECT_EQ(GetICloudDriveDisplayPath(base::FilePath(c.path)), c.chinese);
  }
}

TEST_F(ShellSettingsMacTest, TheSwitchNamesTheDriveEvenOutsideHome) {
  const base::FilePath outside = temp_.GetPath().Append("cloud");
  // The switch moves the drive to a folder beside home_, so display and proposal can't be relying
  // on the home folder's path.
  command_line_.GetProcessCommandLine()->AppendSwitchPath(
      switches::kHalvexICloudDriveForTesting, outside);
  EXPECT_EQ(GetICloudDriveDisplayPath(outside.Append("Halvex")),
            "iCloud Drive › Halvex");
  // The home's own drive folder is now just a folder in home.
  EXPECT_EQ(GetICloudDriveDisplayPath(drive_),
            "~/Library/Mobile Documents/com~apple~CloudDocs");

  // Naming the drive isn't enough: nothing is proposed until the folder exists.
  EXPECT_EQ(GetDefaultSyncFolder(), base::FilePath());
  ASSERT_TRUE(base::CreateDirectory(outside));
  EXPECT_EQ(GetDefaultSyncFolder(), outside.Append("Halvex"));
}

TEST_F(ShellSettingsMacTest, DefaultSyncFolderNeedsTheDriveDirectory) {
  // No drive at all.
  EXPECT_EQ(GetDefaultSyncFolder(), base::FilePath());
  // A file where the drive would be is no drive.
  ASSERT_TRUE(base::CreateDirectory(drive_.DirName()));
  Write(drive_, "not a folder");
  EXPECT_EQ(GetDefaultSyncFolder(), base::FilePath());
  ASSERT_TRUE(base::DeleteFile(drive_));
  ASSERT_TRUE(base::CreateDirectory(drive_));
  EXPECT_EQ(GetDefaultSyncFolder(), drive_.Append("Halvex"));
  // Only proposed, never made.
  EXPECT_FALSE(base::PathExists(drive_.Append("Halvex")));
}

// Moves files with clashing names one after another and reads everything back, so both the chosen
// name and the surviving contents are checked.
TEST_F(ShellSettingsMacTest, TrashTakesNumberedNamesAndNeverReplaces) {
  const base::FilePath trash = home_.Append(".Trash");
  const base::FilePath downloads = home_.Append("Downloads");
  ASSERT_TRUE(base::CreateDirectory(downloads));
  const base::FilePath report = downloads.Append("report.pdf");

  // The Trash folder is made on first use.
  const std::string first = Write(report, "first");
  ASSERT_TRUE(MoveFileToTrash(report));
  EXPECT_FALSE(base::PathExists(report));
  EXPECT_EQ(Read(trash.Append("report.pdf")), first);

  // The same name again, twice: numbered before the extension.
  const std::string second = Write(report, "second");
  // The name is taken, so numbering starts at 2: "report.pdf" becomes "report 2.pdf", and the
  // third file "report 3.pdf".
  ASSERT_TRUE(MoveFileToTrash(report));
  const std::string third = Write(report, "third");
  ASSERT_TRUE(MoveFileToTrash(report));
  EXPECT_EQ(Read(trash.Append("report.pdf")), first);
  EXPECT_EQ(Read(trash.Append("report 2.pdf")), second);
  EXPECT_EQ(Read(trash.Append("report 3.pdf")), third);

  // A name without an extension, a dot file and a folder with a trailing
  // separator.
  const std::string plain = Write(downloads.Append("notes"), "n");
  // Puts a file straight into the Trash so that the name is already taken.
  Write(trash.Append("notes"), "taken");
  ASSERT_TRUE(MoveFileToTrash(downloads.Append("notes")));
  EXPECT_EQ(Read(trash.Append("notes 2")), plain);
  EXPECT_EQ(Read(trash.Append("notes")), "taken");
  Write(downloads.Append(".profile"), "p");
  Write(trash.Append(".profile"), "taken");
  ASSERT_TRUE(MoveFileToTrash(downloads.Append(".profile")));
  // The leading dot doesn't begin an extension, so the number goes at the end of the whole name.
  EXPECT_EQ(Read(trash.Append(".profile 2")), "p");
  const base::FilePath folder = downloads.Append("Old");
  ASSERT_TRUE(base::CreateDirectory(folder));
  Write(folder.Append("a.txt"), "a");
  // The separator must not leave the folder without a name: it arrives as "Old" with its contents.
  ASSERT_TRUE(MoveFileToTrash(base::FilePath(folder.value() + "/")));
  EXPECT_EQ(Read(trash.Append("Old").Append("a.txt")), "a");
}

TEST_F(ShellSettingsMacTest, TrashRefusesWhatItCannotMove) {
  const base::FilePath trash = home_.Append(".Trash");
  ASSERT_TRUE(base::CreateDirectory(trash));
  const std::string kept = Write(trash.Append("kept.txt"), "kept");
  const base::FilePath file = home_.Append("file.txt");
  Write(file, "x");
  // In order: a missing file, a relative path, an empty path, the Trash itself, something already
  // in it, the home folder that contains it, and a path with "..".
  for (const std::string& path :
       {home_.Append("missing.txt").value(), std::string("file.txt"),
        std::string(), trash.value(), trash.Append("kept.txt").value(),
        home_.value(), home_.Append("Downloads/../file.txt").value()}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(MoveFileToTrash(base::FilePath(path)));
  }
  // Refusal must also leave things where they were: the file in the Trash and the one named by the
  // relative path are unchanged.
  EXPECT_EQ(Read(trash.Append("kept.txt")), kept);
  EXPECT_EQ(Read(file), "x");
}

// The first case gives Command before Shift but expects "⇧" first: the order comes from the
// shortcut's text, not from the flags. The last two have no key and give nothing, even with
// Command held.
TEST(ShellShortcutTextTest, SplitsModifierGlyphsFromTheKey) {
  const struct {
    ui::Accelerator accelerator;
    std::vector<std::string> keys;
  } cases[] = {
      {ui::Accelerator(ui::VKEY_T, ui::EF_COMMAND_DOWN | ui::EF_SHIFT_DOWN),
       {"⇧", "⌘", "T"}},
      {ui::Accelerator(ui::VKEY_F5, ui::EF_NONE), {"F5"}},
      {ui::Accelerator(ui::VKEY_K, ui::EF_CONTROL_DOWN | ui::EF_ALT_DOWN |
                                       ui::EF_SHIFT_DOWN | ui::EF_COMMAND_DOWN),
       {"⌃", "⌥", "⇧", "⌘", "K"}},
      {ui::Accelerator(), {}},
      {ui::Accelerator(ui::VKEY_UNKNOWN, ui::EF_COMMAND_DOWN), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(base::UTF16ToUTF8(c.accelerator.GetShortcutText(true)));
    EXPECT_EQ(SplitShortcutText(c.accelerator), c.keys);
  }
}

TEST(ShellShortcutTextTest, ModifierCheckInBothLanguages) {
  test::ScopedUiLocale ui_locale("en-US");
  // The first five flags are the arguments in call order, `ok` the expected result and `names`
  // what should be appended.
  const struct {
    bool command, control, alt, shift, required;
    bool ok;
    std::vector<std::string> names;
  } cases[] = {
      {true, false, false, true, true, true, {"Command", "Shift"}},
      {true, true, true, true, true, true, {"Command", "Ctrl", "Alt", "Shift"}},
      {false, false, true, false, true, true, {"Alt"}},
      // Shift alone is never enough; a media key needs no modifier.
      {false, false, false, true, true, false, {}},
      {false, false, false, false, true, false, {}},
      {false, false, false, true, false, true, {"Shift"}},
      {false, false, false, false, false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.command << c.control << c.alt << c.shift << c.required);
    // Both outputs start with something in them: names must be added after "kept", never replace
    // it, and the error must change only on refusal.
    std::vector<std::string> names = {"kept"};
    std::string error = "untouched";
    EXPECT_EQ(CheckShortcutModifiers(c.command, c.control, c.alt, c.shift,
                                     c.required, &names, &error),
              c.ok);
    std::vector<std::string> expected = {"kept"};
    expected.insert(expected.end(), c.names.begin(), c.names.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(error, c.ok ? "untouched" : "Include ⌘, ⌥ or ⌃");
  }
  ui_locale.Use("zh-CN");
  std::string error;
  // Null is accepted for the names when only the error is wanted.
  EXPECT_FALSE(
      CheckShortcutModifiers(false, false, false, true, true, nullptr, &error));
  EXPECT_EQ(error, "要包含 ⌘、⌥ 或 ⌃");
}

// These answers are constants on the Mac, so no setup is needed.
TEST(ShellSettingsCapabilitiesTest, TheMacOffersThemAll) {
  EXPECT_TRUE(CanSetAsDefaultBrowser());
  EXPECT_TRUE(IsWindowFrameAvailable());
  EXPECT_TRUE(CanChangeAppIcon());
}

}  // namespace
}  // namespace halvex
