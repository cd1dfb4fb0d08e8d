/*
 * Finds the tab snapshots in a sync folder and reads only those that changed. Each listed file
 * gets a stamp from its size and modification time; a stamp equal to the caller's earlier one
 * skips the file's content, so a pass over an unchanged folder costs only the listing. A failed
 * read stays in the result as an entry without an object, which the caller can tell from a file
 * that was skipped.
 */
#include "halvex/browser/library/device_snapshot_read.h"

#include <string_view>
#include <utility>

#include "base/json/json_reader.h"
#include "base/strings/string_number_conversions.h"
#include "halvex/browser/library/sync_folder_files.h"

namespace halvex {

namespace {

// Nesting limit of the snapshot files.
constexpr size_t kSnapshotMaxDepth = 200;

std::string MakeFileStamp(const SyncFolderEntry& entry) {
  return base::NumberToString(entry.size) + ":" +
         base::NumberToString(
             entry.last_modified.ToDeltaSinceUnixEpoch().InMilliseconds());
}

// The snapshot's object; nothing when the file is not a regular file, is
// larger than kMaxSyncFileBytes, cannot be read, is empty or holds no JSON
// object.
std::optional<base::DictValue> ReadSnapshotObject(const base::FilePath& path) {
  std::string text;
  if (ReadSyncFolderFile(path, &text) != SyncFileRead::kRead || text.empty()) {
    return std::nullopt;
  }
  return base::JSONReader::ReadDict(text, base::JSON_PARSE_RFC,
                                    kSnapshotMaxDepth);
}

}  // namespace

DeviceSnapshotRead::DeviceSnapshotRead() = default;
DeviceSnapshotRead::DeviceSnapshotRead(DeviceSnapshotRead&&) noexcept = default;
DeviceSnapshotRead& DeviceSnapshotRead::operator=(
    DeviceSnapshotRead&&) noexcept = default;
DeviceSnapshotRead::~DeviceSnapshotRead() = default;

DeviceSnapshotRead ReadDeviceSnapshots(const base::FilePath& folder,
                                       const base::FilePath& sync_folder,
                                       DeviceFileStamps previous_stamps) {
  DeviceSnapshotRead read;
  read.folder = folder;
  for (SyncFolderEntry& entry :
       ListDeviceFiles(sync_folder.Append(kSyncTabsDirName), kTabSnapshotSuffix,
                       SyncFolderPlace::kTabs)) {
    std::string stamp = MakeFileStamp(entry);
    auto previous = previous_stamps.find(entry.name);
    const bool unchanged =
        previous != previous_stamps.end() && previous->second == stamp;
    // The stamp describes the file as listed, before it is read: a rewrite in between that changes
    // the size or time makes the next pass read it again.
    read.stamps[entry.name] = std::move(stamp);
    if (!unchanged) {
      read.snapshots[std::move(entry.name)] = ReadSnapshotObject(entry.path);
    }
  }
  return read;
}

}  // namespace halvex
