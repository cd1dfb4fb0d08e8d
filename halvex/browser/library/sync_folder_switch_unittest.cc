#include "halvex/browser/library/sync_folder_switch.h"

#include <string>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/file_failure_injector.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/sync_folder.h"

namespace halvex {
namespace {

constexpr char kOp[] =
    R"({"c":[1000.0,"dv_aaaaaaaa-aaa",1.0],"id":"sp_1","op":"space",)"
    R"("set":{"name":"A"}})"
    "\n";
constexpr char kFolderLibrary[] =
    R"({"schema_version":2,"active_space":"","spaces":[]})";
constexpr char kLocalText[] = "{\n   \"spaces\": [ ]\n}\n";

class SyncFolderSwitchTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    user_data_folder_ = temp_dir_.GetPath().Append("user").Append("Halvex");
    ASSERT_TRUE(base::CreateDirectory(user_data_folder_));
    library_path_ = user_data_folder_.Append("library.json");
    folder_ = temp_dir_.GetPath().Append("Cloud");
  }

  void Write(const base::FilePath& path, const std::string& text) {
    ASSERT_TRUE(base::CreateDirectory(path.DirName()));
    ASSERT_TRUE(base::WriteFile(path, text));
  }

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

  SyncFolderCheck Check(int32_t mode) {
    return CheckSyncFolderChoice(library_path_, folder_, mode, kLocalText);
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_folder_;
  base::FilePath library_path_;
  base::FilePath folder_;
};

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
    int32_t mode;
    int32_t code;
  } cases[] = {
      {kMissing, kSyncFolderModePicked, kSyncFolderUnusable},
      {kMissing, kSyncFolderModeUseAsFound, kSyncFolderUnusable},
      {kMissing, kSyncFolderModeCreate, kSyncFolderDone},
      {kMissing, kSyncFolderModeDefault, kSyncFolderDone},
      {kMissingParent, kSyncFolderModeCreate, kSyncFolderUnusable},
      {kEmpty, kSyncFolderModePicked, kSyncFolderDone},
      {kHiddenOnly, kSyncFolderModePicked, kSyncFolderDone},
      {kDocument, kSyncFolderModePicked, kSyncFolderNotEmpty},
      {kDocument, kSyncFolderModeDefault, kSyncFolderNotEmpty},
      {kDocument, kSyncFolderModeUseAsFound, kSyncFolderDone},
      {kDocumentAndHalvexSubfolder, kSyncFolderModePicked,
       kSyncFolderSubfolderIsSyncFolder},
      {kOps, kSyncFolderModePicked, kSyncFolderHasLibrary},
      {kOps, kSyncFolderModeCreate, kSyncFolderHasLibrary},
      {kOps, kSyncFolderModeKeepLocal, kSyncFolderDone},
      {kOps, kSyncFolderModeTakeFolder, kSyncFolderDone},
      {kLibraryOnly, kSyncFolderModeUseAsFound, kSyncFolderHasLibrary},
      {kLibraryNotJson, kSyncFolderModeUseAsFound, kSyncFolderHasLibrary},
      {kLibraryNotJson, kSyncFolderModeTakeFolder, kSyncFolderNoLibrary},
      {kLibraryWithoutSpaces, kSyncFolderModeTakeFolder, kSyncFolderNoLibrary},
      {kEmpty, kSyncFolderModeTakeFolder, kSyncFolderDone},
      {kLibraryPlaceholder, kSyncFolderModeKeepLocal, kSyncFolderUnusable},
      {kLibraryPlaceholder, kSyncFolderModeTakeFolder, kSyncFolderUnusable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "setup " << c.setup << " mode " << c.mode);
    ASSERT_TRUE(
        base::DeletePathRecursively(temp_dir_.GetPath().Append("Cloud")));
    ASSERT_TRUE(base::DeleteFile(user_data_folder_.Append("location.json")));
    folder_ = temp_dir_.GetPath().Append("Cloud");
    switch (c.setup) {
      case kMissing:
        break;
      case kMissingParent:
        folder_ = folder_.Append("inner");
        break;
      case kEmpty:
        ASSERT_TRUE(base::CreateDirectory(folder_));
        break;
      case kHiddenOnly:
        Write(folder_.Append(".DS_Store"), "x");
        ASSERT_TRUE(base::CreateDirectory(folder_.Append(".hidden")));
        break;
      case kDocument:
        Write(folder_.Append("letter.txt"), "x");
        break;
      case kDocumentAndHalvexSubfolder:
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
        Write(folder_.Append("library.json"), "not json");
        break;
      case kLibraryWithoutSpaces:
        Write(folder_.Append("library.json"), R"({"schema_version":2})");
        break;
      case kLibraryPlaceholder:
        Write(folder_.Append(".library.json.icloud"), "x");
        break;
    }
    SyncFolderCheck check = Check(c.mode);
    EXPECT_EQ(check.code, c.code);
    EXPECT_EQ(check.folder, folder_);
    EXPECT_EQ(check.take_folder_library, c.mode == kSyncFolderModeTakeFolder);
    EXPECT_EQ(base::PathExists(user_data_folder_.Append("location.json")),
              c.code == kSyncFolderDone);
    // Nothing is written into a folder that was turned down before it was
    // read; a read writes the marker.
    const bool read = c.code == kSyncFolderDone ||
                      c.code == kSyncFolderHasLibrary ||
                      c.code == kSyncFolderNoLibrary;
    EXPECT_EQ(base::PathExists(folder_.Append("halvex.json")), read);
    if (c.code == kSyncFolderDone) {
      EXPECT_EQ(check.device_id.size(), 15u);
      EXPECT_EQ(check.ops.size(), c.setup == kOps ? 1u : 0u);
    }
  }
}

