// The sync folder: the directory that several Macs share through a
// file-syncing service. It holds the marker file "halvex.json", the library
// snapshot "library.json", one operation log per device in "devices" and one
// tab snapshot per device in "tabs"; files the service has not downloaded yet
// are present only as placeholders "." + name + ".icloud", which are counted
// and never read.
//
// Everything here blocks and runs on the library model's background runner;
// it works on the paths and texts it is given. The files are other devices'
// input: sync_folder_files.h says how they are read and written.
#ifndef HALVEX_BROWSER_LIBRARY_SYNC_FOLDER_H_
#define HALVEX_BROWSER_LIBRARY_SYNC_FOLDER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/time/time.h"
#include "halvex/browser/library/device_snapshot_read.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/sync_op.h"

namespace halvex {

// Names inside the sync folder.
inline constexpr char kSyncMarkerFileName[] = "halvex.json";
inline constexpr char kSyncLibraryFileName[] = "library.json";
inline constexpr char kSyncDevicesDirName[] = "devices";
inline constexpr char kOpLogSuffix[] = ".jsonl";
// A file not downloaded yet stands in the folder as ".<name>" + this.
inline constexpr char kSyncPlaceholderSuffix[] = ".icloud";

// What the marker file says.
inline constexpr char kSyncMarkerKind[] = "halvex-sync-folder";
inline constexpr int kSyncMarkerVersion = 1;

// The result of one read of the sync folder.
struct SyncFolderRead {
  SyncFolderRead();
  SyncFolderRead(SyncFolderRead&&) noexcept;
  SyncFolderRead& operator=(SyncFolderRead&&) noexcept;
  ~SyncFolderRead();

  // The folder read, whether it exists or not.
  base::FilePath folder;
  // The folder is an existing directory; when false nothing else is set.
  bool exists = false;
  // The operations of every log read: logs in ascending byte order of their
  // paths, each log's operations in line order. Empty when `unchanged`.
  SyncOpList ops;
  // The listing fingerprint of "devices".
  std::string fingerprint;
  // The caller's fingerprint was not empty and equals `fingerprint`; no log
  // was read.
  bool unchanged = false;
  // The other devices' tab snapshots, read on every read of an existing
  // folder.
  DeviceSnapshotRead snapshots;
  // Log placeholders in "devices", and log files plus log placeholders.
  int64_t placeholder_count = 0;
  int64_t file_count = 0;
  // Log files listed but not read because reading them failed (one that was
  // replaced by a link, FIFO or device since the listing included).
  int64_t unread_count = 0;
};

// "." + the file's name + ".icloud", beside it: what iCloud Drive keeps in
// place of a file it has not downloaded yet.
base::FilePath PlaceholderPath(const base::FilePath& file);

// True when `folder` holds "halvex.json", "library.json" or its
// placeholder, or a directory "devices" (tested in that order).
bool IsSyncFolder(const base::FilePath& folder);

// Writes the marker file (one atomic write, failure ignored) unless an
// entry of that name is already there.
void EnsureSyncFolderMarker(const base::FilePath& folder);

// <folder>/devices/<device id>.jsonl; empty when `device_id` does not have
// the form of a device id.
base::FilePath OpLogPath(const base::FilePath& folder,
                         std::string_view device_id);

// Reads the sync folder: lists "devices" (regular files "<device id>.jsonl"
// and placeholders ".*.jsonl.icloud"), builds the listing fingerprint and,
// unless it equals `previous_fingerprint` (when that is not empty), reads
// every log line by line (ReadOpLog). Also
// reads the tab snapshots changed since `previous_stamps`. Writes the marker
// file when it is missing; creates nothing else.
SyncFolderRead ReadSyncFolder(const base::FilePath& folder,
                              DeviceFileStamps previous_stamps,
                              const std::string& previous_fingerprint);

// Appends `text` (operation lines, each ending in "\n") to the log at
// `path`, after a "\n" when the log ends in a whole line without one, and
// flushes it to disk before returning, so that a merge base written after
// it never counts operations the log could lose. Creates the directory when
// missing and the file exclusively when absent; never follows a link
// (AppendToSyncFolderFile). One attempt. Only this device writes its log,
// so a last line cut short is its own append that a crash or a full disk
// interrupted: it is dropped (with a warning) before the text is appended,
// and an append that fails is cut back off. A log that is missing while its
// placeholder exists is not downloaded yet: writing a new file in its place
// would replace the whole log for every device, so nothing is written.
// Returns whether the text reached the log; failures are logged.
bool AppendToOpLog(const base::FilePath& path, std::string_view text);

// Replaces the whole log at `path` by `text`: each attempt writes a new file
// beside it and renames it into place, so a crash or a full disk leaves the
// old log whole. Up to five attempts, with pauses of 200, 400, 600 and
// 800 ms; logs "halvex: cannot write <path>" when all fail. Nothing is
// written while the log is present only as its placeholder.
bool ReplaceOpLog(const base::FilePath& path, std::string_view text);

// Whether a compacted log of `new_size` bytes is worth writing over one of
// `old_size`: it must save at least 16384 bytes and come below 70 % of the
// old size.
bool IsCompactionWorthWriting(uint64_t old_size, uint64_t new_size);

// Writes `text` to `path` through a temporary file renamed over it (a link
// there is replaced), up to `attempts` attempts with pauses of 200, 400, 600
// and 800 ms; logs "halvex: cannot write <path>" when all fail. For the
// files of the sync folder that other Macs read: the library snapshot and
// the tab snapshots. An empty `path` (no valid device id) writes nothing.
bool WriteSnapshotWithRetries(const base::FilePath& path,
                              std::string_view text,
                              int attempts = kFileWriteAttempts);

// How long other devices' operations must have aged before they count as
// evidence in the compaction of this device's log: one day; in test builds
// the value of --halvex-sync-settle-seconds instead when it is a whole number
// of seconds, 0 or more.
base::TimeDelta GetSyncSettleTime();

// The proposed sync folder: "Halvex" in the iCloud Drive directory (the
// value of --halvex-icloud-drive-for-testing, else
// ~/Library/Mobile Documents/com~apple~CloudDocs) when that directory
// exists; else empty, and empty too without a home folder.
base::FilePath GetDefaultSyncFolder();

// The iCloud Drive directory (the value of --halvex-icloud-drive-for-testing,
// else ~/Library/Mobile Documents/com~apple~CloudDocs), whether it exists or
// not; empty without a home folder.
base::FilePath GetICloudDriveDirectory();

// A folder as the user knows it: one inside iCloud Drive as the drive's
// name ("iCloud Drive" / "iCloud 云盘") and each component below it behind
// " › " ("iCloud Drive › Halvex › notes"); else one in the home folder as
// "~" and its path relative to home ("~/Documents"); any other, one with
// "..", and every path when there is no home folder, as given.
std::string GetICloudDriveDisplayPath(const base::FilePath& folder);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_SYNC_FOLDER_H_
