/*
 * Decides whether a chosen folder can become the sync folder and, when it can, records it. One
 * pass runs from tests on the folder's existence and contents, through reading its logs and
 * library.json, to the backups, the device id, the marker and location.json. A refusal returns at
 * once, so the later steps see only folders that passed the earlier ones. What was read by then
 * stays in the returned check, and the code becomes kDone only after location.json is written.
 */
#include "halvex/browser/library/sync_folder_switch.h"

#include <utility>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/time/time.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/library/sync_folder_files.h"

namespace halvex {

namespace {

// True when `folder` holds an entry whose name does not begin with ".".
bool HasVisibleEntry(const base::FilePath& folder) {
  // Files and folders both count, in `folder` itself only; one that holds nothing but, say,
  // .DS_Store passes as empty.
  base::FileEnumerator entries(
      folder, /*recursive=*/false,
      base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES);
  for (base::FilePath path = entries.Next(); !path.empty();
       path = entries.Next()) {
    if (!entries.GetInfo().GetName().value().starts_with('.')) {
      return true;
    }
  }
  return false;
}

}  // namespace

SyncFolderCheck::SyncFolderCheck() = default;
SyncFolderCheck::SyncFolderCheck(SyncFolderCheck&&) noexcept = default;
SyncFolderCheck& SyncFolderCheck::operator=(SyncFolderCheck&&) noexcept =
    default;
SyncFolderCheck::~SyncFolderCheck() = default;

std::string MakeBackupName(std::string_view word) {
  // For "replaced" at 1700000000000 ms this gives library.replaced-1700000000000.json.
  return "library." + std::string(word) + "-" +
         base::NumberToString(
             base::Time::Now().InMillisecondsSinceUnixEpoch()) +
         ".json";
}

SyncFolderCheck CheckSyncFolderChoice(const base::FilePath& library_path,
                                      const base::FilePath& folder,
                                      SyncFolderMode mode,
                                      const std::string& library_text) {
  SyncFolderCheck check;
  check.folder = folder;
  check.take_folder_library = mode == SyncFolderMode::kTakeFolder;
  const base::FilePath user_data_folder = library_path.DirName();

  const bool creates =
      mode == SyncFolderMode::kCreate || mode == SyncFolderMode::kDefault;
  if (creates && !base::DirectoryExists(folder)) {
    // CreateDirectory would also make missing parents, so the parent is tested first: only the
    // last level of the path is ever created.
    if (!base::DirectoryExists(folder.DirName()) ||
        !base::CreateDirectory(folder)) {
      check.code = SyncFolderResult::kUnusable;
      return check;
    }
  }
  if (!base::DirectoryExists(folder)) {
    check.code = SyncFolderResult::kUnusable;
    return check;
  }
  const base::FilePath folder_library = folder.Append(kSyncLibraryFileName);
  // Tested in every mode and before the reading: with only a placeholder there, the test for
  // library.json below would find no file.
  if (base::PathExists(PlaceholderPath(folder_library))) {
    check.code = SyncFolderResult::kUnusable;
    return check;
  }
  const bool tests_foreign =
      mode == SyncFolderMode::kPicked || mode == SyncFolderMode::kDefault;
  if (tests_foreign && !IsSyncFolder(folder)) {
    // Must come before the test for visible entries: the subfolder is one itself, and the answer
    // would become kNotEmpty.
    if (IsSyncFolder(folder.Append(kLibraryFolderName))) {
      check.code = SyncFolderResult::kSubfolderIsSyncFolder;
      return check;
    }
    if (HasVisibleEntry(folder)) {
      check.code = SyncFolderResult::kNotEmpty;
      return check;
    }
  }

  check.ops = ReadSyncFolder(folder, DeviceFileStamps(), std::string()).ops;

  const bool library_file_exists = base::PathExists(folder_library);
  if (library_file_exists) {
    std::string text;
    if (ReadSyncFolderFile(folder_library, &text) == SyncFileRead::kRead) {
      check.library = ParseLibraryJsonObject(text);
      check.library_text_hash = LibraryTextHash(text);
    }
    // FindList gives null both for a missing key and for a value that is not a list.
    if (!check.library || !check.library->FindList("spaces")) {
      // Operations in the logs still give kTakeFolder something to take, so a bad library.json
      // ends the switch only when there are none.
      if (check.take_folder_library && check.ops.empty()) {
        check.code = SyncFolderResult::kNoLibrary;
        return check;
      }
      check.library.reset();
    }
  }
  // The bare existence of the file counts, so a library.json that does not parse still leads to
  // the question in kUseAsFound.
  const bool holds_library =
      !check.ops.empty() || check.library || library_file_exists;
  if (holds_library && mode != SyncFolderMode::kKeepLocal &&
      mode != SyncFolderMode::kTakeFolder) {
    check.code = SyncFolderResult::kHasLibrary;
    return check;
  }

  if (check.take_folder_library && holds_library) {
    const base::FilePath backup =
        user_data_folder.Append(MakeBackupName("before-switch"));
    // An empty text is what the writer gives a library nested too deeply:
    // the last saved file is then the best copy there is.
    bool backed_up = false;
    if (!library_text.empty()) {
      backed_up =
          base::ImportantFileWriter::WriteFileAtomically(backup, library_text);
    } else {
      LOG(ERROR) << "halvex: cannot back up this Mac's library as it is: it "
                    "is nested too deeply to be written; backing up its last "
                    "saved file";
      backed_up = base::PathExists(library_path) &&
                  CopySyncFolderFile(library_path, backup);
    }
    if (backed_up) {
      LogLibraryBackup("replacing this Mac's library with the folder's",
                       backup);
    }
  } else if (holds_library && check.ops.empty()) {
    // Only kKeepLocal gets here: the other modes have returned or took the branch above. With no
    // operations, holds_library means that library.json exists, so there is a file to copy.
    const base::FilePath backup = folder.Append(MakeBackupName("replaced"));
    if (CopySyncFolderFile(folder_library, backup)) {
      LogLibraryBackup("replacing the folder's library with this Mac's",
                       backup);
    }
  }

  check.device_id = ReadOrCreateDeviceId(user_data_folder);
  EnsureSyncFolderMarker(folder);
  LibraryLocation location;
  location.folder = folder;
  location.pending_upload = false;
  // On failure the code keeps its initial kNothingDone, while the steps before this one stay on
  // disk.
  if (WriteLocationFile(user_data_folder, location)) {
    check.code = SyncFolderResult::kDone;
  }
  return check;
}

}  // namespace halvex
