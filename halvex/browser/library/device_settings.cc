/*
 * Turns device.json into a DeviceSettings value and writes changed members back into it. Reading
 * passes the file's text to ParseDeviceSettings, which falls back to defaults one member at a
 * time. Writing reloads the file first and alters three members of what it found, so a write that
 * overlapped another writer's could undo that writer's change.
 */
#include "halvex/browser/library/device_settings.h"

#include <optional>
#include <utility>

#include "base/files/file_util.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/mac_device_name.h"
#include "halvex/browser/library/device_snapshot.h"
#include "halvex/browser/library/library_files.h"

namespace halvex {

DeviceSettings::DeviceSettings() = default;
DeviceSettings::DeviceSettings(DeviceSettings&&) noexcept = default;
DeviceSettings& DeviceSettings::operator=(DeviceSettings&&) noexcept = default;
DeviceSettings::~DeviceSettings() = default;

base::FilePath DeviceSettingsPath(const base::FilePath& library_path) {
  return library_path.DirName().Append(kDeviceFileName);
}

DeviceSettings ReadDeviceSettings(const base::FilePath& path) {
  std::string text;
  if (!base::ReadFileToString(path, &text)) {
    // A failed read can leave part of the file in the string; clearing it makes the parser see an
    // empty text.
    text.clear();
  }
  return ParseDeviceSettings(text);
}

DeviceSettings ParseDeviceSettings(std::string_view text) {
  DeviceSettings settings;
  // Set before parsing, so that the early return below carries it too.
  settings.default_name = GetThisMacName();
  std::optional<base::DictValue> object = ParseLibraryJsonObject(text);
  if (!object) {
    return settings;
  }
  if (const std::string* name = object->FindString("name")) {
    settings.custom_name = base::UTF8ToUTF16(*name);
  }
  settings.share_tabs = object->FindBool("tabs").value_or(true);
  if (const base::DictValue* removed = object->FindDict("removed")) {
    for (const auto [id, value] : *removed) {
      base::Time time;
      // A bad entry is dropped alone; the ids around it stay.
      if (value.is_string() && ParseSnapshotTime(value.GetString(), &time)) {
        settings.removed[id] = time;
      }
    }
  }
  return settings;
}

void WriteDeviceSettings(const base::FilePath& path,
                         const std::string& name,
                         bool share,
                         base::DictValue removed) {
  // Starts from what the file holds. A damaged file still gives back the
  // library's device id, so this writer never costs the device its id; a
  // file that exists but cannot be read is left alone.
  std::optional<base::DictValue> read = ReadDeviceFile(path.DirName());
  if (!read) {
    return;
  }
  base::DictValue object = std::move(*read);
  // Removed rather than stored empty: ParseDeviceSettings gives an empty custom_name either way.
  if (name.empty()) {
    object.Remove("name");
  } else {
    object.Set("name", name);
  }
  object.Set("tabs", share);
  if (removed.empty()) {
    object.Remove("removed");
  } else {
    object.Set("removed", std::move(removed));
  }
  base::CreateDirectory(path.DirName());
  WriteCompactJsonFile(path, object);
}

}  // namespace halvex
