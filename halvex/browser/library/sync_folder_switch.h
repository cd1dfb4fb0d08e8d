// The background half of switching the sync folder: examining a folder the
// user chose, deciding whether the switch can happen or a question must be
// asked first, making the backups and recording the folder in location.json.
// The model's half is LibraryModel::MoveTo.
#ifndef HALVEX_BROWSER_LIBRARY_SYNC_FOLDER_SWITCH_H_
#define HALVEX_BROWSER_LIBRARY_SYNC_FOLDER_SWITCH_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/values.h"
#include "halvex/browser/library/sync_op.h"

namespace halvex {

// How LibraryModel::MoveTo treats the folder it is given. The settings page
// passes the integer values, so they stay as they are.
enum class SyncFolderMode : int32_t {
  // A folder the user has just picked.
  kPicked = 0,
  // Use the folder as found.
  kUseAsFound = 1,
  // Use the folder, creating it (its parent must exist).
  kCreate = 2,
  // The proposed default folder: created when missing, tested like a pick.
  kDefault = 3,
  // This Mac's library wins over the folder's.
  kKeepLocal = 4,
  // The folder's library wins over this Mac's.
  kTakeFolder = 5,
};

// The answers of LibraryModel::MoveTo, which its callback gets as these
// integer values.
enum class SyncFolderResult : int32_t {
  // The folder is now the sync folder (or sync is now off).
  kDone = 0,
  // The folder holds a library: the user chooses kKeepLocal or kTakeFolder.
  kHasLibrary = 1,
  // Not a sync folder, but its subfolder "Halvex" is one.
  kSubfolderIsSyncFolder = 2,
  // Not a sync folder and not empty.
  kNotEmpty = 3,
  // Missing (and not creatable in modes kCreate and kDefault), or its
  // library.json is only a placeholder.
  kUnusable = 4,
  // kTakeFolder, but the folder has no operations and no readable library.
  kNoLibrary = 5,
  // Not loaded, another switch under way, or location.json not written.
  kNothingDone = 6,
};

// What the examination found.
struct SyncFolderCheck {
  SyncFolderCheck();
  SyncFolderCheck(SyncFolderCheck&&) noexcept;
  SyncFolderCheck& operator=(SyncFolderCheck&&) noexcept;
  ~SyncFolderCheck();

  SyncFolderResult code = SyncFolderResult::kNothingDone;
  base::FilePath folder;
  // Every operation of the folder's logs.
  SyncOpList ops;
  // The folder's library.json when it is an object holding a list "spaces".
  std::optional<base::DictValue> library;
  // The hash of the folder's library.json text when it could be read, for
  // FolderSnapshotMemo.
  std::string library_text_hash;
  // The mode was kTakeFolder.
  bool take_folder_library = false;
  // This Mac's device id, read or created.
  std::string device_id;
};

// "library." + `word` + "-" + now in milliseconds since the Unix epoch +
// ".json".
std::string MakeBackupName(std::string_view word);

// Examines `folder` for a switch in `mode`; `library_path` is this Mac's
// library.json and `library_text` the current library as library.json holds
// it (for the backup made when the folder's library wins). Blocks.
SyncFolderCheck CheckSyncFolderChoice(const base::FilePath& library_path,
                                      const base::FilePath& folder,
                                      SyncFolderMode mode,
                                      const std::string& library_text);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_SYNC_FOLDER_SWITCH_H_
