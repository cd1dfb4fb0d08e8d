#include "halvex/browser/library/sync_folder_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>

#include "base/files/file.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/strings/string_util.h"
#include "halvex/browser/library/device_snapshot_read.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_records.h"
#include "halvex/browser/library/sync_folder.h"

namespace halvex {

namespace {

constexpr int kReadChunk = 64 * 1024;

bool IsDeviceIdChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

// What an entry that is not a regular file is, for the log.
const char* EntryKind(mode_t mode) {
  if (S_ISLNK(mode)) {
    return "a link";
  }
  if (S_ISDIR(mode)) {
    return "a directory";
  }
  if (S_ISFIFO(mode)) {
    return "a FIFO";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "a device";
  }
  return "not a regular file";
}

// Logs `message` about `path` the first time this process sees the pair:
// the folder is listed every few seconds, and an entry that stays costs one
// line. The pairs remembered are bounded, whatever the folder holds; past
// the bound they are forgotten and may be logged again.
void LogOnce(const base::FilePath& path, const std::string& message) {
  constexpr size_t kMaxRemembered = 4096;
  static base::NoDestructor<std::mutex> lock;
  static base::NoDestructor<std::set<std::string>> logged;
  {
    std::lock_guard<std::mutex> guard(*lock);
    if (logged->size() >= kMaxRemembered) {
      logged->clear();
    }
    if (!logged->insert(path.value() + '\n' + message).second) {
      return;
    }
  }
  LOG(WARNING) << "halvex: ignoring " << path.value() << ": " << message;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [](char a, char b) {
                       return base::ToLowerASCII(a) == base::ToLowerASCII(b);
                     }) != text.end();
}

// The names conflict copies get from the file-syncing services in common
// use: "<name>.sync-conflict-<date>-<time>-<device>.<ext>",
// "<name> (conflicted copy <date>).<ext>", "<name>.conflict…".
bool IsConflictCopyName(std::string_view name) {
  return ContainsIgnoringCase(name, ".sync-conflict-") ||
         ContainsIgnoringCase(name, " (conflicted copy ") ||
         ContainsIgnoringCase(name, ".conflict");
}

// A file the service writes while it receives one, renamed over the real
// name when complete.
bool IsServiceTemporaryName(std::string_view name) {
  return (name.starts_with(".syncthing.") || name.starts_with("~syncthing~")) &&
         name.ends_with(".tmp");
}

// The service's own markers: its folder marker, its kept versions and its
// list of names to leave alone.
bool IsServiceMarkerName(std::string_view name) {
  return name == ".stfolder" || name == ".stversions" || name == ".stignore";
}

// The names Halvex itself gives in any place of the folder: the temporary
// files of its atomic writes and the placeholders of files it waits for.
bool IsOwnTransientName(std::string_view name) {
  return name.starts_with(base::kTemporaryFilePrefix) ||
         (name.starts_with('.') && name.ends_with(kSyncPlaceholderSuffix));
}

// A backup Halvex keeps beside the folder's library when another library
// replaced it: "library.replaced-<ms>.json".
bool IsOwnFolderBackupName(std::string_view name) {
  constexpr std::string_view kPrefix = "library.replaced-";
  constexpr std::string_view kSuffix = ".json";
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix) ||
      name.size() == kPrefix.size() + kSuffix.size()) {
    return false;
  }
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(kSuffix.size());
  return std::all_of(name.begin(), name.end(), base::IsAsciiDigit<char>);
}

// What the end of a file of lines holds after its last line break.
struct FileTail {
  // The file's length, and the length up to and with its last line break.
  int64_t length = 0;
  int64_t lines_end = 0;
  // The bytes after the last line break are whole JSON text: a line whose
  // writer left out the final line break. A line cut short never is.
  bool whole_last_line = false;
};

