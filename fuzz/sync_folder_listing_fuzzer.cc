// Feeds raw bytes as the names a listing of the sync folder returns (one per
// line; other devices and the folder's service choose them): the mapping of
// file names to device ids. A name is taken only for an id that has the
// device id's form, and such an id always names a file directly inside its
// folder.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/logging.h"
#include "halvex/browser/library/device_snapshot.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/library/sync_folder_files.h"

namespace {

using namespace halvex;

void CheckName(std::string_view name, std::string_view suffix) {
  std::optional<std::string> id = DeviceIdFromFileName(name, suffix);
  if (!id) {
    return;
  }
  CHECK(IsDeviceIdForm(*id));
  CHECK(*id + std::string(suffix) == name);
  CHECK(id->find('/') == std::string::npos);
  CHECK(id->find('\0') == std::string::npos);
  const base::FilePath folder("/sync");
  const base::FilePath log = OpLogPath(folder, *id);
  CHECK(log.DirName() == folder.Append(kSyncDevicesDirName));
  CHECK(log.BaseName().value() == name || suffix != kOpLogSuffix);
  const base::FilePath snapshot = DeviceSnapshotPath(folder, *id);
  CHECK(snapshot.DirName() == folder.Append(kSyncTabsDirName));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (true) {
    const size_t end = text.find('\n');
    const std::string_view name = text.substr(0, end);
    CheckName(name, kOpLogSuffix);
    CheckName(name, kTabSnapshotSuffix);
    if (!IsDeviceIdForm(name)) {
      CHECK(OpLogPath(base::FilePath("/sync"), name).empty());
      CHECK(DeviceSnapshotPath(base::FilePath("/sync"), name).empty());
    }
    if (end == std::string_view::npos) {
      break;
    }
    text.remove_prefix(end + 1);
  }
  return 0;
}
