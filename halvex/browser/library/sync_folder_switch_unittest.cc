/*
 * Runs CheckSyncFolderChoice on real folders in a temporary directory and checks the returned code
 * and the files left behind. The fixture creates this Mac's data folder but not the sync folder,
 * so a test first lays out the state it needs, then calls Check and looks at the disk. A table
 * covers pairs of folder state and mode; the other tests look closer at location.json, the backups
 * and their names, and a failed write.
 */
#include "halvex/browser/library/sync_folder_switch.h"

#include <string>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/file_failure_injector.h"
#include "base/types/cxx23_to_underlying.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/sync_folder.h"

namespace halvex {
namespace {

// One log line with its closing newline. The id inside "c" is the one the tests hand to OpLogPath
// for the log's name.
constexpr char kOp[] =
    R"({"c":[1000.0,"dv_aaaaaaaa-aaa",1.0],"id":"sp_1","op":"space",)"
    R"("set":{"name":"A"}})"
    "\n";
// Counts as a library although it has no spaces: the check asks only that "spaces" be a list.
constexpr char kFolderLibrary[] =
    R"({"schema_version":2,"active_space":"","spaces":[]})";
// Compared with the backup character for character, whitespace included, which shows that the text
// passed in is what gets written.
constexpr char kLocalText[] = "{\n   \"spaces\": [ ]\n}\n";

class SyncFolderSwitchTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    user_data_folder_ = temp_dir_.GetPath().Append("user").Append("Halvex");
    ASSERT_TRUE(base::CreateDirectory(user_data_folder_));
    // Only the path is set. Unless a test writes this file, a backup of the local library can come
    // only from the text argument.
    library_path_ = user_data_folder_.Append("library.json");
    folder_ = temp_dir_.GetPath().Append("Cloud");
  }

  // Creates the parent folders too, so one call can lay out a nested path such as
  // Cloud/Halvex/halvex.json.
  void Write(const base::FilePath& path, const std::string& text) {
    ASSERT_TRUE(base::CreateDirectory(path.DirName()));
    ASSERT_TRUE(base::WriteFile(path, text));
  }

  // Lists files by pattern because a backup's name holds the time it was made, which a test cannot
  // know beforehand.
  std::vector<std::string> Matching(const base::FilePath& dir,
                                    const std::string& pattern) const {
    std::vector<std::string> names;
    base::FileEnumerator files(dir, false, base::FileEnumerator::FILES,
                               pattern);
    for (base::FilePath path = files.Next(); !path.empty();
         path = files.Next()) {
      names.push_back(path.BaseName().value());
    }
    return names;
  }

  // Reads the one backup of this Mac's library that a switch left.
  void ReadOnlyLocalBackup(std::string* backup) const {
    const std::vector<std::string> backups =
        Matching(user_data_folder_, "library.before-switch-*.json");
    // A failed ASSERT returns from this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop as well. ASSERT also needs a void function, hence the out parameter.
    ASSERT_EQ(backups.size(), 1u);
    ASSERT_TRUE(
        base::ReadFileToString(user_data_folder_.Append(backups[0]), backup));
  }

  // Passes a text that is not empty, so the fallback to the saved library.json is never taken
  // through this helper.
  SyncFolderCheck Check(SyncFolderMode mode) {
    return CheckSyncFolderChoice(library_path_, folder_, mode, kLocalText);
  }

  // Owns everything the tests create: its destructor deletes the directory with all that is in it.
  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_folder_;
  base::FilePath library_path_;
  base::FilePath folder_;
};

