#include "halvex/browser/library/device_snapshot_read.h"

#include <string_view>
#include <utility>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/strings/string_number_conversions.h"

namespace halvex {

namespace {

// Nesting limit of the snapshot files.
constexpr size_t kSnapshotMaxDepth = 200;

std::string MakeFileStamp(const base::FileEnumerator::FileInfo& info) {
  return base::NumberToString(info.GetSize()) + ":" +
         base::NumberToString(info.GetLastModifiedTime()
                                  .ToDeltaSinceUnixEpoch()
                                  .InMilliseconds());
}

std::optional<base::DictValue> ReadSnapshotObject(const base::FilePath& path) {
  std::string text;
  if (!base::ReadFileToString(path, &text) || text.empty()) {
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
  base::FileEnumerator files(sync_folder.Append(kSyncTabsDirName),
                             /*recursive=*/false, base::FileEnumerator::FILES,
                             std::string("*") + kTabSnapshotSuffix);
  for (base::FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    const base::FileEnumerator::FileInfo info = files.GetInfo();
    std::string name = info.GetName().value();
    std::string stamp = MakeFileStamp(info);
    auto previous = previous_stamps.find(name);
    const bool unchanged =
        previous != previous_stamps.end() && previous->second == stamp;
    read.stamps[name] = std::move(stamp);
    if (!unchanged) {
      read.snapshots[std::move(name)] = ReadSnapshotObject(path);
    }
  }
  return read;
}

}  // namespace halvex
