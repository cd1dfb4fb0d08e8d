// The tab snapshot files of the sync folder: <folder>/tabs/<device
// id>.tabs.json, one per device. This Mac writes its own; the other devices'
// are read and turned into RemoteDevice records. The file bodies here run on
// the library's background task runner; the rest is plain data work.
#ifndef HALVEX_BROWSER_LIBRARY_DEVICE_SNAPSHOT_H_
#define HALVEX_BROWSER_LIBRARY_DEVICE_SNAPSHOT_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "base/time/time.h"
#include "base/values.h"
#include "halvex/browser/library/device_snapshot_read.h"

namespace halvex {

inline constexpr int kDeviceSnapshotSchema = 1;
inline constexpr char kDeviceSnapshotPlatform[] = "mac";

// One published tab.
struct DeviceTab {
  bool operator==(const DeviceTab& other) const = default;

  // The tab uid, "tb_" + 12 lower-case hexadecimal digits.
  std::string id;
  // Canonical text of the tab's visible URL.
  std::string url;
  std::u16string title;
  // The tab's window, numbered from 1 among the snapshot's windows; 0 when
  // all tabs of the snapshot are in one window.
  int32_t window = 0;
};

// Another device as read from its snapshot.
struct RemoteDevice {
  RemoteDevice();
  RemoteDevice(const RemoteDevice&);
  RemoteDevice(RemoteDevice&&) noexcept;
  RemoteDevice& operator=(const RemoteDevice&);
  RemoteDevice& operator=(RemoteDevice&&) noexcept;
  ~RemoteDevice();

  bool operator==(const RemoteDevice& other) const;

  // From the file name, not from the file's "device" member.
  std::string id;
  // The file's "name"; the id when it has none.
  std::u16string name;
  // The null time when the file has no valid "updated_at".
  base::Time updated_at;
  // The device's application has quit since writing the snapshot.
  bool quit = false;
  // False while the device does not share its tabs.
  bool recording = true;
  std::string platform;
  std::vector<DeviceTab> tabs;
};

// <folder>/tabs/<device_id>.tabs.json; empty when `device_id` does not have
// the form of a device id.
base::FilePath DeviceSnapshotPath(const base::FilePath& folder,
                                  std::string_view device_id);

// The time text of snapshots and of device.json: ISO 8601 in UTC with
// milliseconds, "2026-01-31T08:05:09.042Z".
std::string FormatSnapshotTime(base::Time time);

// Reads time text back: "YYYY-MM-DDTHH:MM:SS[.mmm]...Z". False (and `*time`
// untouched) for any other text or an impossible date.
bool ParseSnapshotTime(std::string_view text, base::Time* time);

// The snapshot object of this Mac, members in key order, with `tabs` as the
// published list; "recording" false is present only while not sharing.
base::DictValue BuildDeviceSnapshot(std::string_view device_id,
                                    std::u16string_view name,
                                    base::Time updated_at,
                                    bool quit,
                                    bool share_tabs,
                                    const std::vector<DeviceTab>& tabs);

// The object pretty-printed with the library files' depth limit.
std::string DeviceSnapshotToText(const base::DictValue& snapshot);

// Another device from its snapshot object, or nothing when the object is not
// a snapshot of schema 1 with a "tabs" array. Tab elements without a
// non-empty "id" and "url", and those repeating an earlier id, are dropped.
std::optional<RemoteDevice> ParseDeviceSnapshot(const base::DictValue& object,
                                                const std::string& id);

// The order of device lists: by name as UTF-16 code units, then by id as
// bytes.
bool RemoteDeviceLess(const RemoteDevice& a, const RemoteDevice& b);
void SortRemoteDevices(std::vector<RemoteDevice>& devices);

// --- background file work --------------------------------------------------

// Writes this Mac's snapshot when `sync_folder` exists, creating its "tabs"
// folder; a vanished sync folder is never re-created here.
void WriteSnapshotFile(const base::FilePath& sync_folder,
                       const base::FilePath& path,
                       const std::string& text);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_DEVICE_SNAPSHOT_H_
