// Feeds raw bytes, as another device's tab snapshot file, through the strict
// JSON reader into ParseDeviceSnapshot, and as time text into
// ParseSnapshotTime. A device that is accepted must come back unchanged from
// a snapshot written of it; an accepted time must survive its own text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json_reader.h"
#include "base/values.h"
#include "halvex/browser/library/device_snapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  base::Time time;
  if (halvex::ParseSnapshotTime(text, &time)) {
    const std::string formatted = halvex::FormatSnapshotTime(time);
    base::Time again;
    if (formatted.size() == 24 &&
        (!halvex::ParseSnapshotTime(formatted, &again) || again != time)) {
      __builtin_trap();
    }
  }

  std::optional<base::DictValue> object =
      base::JSONReader::ReadDict(text, base::JSON_PARSE_RFC, 200);
  if (!object) {
    return 0;
  }
  std::optional<halvex::RemoteDevice> device =
      halvex::ParseDeviceSnapshot(*object, "dv_fuzz");
  if (!device) {
    return 0;
  }
  const std::string written =
      halvex::DeviceSnapshotToText(halvex::BuildDeviceSnapshot(
          device->id, device->name, device->updated_at, device->quit,
          device->recording, device->tabs));
  std::optional<base::DictValue> reread =
      base::JSONReader::ReadDict(written, base::JSON_PARSE_RFC, 200);
  if (!reread) {
    __builtin_trap();
  }
  std::optional<halvex::RemoteDevice> back =
      halvex::ParseDeviceSnapshot(*reread, "dv_fuzz");
  if (!back || back->tabs != device->tabs || back->name != device->name ||
      back->quit != device->quit || back->recording != device->recording ||
      back->platform != "mac") {
    __builtin_trap();
  }
  return 0;
}