// Reads the end of `file` backwards, in growing windows, until its last
// line break. Nothing when it cannot be read.
std::optional<FileTail> ReadFileTail(base::File& file) {
  FileTail tail;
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

// Opens the regular file at `path` for reading.
base::File OpenRegularFile(const base::FilePath& path) {
  return base::File(path, base::File::FLAG_OPEN | base::File::FLAG_READ |
                              base::File::FLAG_REGULAR_ONLY);
}

// Flushes the directory `dir`, so that a new name in it survives a power
// cut.
void FlushDirectory(const base::FilePath& dir) {
  base::File folder(dir, base::File::FLAG_OPEN | base::File::FLAG_READ);
  if (!folder.IsValid() || !folder.Flush()) {
    LOG(WARNING) << "halvex: cannot flush " << dir.value();
  }
}

}  // namespace

bool IsDeviceIdForm(std::string_view id) {
  constexpr size_t kPrefixLength = sizeof(kDeviceIdPrefix) - 1;
  if (id.size() <= kPrefixLength || id.size() > kMaxDeviceIdLength ||
      !id.starts_with(kDeviceIdPrefix)) {
    return false;
  }
  for (char c : id.substr(kPrefixLength)) {
    if (!IsDeviceIdChar(c)) {
      return false;
    }
  }
  return true;
}

std::optional<std::string> DeviceIdFromFileName(std::string_view name,
                                                std::string_view suffix) {
  if (!name.ends_with(suffix)) {
    return std::nullopt;
  }
  name.remove_suffix(suffix.size());
  if (!IsDeviceIdForm(name)) {
    return std::nullopt;
  }
  return std::string(name);
}

std::optional<std::string> ForeignSyncEntryReason(std::string_view name,
                                                  SyncFolderPlace place,
                                                  bool is_directory) {
  if (IsConflictCopyName(name)) {
    return "a conflict copy the file-syncing service left; Halvex does not "
           "read it";
  }
  if (IsServiceTemporaryName(name)) {
    return "a temporary file of the file-syncing service";
  }
  if (IsServiceMarkerName(name)) {
    return is_directory ? "a folder of the file-syncing service"
                        : "a file of the file-syncing service";
  }
  if (IsOwnTransientName(name)) {
    return std::nullopt;
  }
  switch (place) {
    case SyncFolderPlace::kTop:
      if (is_directory
              ? (name == kSyncDevicesDirName || name == kSyncTabsDirName)
              : (name == kSyncMarkerFileName || name == kSyncLibraryFileName ||
                 IsOwnFolderBackupName(name))) {
        return std::nullopt;
      }
      break;
    case SyncFolderPlace::kDevices:
      if (name.ends_with(kOpLogSuffix)) {
        return std::nullopt;
      }
      break;
    case SyncFolderPlace::kTabs:
      if (name.ends_with(kTabSnapshotSuffix)) {
        return std::nullopt;
      }
      break;
  }
  return is_directory ? "a folder Halvex does not use"
                      : "a file Halvex does not use";
}

void NoteForeignSyncFolderEntries(const base::FilePath& folder) {
  if (base::IsLink(folder)) {
    return;
  }
  base::FileEnumerator entries(folder, /*recursive=*/false,
                               base::FileEnumerator::FILES |
                                   base::FileEnumerator::DIRECTORIES |
                                   base::FileEnumerator::SHOW_SYM_LINKS);
  for (base::FilePath path = entries.Next(); !path.empty();
       path = entries.Next()) {
    const base::FileEnumerator::FileInfo info = entries.GetInfo();
    std::optional<std::string> reason =
        ForeignSyncEntryReason(info.GetName().value(), SyncFolderPlace::kTop,
                               S_ISDIR(info.stat().st_mode));
    if (reason) {
      LogOnce(path, *reason);
    }
  }
}

