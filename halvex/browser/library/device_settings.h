// This Mac's device settings in device.json: the name the user gave it
// ("name"), whether it shares its open tabs ("tabs") and the other devices
// the user removed from the list ("removed"). The file's "id" belongs to the
// library model; both writers read the file, change their own members and
// write it back, one task at a time on the library's task runner.
#ifndef HALVEX_BROWSER_LIBRARY_DEVICE_SETTINGS_H_
#define HALVEX_BROWSER_LIBRARY_DEVICE_SETTINGS_H_

#include <map>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/time/time.h"
#include "base/values.h"

namespace halvex {

struct DeviceSettings {
  DeviceSettings();
  DeviceSettings(DeviceSettings&&) noexcept;
  DeviceSettings& operator=(DeviceSettings&&) noexcept;
  ~DeviceSettings();

  // Empty when the user has given none.
  std::u16string custom_name;
  bool share_tabs = true;
  // This Mac's own name; never stored in the file.
  std::u16string default_name;
  // Device id -> the updated_at of its snapshot when the user removed it.
  std::map<std::string, base::Time> removed;
};

// <library folder>/device.json, beside `library_path` (library.json).
base::FilePath DeviceSettingsPath(const base::FilePath& library_path);

// Background: the settings of the device.json at `path`; the defaults for
// a missing or damaged file, and for each member of the wrong type.
DeviceSettings ReadDeviceSettings(const base::FilePath& path);
// The same for the file's text (empty for a missing or unreadable file).
DeviceSettings ParseDeviceSettings(std::string_view text);

// Background: sets "name" (removed when `name` is empty), "tabs" and
// "removed" (removed when `removed` is empty) in the device.json at `path`,
// keeping every other member, and writes it back atomically, once. A file
// that does not parse is replaced by these members and the device id found
// in its bytes; one that exists but cannot be read is not written.
void WriteDeviceSettings(const base::FilePath& path,
                         const std::string& name,
                         bool share,
                         base::DictValue removed);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_DEVICE_SETTINGS_H_
