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

// How LibraryModel::MoveTo treats the folder it is given.
enum SyncFolderMode : int32_t {
  // A folder the user has just picked.
  kSyncFolderModePicked = 0,
  // Use the folder as found.
  kSyncFolderModeUseAsFound = 1,
  // Use the folder, creating it (its parent must exist).
  kSyncFolderModeCreate = 2,
  // The proposed default folder: created when missing, tested like a pick.
  kSyncFolderModeDefault = 3,
  // This Mac's library wins over the folder's.
  kSyncFolderModeKeepLocal = 4,
  // The folder's library wins over this Mac's.
  kSyncFolderModeTakeFolder = 5,
};

// The answers of LibraryModel::MoveTo.
enum SyncFolderResult : int32_t {
  // The folder is now the sync folder (or sync is now off).
  kSyncFolderDone = 0,
  // The folder holds a library: the user chooses mode 4 or 5.
  kSyncFolderHasLibrary = 1,
  // Not a sync folder, but its subfolder "Halvex" is one.
  kSyncFolderSubfolderIsSyncFolder = 2,
  // Not a sync folder and not empty.
  kSyncFolderNotEmpty = 3,
  // Missing (and not creatable in modes 2 and 3), or its library.json is
  // only a placeholder.
  kSyncFolderUnusable = 4,
  // Mode 5, but the folder has no operations and no readable library.
  kSyncFolderNoLibrary = 5,
  // Not loaded, another switch under way, or location.json not written.
  kSyncFolderNothingDone = 6,
};

// What the examination found.
struct SyncFolderCheck {
  SyncFolderCheck();
  SyncFolderCheck(SyncFolderCheck&&) noexcept;
  SyncFolderCheck& operator=(SyncFolderCheck&&) noexcept;
  ~SyncFolderCheck();

  int32_t code = kSyncFolderNothingDone;
  base::FilePath folder;
  // Every operation of the folder's logs.
  SyncOpList ops;
  // The folder's library.json when it is an object holding a list "spaces".
  std::optional<base::DictValue> library;
  // The mode was 5.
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
                                      int32_t mode,
                                      const std::string& library_text);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_SYNC_FOLDER_SWITCH_H_