// A state is paired with several modes to show which tests a mode turns on. A lone document, for
// example, gives kNotEmpty for kPicked and kDefault but kDone for kUseAsFound, which skips the
// test for foreign content.
TEST_F(SyncFolderSwitchTest, ResultCodesByFolderAndMode) {
  enum Setup {
    kMissing,
    kMissingParent,
    kEmpty,
    kHiddenOnly,
    kDocument,
    kDocumentAndHalvexSubfolder,
    kOps,
    kLibraryOnly,
    kLibraryNotJson,
    kLibraryWithoutSpaces,
    kLibraryPlaceholder,
  };
  struct Case {
    Setup setup;
    SyncFolderMode mode;
    SyncFolderResult code;
  } cases[] = {
      {kMissing, SyncFolderMode::kPicked, SyncFolderResult::kUnusable},
      {kMissing, SyncFolderMode::kUseAsFound, SyncFolderResult::kUnusable},
      {kMissing, SyncFolderMode::kCreate, SyncFolderResult::kDone},
      {kMissing, SyncFolderMode::kDefault, SyncFolderResult::kDone},
      {kMissingParent, SyncFolderMode::kCreate, SyncFolderResult::kUnusable},
      {kEmpty, SyncFolderMode::kPicked, SyncFolderResult::kDone},
      {kHiddenOnly, SyncFolderMode::kPicked, SyncFolderResult::kDone},
      {kDocument, SyncFolderMode::kPicked, SyncFolderResult::kNotEmpty},
      {kDocument, SyncFolderMode::kDefault, SyncFolderResult::kNotEmpty},
      {kDocument, SyncFolderMode::kUseAsFound, SyncFolderResult::kDone},
      {kDocumentAndHalvexSubfolder, SyncFolderMode::kPicked,
       SyncFolderResult::kSubfolderIsSyncFolder},
      {kOps, SyncFolderMode::kPicked, SyncFolderResult::kHasLibrary},
      {kOps, SyncFolderMode::kCreate, SyncFolderResult::kHasLibrary},
      {kOps, SyncFolderMode::kKeepLocal, SyncFolderResult::kDone},
      {kOps, SyncFolderMode::kTakeFolder, SyncFolderResult::kDone},
      {kLibraryOnly, SyncFolderMode::kUseAsFound,
       SyncFolderResult::kHasLibrary},
      {kLibraryNotJson, SyncFolderMode::kUseAsFound,
       SyncFolderResult::kHasLibrary},
      {kLibraryNotJson, SyncFolderMode::kTakeFolder,
       SyncFolderResult::kNoLibrary},
      {kLibraryWithoutSpaces, SyncFolderMode::kTakeFolder,
       SyncFolderResult::kNoLibrary},
      {kEmpty, SyncFolderMode::kTakeFolder, SyncFolderResult::kDone},
      {kLibraryPlaceholder, SyncFolderMode::kKeepLocal,
       SyncFolderResult::kUnusable},
      {kLibraryPlaceholder, SyncFolderMode::kTakeFolder,
       SyncFolderResult::kUnusable},
  };
  for (const Case& c : cases) {
    // Both values print as numbers, counted from 0: "setup 6 mode 4" is kOps with kKeepLocal.
    SCOPED_TRACE(testing::Message() << "setup " << c.setup << " mode "
                                    << base::to_underlying(c.mode));
    // The rows share one temporary directory, so what the previous row left must go first or it
    // would decide this row's result. Both deletions also succeed when there is nothing to delete.
    ASSERT_TRUE(
        base::DeletePathRecursively(temp_dir_.GetPath().Append("Cloud")));
    ASSERT_TRUE(base::DeleteFile(user_data_folder_.Append("location.json")));
    // Set again for each row because kMissingParent changes it; the deletion above names Cloud
    // directly for the same reason.
    folder_ = temp_dir_.GetPath().Append("Cloud");
    switch (c.setup) {
      case kMissing:
        break;
      case kMissingParent:
        // Cloud has just been deleted, so Cloud/inner has no parent and even kCreate must refuse
        // it.
        folder_ = folder_.Append("inner");
        break;
      case kEmpty:
        ASSERT_TRUE(base::CreateDirectory(folder_));
        break;
      case kHiddenOnly:
        // A hidden file and a hidden folder, since the search for visible entries looks at both
        // kinds.
        Write(folder_.Append(".DS_Store"), "x");
        ASSERT_TRUE(base::CreateDirectory(folder_.Append(".hidden")));
        break;
      case kDocument:
        Write(folder_.Append("letter.txt"), "x");
        break;
      case kDocumentAndHalvexSubfolder:
        // The document alone would give kNotEmpty; the expected kSubfolderIsSyncFolder shows that
        // the subfolder is tested first.
        Write(folder_.Append("letter.txt"), "x");
        Write(folder_.Append("Halvex").Append("halvex.json"), "{}");
        break;
      case kOps:
        Write(OpLogPath(folder_, "dv_aaaaaaaa-aaa"), kOp);
        break;
      case kLibraryOnly:
        Write(folder_.Append("library.json"), kFolderLibrary);
        break;
      case kLibraryNotJson:
        // The file exists but yields no library: enough for kHasLibrary in kUseAsFound, yet
        // nothing to take in kTakeFolder.
        Write(folder_.Append("library.json"), "not json");
        break;
      case kLibraryWithoutSpaces:
        // Parses as an object but lacks the list "spaces", so it must end like the text that does
        // not parse.
        Write(folder_.Append("library.json"), R"({"schema_version":2})");
        break;
      case kLibraryPlaceholder:
        // Stands in the folder without a library.json beside it, and must stop even the two modes
        // in which the user has already chosen a side.
        Write(folder_.Append(".library.json.icloud"), "x");
        break;
    }
    SyncFolderCheck check = Check(c.mode);
    EXPECT_EQ(check.code, c.code);
    EXPECT_EQ(check.folder, folder_);
    EXPECT_EQ(check.take_folder_library, c.mode == SyncFolderMode::kTakeFolder);
    EXPECT_EQ(base::PathExists(user_data_folder_.Append("location.json")),
              c.code == SyncFolderResult::kDone);
    // Nothing is written into a folder that was turned down before it was
    // read; a read writes the marker.
    const bool read = c.code == SyncFolderResult::kDone ||
                      c.code == SyncFolderResult::kHasLibrary ||
                      c.code == SyncFolderResult::kNoLibrary;
    EXPECT_EQ(base::PathExists(folder_.Append("halvex.json")), read);
    if (c.code == SyncFolderResult::kDone) {
      // The length of an id shaped like dv_aaaaaaaa-aaa.
      EXPECT_EQ(check.device_id.size(), 15u);
      EXPECT_EQ(check.ops.size(), c.setup == kOps ? 1u : 0u);
    }
  }
}

