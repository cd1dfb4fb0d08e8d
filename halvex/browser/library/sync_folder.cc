/*
 * Reads and writes a directory in which each device has its own operation log, and works out where
 * that directory should be and how to show its path. ReadSyncFolder lists the logs, turns the
 * listing into a fingerprint and opens the logs only if the caller's previous fingerprint does not
 * match. No state is kept between calls, so the caller must hand back the fingerprint and stamps
 * itself. OpLogPath answers a malformed device id with an empty path, which the write functions
 * refuse. Appends are tried once, while whole-file replacements go through WithRetries.
 */
#include "halvex/browser/library/sync_folder.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/base_paths.h"
#include "base/command_line.h"
#include "base/files/file.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/strings/string_number_conversions.h"
#include "base/time/time.h"
#include "base/time/time_to_iso8601.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/sync_folder_files.h"
#include "halvex/browser/library/sync_switches.h"

namespace halvex {

namespace {

constexpr char kPlaceholderPrefix[] = ".";
constexpr const char* kPlaceholderSuffix = kSyncPlaceholderSuffix;

// Runs `write` up to `attempts` times, pausing 200, 400, 600 and 800 ms
// after the first four failures.
template <typename Write>
bool WithRetries(const base::FilePath& path, int attempts, Write write) {
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    if (write()) {
      return true;
    }
    // The last failure is not followed by a pause: five attempts wait 2000 ms in total, and a
    // single attempt never waits.
    if (attempt < attempts) {
      PauseBeforeWriteRetry(base::Milliseconds(200 * attempt));
    }
  }
  LOG(ERROR) << "halvex: cannot write " << path.value();
  return false;
}

}  // namespace

SyncFolderRead::SyncFolderRead() = default;
SyncFolderRead::SyncFolderRead(SyncFolderRead&&) noexcept = default;
SyncFolderRead& SyncFolderRead::operator=(SyncFolderRead&&) noexcept = default;
SyncFolderRead::~SyncFolderRead() = default;

// For example, "devices/a.jsonl" gives "devices/.a.jsonl.icloud".
base::FilePath PlaceholderPath(const base::FilePath& file) {
  return file.DirName().Append(kPlaceholderPrefix + file.BaseName().value() +
                               kPlaceholderSuffix);
}

bool IsSyncFolder(const base::FilePath& folder) {
  const base::FilePath library = folder.Append(kSyncLibraryFileName);
  return base::PathExists(folder.Append(kSyncMarkerFileName)) ||
         base::PathExists(library) ||
         base::PathExists(PlaceholderPath(library)) ||
         base::DirectoryExists(folder.Append(kSyncDevicesDirName));
}

void EnsureSyncFolderMarker(const base::FilePath& folder) {
  const base::FilePath marker = folder.Append(kSyncMarkerFileName);
  // An existing marker is left alone, so its "created" time stays that of the first write.
  if (base::PathExists(marker)) {
    return;
  }
  base::DictValue object;
  object.Set("created", base::TimeFormatAsIso8601(base::Time::Now()));
  object.Set("kind", kSyncMarkerKind);
  object.Set("version", kSyncMarkerVersion);
  std::optional<std::string> text = base::WriteJson(object);
  if (text) {
    base::ImportantFileWriter::WriteFileAtomically(marker, *text);
  }
}

base::FilePath OpLogPath(const base::FilePath& folder,
                         std::string_view device_id) {
  // The id becomes part of a file name, so its form is checked before any path is built from it.
  if (!IsDeviceIdForm(device_id)) {
    return base::FilePath();
  }
  return folder.Append(kSyncDevicesDirName)
      .Append(std::string(device_id) + kOpLogSuffix);
}

