/*
 * Converts tab snapshots between JSON and the program's own records, and writes a finished one to
 * disk. On the way out, BuildDeviceSnapshot makes the object, DeviceSnapshotToText its text, and
 * WriteSnapshotFile stores that at the path from DeviceSnapshotPath. On the way in,
 * ParseDeviceSnapshot makes a RemoteDevice from an object already parsed as JSON, and
 * SortRemoteDevices puts a list of them in order. The functions share no state, but writer and
 * reader must agree on which members may be left out and what their absence means.
 */
#include "halvex/browser/library/device_snapshot.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/files/file_util.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/strings/strcat.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/time/time_to_iso8601.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/library/sync_folder_files.h"

namespace halvex {

namespace {

// Characters [begin, begin + length) of `text` as a whole decimal number.
bool ParseField(std::string_view text, size_t begin, size_t length, int* out) {
  // The caller makes sure that `begin` lies within the text, as substr requires. StringToInt may
  // change `*out` even when it fails, so the value counts only after true.
  return base::StringToInt(text.substr(begin, length), out);
}

}  // namespace

RemoteDevice::RemoteDevice() = default;
RemoteDevice::RemoteDevice(const RemoteDevice&) = default;
RemoteDevice::RemoteDevice(RemoteDevice&&) noexcept = default;
RemoteDevice& RemoteDevice::operator=(const RemoteDevice&) = default;
RemoteDevice& RemoteDevice::operator=(RemoteDevice&&) noexcept = default;
RemoteDevice::~RemoteDevice() = default;

// Compares member by member, so a member added to RemoteDevice must be added here too, or a change
// in it would go unnoticed.
bool RemoteDevice::operator==(const RemoteDevice& other) const {
  return id == other.id && name == other.name &&
         updated_at == other.updated_at && quit == other.quit &&
         recording == other.recording && platform == other.platform &&
         tabs == other.tabs;
}

base::FilePath DeviceSnapshotPath(const base::FilePath& folder,
                                  std::string_view device_id) {
  // The id becomes part of a file name, so its form is checked first. WriteSnapshotFile takes the
  // empty path as a sign to write nothing.
  if (!IsDeviceIdForm(device_id)) {
    return base::FilePath();
  }
  return folder.Append(kSyncTabsDirName)
      .Append(base::StrCat({device_id, kTabSnapshotSuffix}));
}

// Anything finer than a millisecond is lost, so a time read back with ParseSnapshotTime can differ
// slightly from the one formatted.
std::string FormatSnapshotTime(base::Time time) {
  return base::TimeFormatAsIso8601(time);
}

bool ParseSnapshotTime(std::string_view text, base::Time* time) {
  // The shortest form, "2026-05-06T07:08:09Z", has 20 characters. The length test comes first
  // because it makes the fixed positions below valid, including index 19, where the "Z" or the
  // fraction begins.
  if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
      text[13] != ':' || text[16] != ':' || text.back() != 'Z') {
    return false;
  }
  base::Time::Exploded exploded;
  if (!ParseField(text, 0, 4, &exploded.year) ||
      !ParseField(text, 5, 2, &exploded.month) ||
      !ParseField(text, 8, 2, &exploded.day_of_month) ||
      !ParseField(text, 11, 2, &exploded.hour) ||
      !ParseField(text, 14, 2, &exploded.minute) ||
      !ParseField(text, 17, 2, &exploded.second)) {
    return false;
  }
  if (text[19] == '.') {
    // Three digits are needed: ".010Z" gives 10, while ".5Z" makes a text of 22 characters and is
    // refused. Digits after the third are ignored.
    if (text.size() < 23 || !ParseField(text, 20, 3, &exploded.millisecond)) {
      return false;
    }
  }
  // Parsed into a local first, so that a date such as 30 February fails without touching the
  // caller's value.
  base::Time parsed;
  if (!base::Time::FromUTCExploded(exploded, &parsed)) {
    return false;
  }
  *time = parsed;
  return true;
}