std::vector<SyncFolderEntry> ListDeviceFiles(const base::FilePath& dir,
                                             std::string_view suffix,
                                             SyncFolderPlace place) {
  std::vector<SyncFolderEntry> entries;
  if (base::IsLink(dir)) {
    LogOnce(dir, "a link stands where a folder should be");
    return entries;
  }
  base::FileEnumerator files(dir, /*recursive=*/false,
                             base::FileEnumerator::FILES |
                                 base::FileEnumerator::DIRECTORIES |
                                 base::FileEnumerator::SHOW_SYM_LINKS);
  for (base::FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    const base::FileEnumerator::FileInfo info = files.GetInfo();
    std::string name = info.GetName().value();
    const mode_t mode = info.stat().st_mode;
    // Conflict copies keep the suffix of the file they copy.
    if (!name.ends_with(suffix) || name.starts_with('.') ||
        IsConflictCopyName(name)) {
      if (std::optional<std::string> reason =
              ForeignSyncEntryReason(name, place, S_ISDIR(mode))) {
        LogOnce(path, *reason);
      }
      continue;
    }
    if (!S_ISREG(mode)) {
      LogOnce(path, std::string(EntryKind(mode)) + ", not a file");
      continue;
    }
    std::optional<std::string> id = DeviceIdFromFileName(name, suffix);
    if (!id) {
      LogOnce(path, "its name holds no device id");
      continue;
    }
    SyncFolderEntry entry;
    entry.path = std::move(path);
    entry.name = std::move(name);
    entry.device_id = std::move(*id);
    entry.size = info.GetSize();
    entry.last_modified = info.GetLastModifiedTime();
    entries.push_back(std::move(entry));
  }
  return entries;
}

SyncFileRead ReadSyncFolderFile(const base::FilePath& path,
                                std::string* contents,
                                int64_t max_size) {
  return base::ReadRegularFileToString(path, contents,
                                       static_cast<size_t>(max_size));
}

OpLogRead::OpLogRead() = default;
OpLogRead::OpLogRead(OpLogRead&&) noexcept = default;
OpLogRead& OpLogRead::operator=(OpLogRead&&) noexcept = default;
OpLogRead::~OpLogRead() = default;

OpLogRead ReadOpLog(const base::FilePath& path) {
  OpLogRead log;
  base::File file = OpenRegularFile(path);
  if (!file.IsValid()) {
    LOG(WARNING) << "halvex: cannot read " << path.value() << ": "
                 << base::File::ErrorToString(file.error_details());
    return log;
  }
  OpLineReader reader;
  std::string chunk(kReadChunk, '\0');
  while (true) {
    const int count = file.ReadAtCurrentPos(chunk.data(), kReadChunk);
    if (count < 0) {
      LOG(WARNING) << "halvex: cannot read " << path.value() << ": "
                   << base::File::ErrorToString(base::File::GetLastFileError());
      return log;
    }
    if (count == 0) {
      break;
    }
    reader.Add(std::string_view(chunk.data(), static_cast<size_t>(count)));
  }
  reader.Finish();
  log.read = true;
  log.ops = reader.TakeOps();
  log.skipped = reader.skipped();
  if (log.skipped.total() > 0) {
    LOG(WARNING) << "halvex: skipped " << log.skipped.total() << " line(s) of "
                 << path.value() << " (" << log.skipped.ToString() << ")";
  }
  return log;
}

bool PrepareSyncSubfolder(const base::FilePath& dir) {
  if (base::IsLink(dir)) {
    LOG(ERROR) << "halvex: not writing in " << dir.value()
               << ": it is a link, not a folder";
    return false;
  }
  if (!base::CreateDirectory(dir)) {
    LOG(ERROR) << "halvex: cannot create " << dir.value();
    return false;
  }
  return true;
}