SyncFolderRead ReadSyncFolder(const base::FilePath& folder,
                              DeviceFileStamps previous_stamps,
                              const std::string& previous_fingerprint) {
  SyncFolderRead read;
  read.folder = folder;
  // Returning before the marker is written keeps a read from writing anything for a folder that
  // does not exist.
  if (!base::DirectoryExists(folder)) {
    return read;
  }
  read.exists = true;
  EnsureSyncFolderMarker(folder);
  NoteForeignSyncFolderEntries(folder);

  const base::FilePath devices = folder.Append(kSyncDevicesDirName);
  std::vector<SyncFolderEntry> logs =
      ListDeviceFiles(devices, kOpLogSuffix, SyncFolderPlace::kDevices);
  {
    base::FileEnumerator placeholders(
        devices, /*recursive=*/false,
        base::FileEnumerator::FILES | base::FileEnumerator::SHOW_SYM_LINKS,
        std::string(".*") + kOpLogSuffix + kPlaceholderSuffix);
    for (base::FilePath path = placeholders.Next(); !path.empty();
         path = placeholders.Next()) {
      ++read.placeholder_count;
    }
  }
  // Taken before the fingerprint check can clear `logs`, so the counts hold for an unchanged
  // folder too. Three logs and two placeholders give 5.
  read.file_count = static_cast<int64_t>(logs.size()) + read.placeholder_count;

  // The enumeration order is not something to rely on. Sorting makes equal listings give equal
  // fingerprints and fixes the order in which operations are returned.
  std::sort(logs.begin(), logs.end(),
            [](const SyncFolderEntry& a, const SyncFolderEntry& b) {
              return a.path.value() < b.path.value();
            });
  // The fingerprint names each log with its size and time, in path order.
  for (const SyncFolderEntry& log : logs) {
    // A 120-byte "a.jsonl" modified 5 seconds after the Unix epoch adds "a.jsonl:120:5000;".
    // Placeholders are not part of the fingerprint.
    read.fingerprint +=
        log.name + ":" + base::NumberToString(log.size) + ":" +
        base::NumberToString(
            log.last_modified.ToDeltaSinceUnixEpoch().InMilliseconds()) +
        ";";
  }

  // An empty previous fingerprint forces a full read. A folder without logs also has an empty
  // fingerprint, so it is never reported as unchanged.
  if (!previous_fingerprint.empty() &&
      previous_fingerprint == read.fingerprint) {
    read.unchanged = true;
    // With the list empty the loop below opens nothing, while the tab snapshots are still read.
    logs.clear();
  }
  for (const SyncFolderEntry& log : logs) {
    OpLogRead log_read = ReadOpLog(log.path);
    if (!log_read.read) {
      // One failed log does not stop the others. It is already in the fingerprint, so handing that
      // fingerprint back skips it until the listing changes; a caller that wants it retried must
      // look at this count.
      ++read.unread_count;
      continue;
    }
    read.ops.reserve(read.ops.size() + log_read.ops.size());
    for (SyncOp& op : log_read.ops) {
      read.ops.push_back(std::move(op));
    }
  }

  read.snapshots =
      ReadDeviceSnapshots(folder, folder, std::move(previous_stamps));
  return read;
}

bool AppendToOpLog(const base::FilePath& path, std::string_view text) {
  if (path.empty() || !PrepareSyncSubfolder(path.DirName())) {
    LOG(ERROR) << "halvex: cannot append to the log " << path.value();
    return false;
  }
  return AppendToSyncFolderFile(path, PlaceholderPath(path), text);
}

bool ReplaceOpLog(const base::FilePath& path, std::string_view text) {
  if (path.empty() || !PrepareSyncSubfolder(path.DirName())) {
    return false;
  }
  // A log missing without a placeholder passes this test and is created by the write below.
  if (!base::PathExists(path) && base::PathExists(PlaceholderPath(path))) {
    // Evicted since it was read: a new file would stand in for a log whose
    // lines this one may lack.
    LOG(WARNING) << "halvex: not compacting " << path.value()
                 << ": the log is not downloaded";
    return false;
  }
  // Repeating is harmless here because each attempt writes the complete text, whereas a repeated
  // append could add the same lines twice.
  return WithRetries(path, kFileWriteAttempts, [&] {
    return base::ImportantFileWriter::WriteFileAtomically(path, text);
  });
}