TEST_F(SyncFolderSwitchTest, LocationRecordsTheFolder) {
  ASSERT_TRUE(base::CreateDirectory(folder_));
  // This switch leaves halvex.json, a visible entry, in the folder. The second pick below passes
  // only because the folder now counts as a sync folder; a kNotEmpty answer would return before
  // the device id is read.
  SyncFolderCheck check = Check(SyncFolderMode::kPicked);
  ASSERT_EQ(check.code, SyncFolderResult::kDone);
  std::string location;
  ASSERT_TRUE(base::ReadFileToString(user_data_folder_.Append("location.json"),
                                     &location));
  // The whole text is compared, so the order of the keys and the absence of spaces are fixed too.
  EXPECT_EQ(location, "{\"folder\":\"" + folder_.value() +
                          "\",\"layout\":2,\"pending_upload\":false}");
  // The same device id next time.
  EXPECT_EQ(Check(SyncFolderMode::kPicked).device_id, check.device_id);
}

TEST_F(SyncFolderSwitchTest,
       KeepingTheLocalLibraryCopiesTheFolderLibraryAside) {
  // No log is written, because the folder's library.json is copied aside only when there are no
  // operations.
  Write(folder_.Append("library.json"), kFolderLibrary);
  SyncFolderCheck check = Check(SyncFolderMode::kKeepLocal);
  ASSERT_EQ(check.code, SyncFolderResult::kDone);
  // The folder's library is handed back even though this Mac's wins.
  ASSERT_TRUE(check.library);
  const std::vector<std::string> copies =
      Matching(folder_, "library.replaced-*.json");
  ASSERT_EQ(copies.size(), 1u);
  std::string copy;
  ASSERT_TRUE(base::ReadFileToString(folder_.Append(copies[0]), &copy));
  EXPECT_EQ(copy, kFolderLibrary);
  EXPECT_TRUE(Matching(user_data_folder_, "library.before-switch-*").empty());
}