bool AppendToSyncFolderFile(const base::FilePath& path,
                            const base::FilePath& placeholder,
                            std::string_view text) {
  constexpr uint32_t kOpenFlags = base::File::FLAG_READ |
                                  base::File::FLAG_APPEND |
                                  base::File::FLAG_REGULAR_ONLY;
  base::File file(path, base::File::FLAG_OPEN | kOpenFlags);
  bool created = false;
  if (!file.IsValid() &&
      file.error_details() == base::File::FILE_ERROR_NOT_FOUND) {
    if (!placeholder.empty() && base::PathExists(placeholder)) {
      LOG(ERROR) << "halvex: cannot append to " << path.value()
                 << ": the log is not downloaded yet";
      return false;
    }
    file.Initialize(path, base::File::FLAG_CREATE | kOpenFlags);
    created = file.IsValid();
    if (!file.IsValid() &&
        file.error_details() == base::File::FILE_ERROR_EXISTS) {
      // It arrived meanwhile: appended to, as any existing log.
      file.Initialize(path, base::File::FLAG_OPEN | kOpenFlags);
    } else if (!file.IsValid()) {
      LOG(ERROR) << "halvex: cannot write " << path.value() << ": "
                 << base::File::ErrorToString(file.error_details());
      return false;
    }
  }
  if (!file.IsValid()) {
    LOG(ERROR) << "halvex: cannot append to " << path.value() << ": "
               << base::File::ErrorToString(file.error_details());
    return false;
  }
  std::optional<FileTail> tail = ReadFileTail(file);
  if (!tail) {
    LOG(ERROR) << "halvex: cannot append to " << path.value();
    return false;
  }
  int64_t end = tail->length;
  std::string data;
  if (tail->lines_end < tail->length) {
    if (tail->whole_last_line) {
      data = "\n";
    } else {
      // Only this device appends to the file: a last line cut short is its
      // own append that a crash or a full disk interrupted.
      if (!file.SetLength(tail->lines_end)) {
        LOG(ERROR) << "halvex: cannot append to " << path.value();
        return false;
      }
      LOG(WARNING) << "halvex: dropped an unfinished line of "
                   << tail->length - tail->lines_end << " bytes at the end of "
                   << path.value();
      end = tail->lines_end;
    }
  }
  data.append(text);
  size_t offset = 0;
  while (offset < data.size()) {
    const int piece =
        static_cast<int>(std::min<size_t>(data.size() - offset, 1 << 30));
    if (file.Write(0, data.data() + offset, piece) != piece) {
      // Cut back off, so that the failed append leaves no partial line.
      file.SetLength(end);
      LOG(ERROR) << "halvex: cannot append to " << path.value();
      return false;
    }
    offset += static_cast<size_t>(piece);
  }
  if (!file.Flush()) {
    LOG(ERROR) << "halvex: cannot flush " << path.value();
    return false;
  }
  if (created) {
    FlushDirectory(path.DirName());
  }
  return true;
}

bool CopySyncFolderFile(const base::FilePath& from, const base::FilePath& to) {
  base::File source = OpenRegularFile(from);
  if (!source.IsValid()) {
    LOG(ERROR) << "halvex: cannot copy " << from.value() << ": "
               << base::File::ErrorToString(source.error_details());
    return false;
  }
  base::FilePath temp_path;
  base::File temp =
      base::CreateAndOpenTemporaryFileInDir(to.DirName(), &temp_path);
  bool ok = temp.IsValid();
  std::string chunk(kReadChunk, '\0');
  while (ok) {
    const int count = source.ReadAtCurrentPos(chunk.data(), kReadChunk);
    if (count <= 0) {
      ok = count == 0;
      break;
    }
    ok = temp.WriteAtCurrentPos(chunk.data(), count) == count;
  }
  ok = ok && temp.Flush();
  temp.Close();
  ok = ok && base::ReplaceFile(temp_path, to, nullptr);
  if (!ok) {
    if (!temp_path.empty()) {
      base::DeleteFile(temp_path);
    }
    LOG(ERROR) << "halvex: cannot copy " << from.value() << " to "
               << to.value();
    return false;
  }
  FlushDirectory(to.DirName());
  return true;
}

}  // namespace halvex