TEST_F(SyncFolderSwitchTest, LocationRecordsTheFolder) {
  ASSERT_TRUE(base::CreateDirectory(folder_));
  SyncFolderCheck check = Check(kSyncFolderModePicked);
  ASSERT_EQ(check.code, kSyncFolderDone);
  std::string location;
  ASSERT_TRUE(base::ReadFileToString(user_data_folder_.Append("location.json"),
                                     &location));
  EXPECT_EQ(location, "{\"folder\":\"" + folder_.value() +
                          "\",\"layout\":2,\"pending_upload\":false}");
  // The same device id next time.
  EXPECT_EQ(Check(kSyncFolderModePicked).device_id, check.device_id);
}

TEST_F(SyncFolderSwitchTest,
       KeepingTheLocalLibraryCopiesTheFolderLibraryAside) {
  Write(folder_.Append("library.json"), kFolderLibrary);
  SyncFolderCheck check = Check(kSyncFolderModeKeepLocal);
  ASSERT_EQ(check.code, kSyncFolderDone);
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
  Write(OpLogPath(folder_, "dv_aaaaaaaa-aaa"), kOp);
  SyncFolderCheck check = Check(kSyncFolderModeTakeFolder);
  ASSERT_EQ(check.code, kSyncFolderDone);
  const std::vector<std::string> backups =
      Matching(user_data_folder_, "library.before-switch-*.json");
  ASSERT_EQ(backups.size(), 1u);
  std::string backup;
  ASSERT_TRUE(
      base::ReadFileToString(user_data_folder_.Append(backups[0]), &backup));
  EXPECT_EQ(backup, kLocalText);
  EXPECT_TRUE(Matching(folder_, "library.replaced-*").empty());
}

TEST_F(SyncFolderSwitchTest, NoBackupForAnEmptyFolder) {
  ASSERT_TRUE(base::CreateDirectory(folder_));
  EXPECT_EQ(Check(kSyncFolderModeTakeFolder).code, kSyncFolderDone);
  EXPECT_TRUE(Matching(user_data_folder_, "library.before-switch-*").empty());
  EXPECT_EQ(Check(kSyncFolderModeKeepLocal).code, kSyncFolderDone);
  EXPECT_TRUE(Matching(folder_, "library.replaced-*").empty());
}

TEST_F(SyncFolderSwitchTest, FailedLocationWriteAnswersNothingDone) {
  ASSERT_TRUE(base::CreateDirectory(folder_));
  base::test::ScopedFileFailureInjector injector;
  injector.FailOperationsMatching(base::FileOperation::kRename,
                                  "location.json");
  SyncFolderCheck check = Check(kSyncFolderModePicked);
  EXPECT_EQ(check.code, kSyncFolderNothingDone);
  // By then the marker and the device id were written.
  EXPECT_TRUE(base::PathExists(folder_.Append("halvex.json")));
  EXPECT_TRUE(base::PathExists(user_data_folder_.Append("device.json")));
}

TEST_F(SyncFolderSwitchTest, BackupNamesCarryTheWordAndTheTime) {
  const std::string name = MakeBackupName("replaced");
  EXPECT_TRUE(name.starts_with("library.replaced-")) << name;
  EXPECT_TRUE(name.ends_with(".json")) << name;
  const std::string ms = name.substr(17, name.size() - 17 - 5);
  EXPECT_FALSE(ms.empty());
  EXPECT_EQ(ms.find_first_not_of("0123456789"), std::string::npos) << name;
}

}  // namespace
}  // namespace halvex
