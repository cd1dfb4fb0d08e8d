// The file work inside the sync folder. Other devices and the service that
// copies the folder between them write everything there, so every file is
// taken as it comes: reads open only regular files, never follow a link and
// never block on a FIFO or a device, and hold bounded memory; writes replace
// the target through a temporary file beside it or append to an existing
// regular file, and never write through a link; a device id names a file
// only when it has the form of one.
//
// Everything here blocks; it runs on the library model's background runner.
#ifndef HALVEX_BROWSER_LIBRARY_SYNC_FOLDER_FILES_H_
#define HALVEX_BROWSER_LIBRARY_SYNC_FOLDER_FILES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/time/time.h"
#include "halvex/browser/library/sync_op.h"

namespace halvex {

// The largest snapshot or library file read from the sync folder; a larger
// one is unreadable, as a damaged one is.
inline constexpr int64_t kMaxSyncFileBytes = int64_t{64} * 1024 * 1024;

// The longest device id used in a file name.
inline constexpr size_t kMaxDeviceIdLength = 64;

// Whether `id` has the form of a device id: "dv_" followed by 1 to 61 lower
// case ASCII letters, digits, "-" or "_". Only such an id names a file, so
// that none can reach outside its folder or collide with a name the folder
// service gives.
bool IsDeviceIdForm(std::string_view id);

// The device id of a file `name` in the sync folder: `name` less `suffix`,
// when `name` ends in it and the rest has the device id's form.
std::optional<std::string> DeviceIdFromFileName(std::string_view name,
                                                std::string_view suffix);

// Where in the sync folder an entry lies: each place holds its own names.
enum class SyncFolderPlace {
  kTop,      // the folder itself: halvex.json, library.json, devices, tabs
  kDevices,  // devices/<device id>.jsonl
  kTabs,     // tabs/<device id>.tabs.json
};

// A per-device file that a listing took.
struct SyncFolderEntry {
  base::FilePath path;
  std::string name;
  std::string device_id;
  int64_t size = 0;
  base::Time last_modified;
};

// The regular files of `dir` named <device id><suffix>, in no particular
// order. A link, FIFO, socket, device or directory of such a name, a file of
// the suffix whose name holds no device id, and every other entry that is
// none of Halvex's (ForeignSyncEntryReason at `place`) is left out with one
// log line (once per entry and process). A `dir` that is itself a link is
// not listed. Nothing when `dir` is missing.
std::vector<SyncFolderEntry> ListDeviceFiles(const base::FilePath& dir,
                                             std::string_view suffix,
                                             SyncFolderPlace place);

// Why the entry `name` (a directory when `is_directory`) at `place` is none
// of Halvex's files, for the log: a conflict copy or a temporary file that
// the file-syncing service left, the service's own marker files and
// folders, or anything else. Nothing for Halvex's own names: its files, its
// temporary files, the placeholders of files not downloaded yet and the
// backups it keeps in the folder. At kDevices and kTabs every name with
// the place's suffix is Halvex's here: ListDeviceFiles judges those.
std::optional<std::string> ForeignSyncEntryReason(std::string_view name,
                                                  SyncFolderPlace place,
                                                  bool is_directory);

// Logs "halvex: ignoring <path>: <why>" once per process for each entry of
// the sync folder's top level `folder` that is none of Halvex's, within
// the bound of such lines. Nothing in the folder is read, moved or removed.
void NoteForeignSyncFolderEntries(const base::FilePath& folder);

using SyncFileRead = base::RegularFileRead;

// Reads the whole regular file at `path`, of at most `max_size` bytes.
// `contents` is empty unless the result is kRead.
SyncFileRead ReadSyncFolderFile(const base::FilePath& path,
                                std::string* contents,
                                int64_t max_size = kMaxSyncFileBytes);

// One operation log as read.
struct OpLogRead {
  OpLogRead();
  OpLogRead(OpLogRead&&) noexcept;
  OpLogRead& operator=(OpLogRead&&) noexcept;
  ~OpLogRead();

  // The log could be opened as a regular file and read to its end.
  bool read = false;
  SyncOpList ops;
  SkippedOpLines skipped;
};

// Reads the log at `path` line by line as it comes off the disk. When lines
// were skipped, logs one line saying how many and why.
OpLogRead ReadOpLog(const base::FilePath& path);

// Whether `dir`, a folder inside the sync folder, can take files: it is a
// directory and not a link (created when missing). Logs why not.
bool PrepareSyncSubfolder(const base::FilePath& dir);

// Appends `text` to the regular file at `path`, after a "\n" when it ends
// in a whole line without one, and flushes it to disk. Only this device
// appends to the file, so a last line cut short is its own append that a
// crash or a full disk interrupted: it is dropped (logged) first, and an
// append that fails is cut back off. The file is opened without
// following a link and without truncating; when it is absent it is created
// exclusively (and the folder flushed), so that a file that arrives
// meanwhile is appended to, never replaced. A placeholder of a missing file
// (`placeholder`, when not empty) means the file is not downloaded yet:
// nothing is written. Logs failures.
bool AppendToSyncFolderFile(const base::FilePath& path,
                            const base::FilePath& placeholder,
                            std::string_view text);

// Copies the regular file `from` of the sync folder to the new name `to`
// beside it, through a temporary file, in bounded memory. False (logged)
// when `from` is not a regular file or the copy fails.
bool CopySyncFolderFile(const base::FilePath& from, const base::FilePath& to);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_SYNC_FOLDER_FILES_H_
