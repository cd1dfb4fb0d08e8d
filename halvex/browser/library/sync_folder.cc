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
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/strings/string_number_conversions.h"
#include "base/time/time.h"
#include "base/time/time_to_iso8601.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/sync_switches.h"

namespace halvex {

namespace {

constexpr int kWriteAttempts = 5;
constexpr char kPlaceholderPrefix[] = ".";
constexpr char kPlaceholderSuffix[] = ".icloud";

// Runs `write` up to five times, pausing 200, 400, 600 and 800 ms after the
// first four failures.
template <typename Write>
bool WithRetries(const base::FilePath& path, Write write) {
  for (int attempt = 1; attempt <= kWriteAttempts; ++attempt) {
    if (write()) {
      return true;
    }
    if (attempt < kWriteAttempts) {
      PauseBeforeWriteRetry(base::Milliseconds(200 * attempt));
    }
  }
  LOG(ERROR) << "halvex: cannot write " << path.value();
  return false;
}

int64_t ModifiedMilliseconds(const base::FileEnumerator::FileInfo& info) {
  return info.GetLastModifiedTime().ToDeltaSinceUnixEpoch().InMilliseconds();
}

// What the end of an existing log holds after its last line break.
struct LogTail {
  // The log's length, and the length up to and with its last line break.
  int64_t length = 0;
  int64_t lines_end = 0;
  // The bytes after the last line break are whole JSON text: a line whose
  // writer left out the final line break. A line cut short never is.
  bool whole_last_line = false;
};

// Reads the end of the log at `path` backwards, in growing windows, until
// its last line break. Nothing when it cannot be opened or read.
std::optional<LogTail> ReadLogTail(base::File& file) {
  LogTail tail;
  tail.length = file.GetLength();
  if (tail.length < 0) {
    return std::nullopt;
  }
  int64_t window = 4096;
  std::string bytes;
  while (true) {
    const int64_t from = std::max<int64_t>(0, tail.length - window);
    bytes.resize(static_cast<size_t>(tail.length - from));
    if (!bytes.empty() &&
        file.Read(from, bytes.data(), static_cast<int>(bytes.size())) !=
            static_cast<int>(bytes.size())) {
      return std::nullopt;
    }
    const size_t newline = bytes.rfind('\n');
    if (newline != std::string::npos || from == 0) {
      const size_t start = newline == std::string::npos ? 0 : newline + 1;
      tail.lines_end = from + static_cast<int64_t>(start);
      const std::string_view last = std::string_view(bytes).substr(start);
      tail.whole_last_line =
          !last.empty() &&
          base::JSONReader::Read(last, base::JSON_PARSE_RFC, kOpLineMaxDepth)
              .has_value();
      return tail;
    }
    window *= 4;
  }
}

// Appends `text` to the existing log at `path`. A last line that is not a
// whole operation is this device's own append cut short by a crash or a
// full disk: it is dropped first. A whole last line without its line break
// gets one. An append that fails is cut back to the length before it, so
// that it leaves no partial line either.
bool AppendToExistingOpLog(const base::FilePath& path, std::string_view text) {
  base::File file(path, base::File::FLAG_OPEN | base::File::FLAG_READ |
                            base::File::FLAG_APPEND);
  if (!file.IsValid()) {
    return false;
  }
  std::optional<LogTail> tail = ReadLogTail(file);
  if (!tail) {
    return false;
  }
  int64_t end = tail->length;
  std::string data;
  if (tail->lines_end < tail->length) {
    if (tail->whole_last_line) {
      data = "\n";
    } else {
      if (!file.SetLength(tail->lines_end)) {
        return false;
      }
      LOG(WARNING) << "halvex: dropped an unfinished line of "
                   << tail->length - tail->lines_end << " bytes at the end of "
                   << path.value();
      end = tail->lines_end;
    }
  }
  data.append(text);
  if (file.Write(end, data.data(), static_cast<int>(data.size())) ==
      static_cast<int>(data.size())) {
    return true;
  }
  file.SetLength(end);
  return false;
}

}  // namespace

SyncFolderRead::SyncFolderRead() = default;
SyncFolderRead::SyncFolderRead(SyncFolderRead&&) noexcept = default;
SyncFolderRead& SyncFolderRead::operator=(SyncFolderRead&&) noexcept = default;
SyncFolderRead::~SyncFolderRead() = default;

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
  return folder.Append(kSyncDevicesDirName)
      .Append(std::string(device_id) + kOpLogSuffix);
}

