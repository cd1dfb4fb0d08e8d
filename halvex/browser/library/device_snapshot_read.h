// The reading side of the other devices' tab snapshots
// (<sync folder>/tabs/<device id>.tabs.json) as the library's sync read does
// it, and the interface through which the sync cycle hands what it read to
// the device tabs.
#ifndef HALVEX_BROWSER_LIBRARY_DEVICE_SNAPSHOT_READ_H_
#define HALVEX_BROWSER_LIBRARY_DEVICE_SNAPSHOT_READ_H_

#include <map>
#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/values.h"

namespace halvex {

// The sync folder's directory of tab snapshots and their name ending.
inline constexpr char kSyncTabsDirName[] = "tabs";
inline constexpr char kTabSnapshotSuffix[] = ".tabs.json";

// Snapshot file name -> stamp (size in bytes, ":", modification time in
// whole milliseconds since the Unix epoch).
using DeviceFileStamps = std::map<std::string, std::string>;

// What one read of the sync folder found in its "tabs" directory.
struct DeviceSnapshotRead {
  DeviceSnapshotRead();
  DeviceSnapshotRead(DeviceSnapshotRead&&) noexcept;
  DeviceSnapshotRead& operator=(DeviceSnapshotRead&&) noexcept;
  ~DeviceSnapshotRead();

  // The sync folder the read was made for.
  base::FilePath folder;
  // Every snapshot file present.
  DeviceFileStamps stamps;
  // The files read in this pass (new or changed stamp); no object when the
  // read failed, the file was empty or it held no JSON object.
  std::map<std::string, std::optional<base::DictValue>> snapshots;
};

// Lists "tabs" of `sync_folder` (regular files named
// "<device id>.tabs.json"; the hidden placeholders of files not yet
// downloaded do not match) and reads the files whose stamp differs from
// `previous_stamps`, each of at most kMaxSyncFileBytes. Blocks: runs on the
// library's background runner.
DeviceSnapshotRead ReadDeviceSnapshots(const base::FilePath& folder,
                                       const base::FilePath& sync_folder,
                                       DeviceFileStamps previous_stamps);

// What the library's sync cycle needs of the device tabs: the stamps of the
// last snapshot read, the hand-over of each new read, and the news that the
// folder is gone. DeviceTabs implements it and registers itself with the
// library model; all three run on the UI thread.
class DeviceTabsSyncClient {
 public:
  // The stamps of the last read when it was made for `folder`, else none
  // (which makes the next read read every snapshot).
  virtual DeviceFileStamps GetCachedFileStamps(
      const base::FilePath& folder) = 0;
  // The last read found no sync folder.
  virtual void MarkFolderUnavailable() = 0;
  // A read of the current sync folder.
  virtual void OnSnapshotsRead(DeviceSnapshotRead read) = 0;

 protected:
  virtual ~DeviceTabsSyncClient() = default;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_DEVICE_SNAPSHOT_READ_H_