bool IsCompactionWorthWriting(uint64_t old_size, uint64_t new_size) {
  constexpr uint64_t kMinSaving = 16384;
  // The saving is added to the new size because subtracting unsigned sizes would wrap when the new
  // log is larger. From 100000 bytes, 69999 passes and 70000 does not. From 40000, 24000 fails
  // although it is 60 %, as it saves only 16000.
  return old_size >= new_size + kMinSaving && new_size * 10 < old_size * 7;
}

bool WriteSnapshotWithRetries(const base::FilePath& path,
                              std::string_view text,
                              int attempts) {
  if (path.empty()) {
    return false;
  }
  return WithRetries(path, attempts, [&] {
    return base::ImportantFileWriter::WriteFileAtomically(path, text);
  });
}

base::FilePath GetICloudDriveDirectory() {
  // ForCurrentProcess() needs an initialized command line; without one the switch counts as
  // absent.
  const base::CommandLine* command_line =
      base::CommandLine::InitializedForCurrentProcess()
          ? base::CommandLine::ForCurrentProcess()
          : nullptr;
  if (command_line &&
      command_line->HasSwitch(switches::kHalvexICloudDriveForTesting)) {
    return command_line->GetSwitchValuePath(
        switches::kHalvexICloudDriveForTesting);
  }
  base::FilePath home;
  if (!base::PathService::Get(base::DIR_HOME, &home) || home.empty()) {
    return base::FilePath();
  }
  return home.Append("Library")
      .Append("Mobile Documents")
      .Append("com~apple~CloudDocs");
}

namespace {

// The home folder from the path service; empty when it cannot be had.
base::FilePath HomeFolder() {
  base::FilePath home;
  if (!base::PathService::Get(base::DIR_HOME, &home)) {
    return base::FilePath();
  }
  return home;
}

// `path` written from `base`: " › " before each component below it.
std::string JoinBelow(const base::FilePath& base,
                      const base::FilePath& path,
                      std::string shown,
                      std::string_view separator) {
  base::FilePath relative;
  // False when `path` equals `base`, so the drive itself is shown by its name alone, with no
  // separator.
  if (base.AppendRelativePath(path, &relative)) {
    for (const std::string& component : relative.GetComponents()) {
      shown.append(separator);
      shown.append(component);
    }
  }
  return shown;
}

}  // namespace

base::FilePath GetDefaultSyncFolder() {
  if (HomeFolder().empty()) {
    return base::FilePath();
  }
  const base::FilePath drive = GetICloudDriveDirectory();
  // Only the drive has to exist; the folder returned below it may still be missing.
  if (drive.empty() || !base::DirectoryExists(drive)) {
    return base::FilePath();
  }
  return drive.Append(kLibraryFolderName);
}

std::string GetICloudDriveDisplayPath(const base::FilePath& folder) {
  const base::FilePath home = HomeFolder().StripTrailingSeparators();
  // A path that climbs with ".." is not known to lie where it seems to, so
  // it is shown as it was given.
  if (home.empty() || folder.ReferencesParent()) {
    return folder.value();
  }
  // Trailing separators are stripped on both sides so that "/Users/me/" compares equal to
  // "/Users/me".
  const base::FilePath path = folder.StripTrailingSeparators();
  const base::FilePath drive =
      GetICloudDriveDirectory().StripTrailingSeparators();
  // Tested before the home folder because the usual drive directory lies inside it and would
  // otherwise be shown as "~/Library/...".
  if (!drive.empty() && (path == drive || drive.IsParent(path))) {
    return JoinBelow(drive, path,
                     IsUiLanguageChinese() ? "iCloud 云盘" : "iCloud Drive",
                     " › ");
  }
  // IsParent() is false for equal paths, so home itself needs its own case.
  if (path == home) {
    return "~";
  }
  if (home.IsParent(path)) {
    return JoinBelow(home, path, "~", "/");
  }
  return folder.value();
}

}  // namespace halvex