SyncFolderRead ReadSyncFolder(const base::FilePath& folder,
                              DeviceFileStamps previous_stamps,
                              const std::string& previous_fingerprint) {
  SyncFolderRead read;
  if (!base::DirectoryExists(folder)) {
    return read;
  }
  read.exists = true;
  EnsureSyncFolderMarker(folder);

  const base::FilePath devices = folder.Append(kSyncDevicesDirName);
  std::vector<base::FilePath> logs;
  std::vector<std::string> entries;
  {
    base::FileEnumerator files(devices, /*recursive=*/false,
                               base::FileEnumerator::FILES,
                               std::string("*") + kOpLogSuffix);
    for (base::FilePath path = files.Next(); !path.empty();
         path = files.Next()) {
      const base::FileEnumerator::FileInfo info = files.GetInfo();
      entries.push_back(info.GetName().value() + ":" +
                        base::NumberToString(info.GetSize()) + ":" +
                        base::NumberToString(ModifiedMilliseconds(info)));
      logs.push_back(std::move(path));
    }
  }
  {
    base::FileEnumerator placeholders(
        devices, /*recursive=*/false, base::FileEnumerator::FILES,
        std::string(".*") + kOpLogSuffix + kPlaceholderSuffix);
    for (base::FilePath path = placeholders.Next(); !path.empty();
         path = placeholders.Next()) {
      ++read.placeholder_count;
    }
  }
  read.file_count = static_cast<int64_t>(logs.size()) + read.placeholder_count;

  std::sort(logs.begin(), logs.end(),
            [](const base::FilePath& a, const base::FilePath& b) {
              return a.value() < b.value();
            });
  std::sort(entries.begin(), entries.end());
  for (const std::string& entry : entries) {
    read.fingerprint += entry;
    read.fingerprint += ';';
  }

  if (!previous_fingerprint.empty() &&
      previous_fingerprint == read.fingerprint) {
    read.unchanged = true;
    logs.clear();
  }
  for (const base::FilePath& log : logs) {
    std::string text;
    if (!base::ReadFileToString(log, &text)) {
      ++read.unread_count;
      continue;
    }
    SyncOpList ops = ParseOpLines(text);
    read.ops.reserve(read.ops.size() + ops.size());
    for (SyncOp& op : ops) {
      read.ops.push_back(std::move(op));
    }
  }

  read.snapshots =
      ReadDeviceSnapshots(folder, folder, std::move(previous_stamps));
  return read;
}

bool AppendToOpLog(const base::FilePath& path, std::string_view text) {
  base::CreateDirectory(path.DirName());
  if (base::PathExists(path)) {
    if (!AppendToExistingOpLog(path, text)) {
      LOG(ERROR) << "halvex: cannot append to " << path.value();
      return false;
    }
    return true;
  }
  if (base::PathExists(PlaceholderPath(path))) {
    LOG(ERROR) << "halvex: cannot append to " << path.value()
               << ": the log is not downloaded yet";
    return false;
  }
  if (!base::WriteFile(path, text)) {
    // A partial first append would leave a cut line behind.
    base::DeleteFile(path);
    LOG(ERROR) << "halvex: cannot write " << path.value();
    return false;
  }
  return true;
}

bool ReplaceOpLog(const base::FilePath& path, std::string_view text) {
  if (!base::PathExists(path) && base::PathExists(PlaceholderPath(path))) {
    // Evicted since it was read: a new file would stand in for a log whose
    // lines this one may lack.
    LOG(WARNING) << "halvex: not compacting " << path.value()
                 << ": the log is not downloaded";
    return false;
  }
  return WithRetries(path, [&] {
    return base::ImportantFileWriter::WriteFileAtomically(path, text);
  });
}

bool IsCompactionWorthWriting(uint64_t old_size, uint64_t new_size) {
  constexpr uint64_t kMinSaving = 16384;
  return old_size >= new_size + kMinSaving && new_size * 10 < old_size * 7;
}

bool WriteSnapshotWithRetries(const base::FilePath& path,
                              std::string_view text) {
  return WithRetries(path, [&] { return base::WriteFile(path, text); });
}

base::FilePath GetDefaultSyncFolder() {
  base::FilePath drive;
  const base::CommandLine* command_line =
      base::CommandLine::InitializedForCurrentProcess()
          ? base::CommandLine::ForCurrentProcess()
          : nullptr;
  if (command_line &&
      command_line->HasSwitch(switches::kHalvexICloudDriveForTesting)) {
    drive = command_line->GetSwitchValuePath(
        switches::kHalvexICloudDriveForTesting);
  } else {
    base::FilePath home;
    if (!base::PathService::Get(base::DIR_HOME, &home) || home.empty()) {
      return base::FilePath();
    }
    drive = home.Append("Library")
                .Append("Mobile Documents")
                .Append("com~apple~CloudDocs");
  }
  if (drive.empty() || !base::DirectoryExists(drive)) {
    return base::FilePath();
  }
  return drive.Append(kLibraryFolderName);
}

}  // namespace halvex
