// Feeds raw bytes as device.json, which holds this Mac's device id and its
// device-tab settings: the object or, for damaged bytes, the id salvaged
// from them, and the settings read from the same text. A salvaged id always
// has the device id's form, and damaged bytes give the default settings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/logging.h"
#include "base/values.h"
#include "halvex/browser/library/device_settings.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/sync_folder_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  bool damaged = false;
  const base::DictValue object = halvex::ParseDeviceFile(text, &damaged);
  if (damaged) {
    CHECK(object.size() <= 1);
    if (const std::string* id = object.FindString("id")) {
      CHECK(id->size() == 15);
      CHECK(halvex::IsDeviceIdForm(*id));
      CHECK(text.find(*id) != std::string_view::npos);
    }
  }
  const halvex::DeviceSettings settings = halvex::ParseDeviceSettings(text);
  if (damaged) {
    // Damaged bytes give the default settings.
    CHECK(settings.custom_name.empty());
    CHECK(settings.share_tabs);
    CHECK(settings.removed.empty());
  }
  return 0;
}