base::DictValue BuildDeviceSnapshot(std::string_view device_id,
                                    std::u16string_view name,
                                    base::Time updated_at,
                                    bool quit,
                                    bool share_tabs,
                                    const std::vector<DeviceTab>& tabs) {
  base::DictValue snapshot;
  snapshot.Set("schema", kDeviceSnapshotSchema);
  snapshot.Set("device", std::string(device_id));
  snapshot.Set("name", base::UTF16ToUTF8(name));
  snapshot.Set("updated_at", FormatSnapshotTime(updated_at));
  snapshot.Set("state", quit ? "quit" : "running");
  snapshot.Set("platform", kDeviceSnapshotPlatform);
  // Written only when false, since ParseDeviceSnapshot takes a missing "recording" as true.
  if (!share_tabs) {
    snapshot.Set("recording", false);
  }
  base::ListValue list;
  for (const DeviceTab& tab : tabs) {
    base::DictValue element;
    element.Set("id", tab.id);
    element.Set("url", tab.url);
    element.Set("title", base::UTF16ToUTF8(tab.title));
    // Left out when 0, which is also what the reader's DeviceTab starts with.
    if (tab.window != 0) {
      element.Set("window", tab.window);
    }
    list.Append(std::move(element));
  }
  // Set even when the list is empty: ParseDeviceSnapshot rejects an object without "tabs".
  snapshot.Set("tabs", std::move(list));
  return snapshot;
}

// Gives an empty string when the writer fails, for example on nesting beyond the depth limit.
std::string DeviceSnapshotToText(const base::DictValue& snapshot) {
  return base::WriteJsonWithOptions(snapshot,
                                    base::JSONWriter::OPTIONS_PRETTY_PRINT,
                                    kLibraryJsonMaxDepth)
      .value_or(std::string());
}

std::optional<RemoteDevice> ParseDeviceSnapshot(const base::DictValue& object,
                                                const std::string& id) {
  const base::Value* schema = object.Find("schema");
  const base::ListValue* tabs = object.FindList("tabs");
  // Only these two members can reject the whole snapshot; a fault in one of the others costs just
  // that member or that tab.
  if (!schema || !schema->is_int() || schema->GetInt() != 1 || !tabs) {
    return std::nullopt;
  }
  RemoteDevice device;
  device.id = id;
  if (const std::string* name = object.FindString("name")) {
    device.name = base::UTF8ToUTF16(*name);
  }
  // Covers both a missing name and one that is present but empty.
  if (device.name.empty()) {
    device.name = base::UTF8ToUTF16(id);
  }
  if (const std::string* updated_at = object.FindString("updated_at")) {
    base::Time time;
    if (ParseSnapshotTime(*updated_at, &time)) {
      device.updated_at = time;
    }
  }
  const std::string* state = object.FindString("state");
  // A missing or unknown state counts as still running.
  device.quit = state && *state == "quit";
  device.recording = object.FindBool("recording").value_or(true);
  if (const std::string* platform = object.FindString("platform")) {
    device.platform = *platform;
  }
  std::set<std::string> seen;
  for (const base::Value& value : *tabs) {
    const base::DictValue* element = value.GetIfDict();
    if (!element) {
      continue;
    }
    const std::string* tab_id = element->FindString("id");
    const std::string* url = element->FindString("url");
    // The insert stands last on purpose, so an id is recorded only for a tab that is kept. If the
    // first "tb_1" has no url and a second one has, the second is kept; if both have one, the
    // first wins.
    if (!tab_id || tab_id->empty() || !url || url->empty() ||
        !seen.insert(*tab_id).second) {
      continue;
    }
    DeviceTab tab;
    tab.id = *tab_id;
    tab.url = *url;
    if (const std::string* title = element->FindString("title")) {
      tab.title = base::UTF8ToUTF16(*title);
    }
    const base::Value* window = element->Find("window");
    // A negative or non-integer window leaves the tab in place with window 0.
    if (window && window->is_int() && window->GetInt() >= 0) {
      tab.window = window->GetInt();
    }
    device.tabs.push_back(std::move(tab));
  }
  return device;
}

// Plain code unit order, so "Zoe" comes before "anna". The id settles equal names, which keeps the
// order of two devices with the same name from changing between lists.
bool RemoteDeviceLess(const RemoteDevice& a, const RemoteDevice& b) {
  if (a.name != b.name) {
    return a.name < b.name;
  }
  return a.id < b.id;
}

void SortRemoteDevices(std::vector<RemoteDevice>& devices) {
  std::stable_sort(devices.begin(), devices.end(), RemoteDeviceLess);
}

// --- background file work --------------------------------------------------

void WriteSnapshotFile(const base::FilePath& sync_folder,
                       const base::FilePath& path,
                       const std::string& text) {
  // The sync folder is checked before anything is prepared beneath it, so that a missing one ends
  // the work here.
  if (path.empty() || !base::DirectoryExists(sync_folder)) {
    return;
  }
  // The logged time covers preparing the subfolder as well as the write with its retries.
  const base::TimeTicks start = base::TimeTicks::Now();
  if (!PrepareSyncSubfolder(path.DirName())) {
    return;
  }
  WriteSnapshotWithRetries(path, text);
  VLOG(1) << "halvex: device tabs written in "
          << (base::TimeTicks::Now() - start).InMicroseconds() << " us";
}

}  // namespace halvex