TEST_F(SyncFolderSwitchTest, TakingTheFolderLibraryBacksUpTheLocalOne) {
  // Operations without any library.json are enough to make the folder hold a library, and so to
  // call for the backup.
  Write(OpLogPath(folder_, "dv_aaaaaaaa-aaa"), kOp);
  SyncFolderCheck check = Check(SyncFolderMode::kTakeFolder);
  ASSERT_EQ(check.code, SyncFolderResult::kDone);
  std::string backup;
  ASSERT_NO_FATAL_FAILURE(ReadOnlyLocalBackup(&backup));
  EXPECT_EQ(backup, kLocalText);
  EXPECT_TRUE(Matching(folder_, "library.replaced-*").empty());
}

// A library too deep to be written comes as an empty text: the backup is
// then the last saved library.json, never an empty file.
TEST_F(SyncFolderSwitchTest, AnUnwritableLibraryIsBackedUpFromItsSavedFile) {
  // Differs from kLocalText, so the comparison at the end tells which source the backup came from.
  const std::string saved = "{\n   \"spaces\": [ { \"id\": \"s\" } ]\n}\n";
  Write(library_path_, saved);
  Write(OpLogPath(folder_, "dv_aaaaaaaa-aaa"), kOp);
  SyncFolderCheck check = CheckSyncFolderChoice(
      library_path_, folder_, SyncFolderMode::kTakeFolder, std::string());
  ASSERT_EQ(check.code, SyncFolderResult::kDone);
  std::string backup;
  ASSERT_NO_FATAL_FAILURE(ReadOnlyLocalBackup(&backup));
  EXPECT_EQ(backup, saved);
}

TEST_F(SyncFolderSwitchTest, NoBackupForAnEmptyFolder) {
  ASSERT_TRUE(base::CreateDirectory(folder_));
  EXPECT_EQ(Check(SyncFolderMode::kTakeFolder).code, SyncFolderResult::kDone);
  EXPECT_TRUE(Matching(user_data_folder_, "library.before-switch-*").empty());
  // Runs on the folder as the first switch left it: it has the marker by now, but still neither
  // operations nor a library.json, so there is nothing to copy aside.
  EXPECT_EQ(Check(SyncFolderMode::kKeepLocal).code, SyncFolderResult::kDone);
  EXPECT_TRUE(Matching(folder_, "library.replaced-*").empty());
}

TEST_F(SyncFolderSwitchTest, FailedLocationWriteAnswersNothingDone) {
  ASSERT_TRUE(base::CreateDirectory(folder_));
  base::test::ScopedFileFailureInjector injector;
  // Only the rename that puts location.json in place fails; other files are written as usual,
  // which the last two expectations rely on.
  injector.FailOperationsMatching(base::FileOperation::kRename,
                                  "location.json");
  SyncFolderCheck check = Check(SyncFolderMode::kPicked);
  EXPECT_EQ(check.code, SyncFolderResult::kNothingDone);
  // By then the marker and the device id were written.
  EXPECT_TRUE(base::PathExists(folder_.Append("halvex.json")));
  EXPECT_TRUE(base::PathExists(user_data_folder_.Append("device.json")));
}

TEST_F(SyncFolderSwitchTest, BackupNamesCarryTheWordAndTheTime) {
  const std::string name = MakeBackupName("replaced");
  EXPECT_TRUE(name.starts_with("library.replaced-")) << name;
  EXPECT_TRUE(name.ends_with(".json")) << name;
  // 17 is the length of "library.replaced-" and 5 that of ".json", so
  // library.replaced-1700000000000.json leaves 1700000000000. The test for an empty rest is needed
  // because find_first_not_of gives npos for an empty string as well.
  const std::string ms = name.substr(17, name.size() - 17 - 5);
  EXPECT_FALSE(ms.empty());
  EXPECT_EQ(ms.find_first_not_of("0123456789"), std::string::npos) << name;
}

}  // namespace
}  // namespace halvex
