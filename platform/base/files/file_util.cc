/*
 * Reads, writes, copies, moves, deletes and describes files and directories by path, reaching the
 * system mostly through the file_seam calls. Results come back as return values, and the helpers
 * that hold descriptors restore errno after closing and cleaning up, so a caller sees the error
 * that caused the failure. Move tries a rename first and falls back to copying and deleting only
 * between file systems. Stat follows symbolic links while LinkStat describes the link itself;
 * copying and deleting trees rely on LinkStat so that they do not leave the tree through a link.
 */
#include "base/files/file_util.h"

#include "base/files/file_enumerator.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "base/files/file_operation_seam.h"
#include "base/logging.h"
#include "base/time/time.h"

namespace base {
namespace {

constexpr const char* kTempFilePrefix = kTemporaryFilePrefix;
// The most that one read asks for, and the size of the copy buffer.
constexpr size_t kReadChunk = 64 * 1024;

// Repeats the write until all of |data| is out, since one call may take only part: of 10 bytes, a
// first write of 4 leaves 6 for the next round. Empty data succeeds without a call. After a
// failure, the bytes already written stay in the file.
bool WriteAll(int fd,
              const FilePath& path,
              std::string_view data,
              bool append) {
  while (!data.empty()) {
    const ssize_t written =
        file_seam::Write(fd, path, data.data(), data.size(), append);
    if (written <= 0) {
      // A write of zero bytes sets no errno, so one is supplied; otherwise callers would report a
      // stale error, and retrying could loop forever.
      if (written == 0) {
        errno = EIO;
      }
      return false;
    }
    data.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Closes |fd| without letting close() change errno, so that the error of
// the call that failed before it is what callers see.
void CloseKeepingErrno(int fd) {
  const int saved = errno;
  file_seam::Close(fd);
  errno = saved;
}

// Reads |fd| from its position to the end into |*buffer|, stopping with
// kTooLarge after the first |max_size| bytes when there are more.
RegularFileRead ReadToLimit(int fd,
                            const FilePath& path,
                            std::string* buffer,
                            size_t max_size) {
  // |size| counts the bytes really read, while the buffer may be longer because it grows before
  // each read. The final resize cuts it back to |size|, also after an error, so the caller gets
  // what was read until then.
  size_t size = 0;
  RegularFileRead result = RegularFileRead::kRead;
  while (true) {
    // Ask for one byte beyond the limit to see whether there is more.
    const size_t room = max_size - size;
    // With a limit of 10 the first read asks for 11 bytes. Getting 11 means too large, and the
    // result is cut to 10; getting 10 leads to a read of 1 byte that returns 0 and confirms the
    // end. The addition cannot overflow, even for the largest size_t, because it happens only when
    // |room| is below the chunk size.
    const size_t want = room < kReadChunk ? room + 1 : kReadChunk;
    if (buffer->size() < size + want) {
      buffer->resize(size + want);
    }
    const ssize_t count =
        file_seam::Read(fd, path, buffer->data() + size, want);
    if (count < 0) {
      result = RegularFileRead::kFailed;
      break;
    }
    if (count == 0) {
      break;
    }
    size += static_cast<size_t>(count);
    if (size > max_size) {
      size = max_size;
      result = RegularFileRead::kTooLarge;
      break;
    }
  }
  buffer->resize(size);
  return result;
}

// Copies the bytes of the open |from_fd| into the open |to_fd|.
bool CopyContents(int from_fd,
                  const FilePath& from,
                  int to_fd,
                  const FilePath& to) {
  // Allocated once and reused for each round; only the |count| bytes just read are passed on.
  std::vector<char> buffer(kReadChunk);
  while (true) {
    const ssize_t count =
        file_seam::Read(from_fd, from, buffer.data(), buffer.size());
    if (count < 0) {
      return false;
    }
    if (count == 0) {
      return true;
    }
    if (!WriteAll(to_fd, to,
                  std::string_view(buffer.data(), static_cast<size_t>(count)),
                  /*append=*/false)) {
      return false;
    }
  }
}

// Copies a regular file to |to| (created or truncated with |mode|),
// flushed when |flush|. Deletes the partial copy on failure.
bool CopyRegularFile(const FilePath& from,
                     const FilePath& to,
                     mode_t mode,
                     bool flush) {
  // The source is opened first, so that a missing or unreadable source does not create or truncate
  // the target.
  const int from_fd = file_seam::Open(from, O_RDONLY, 0);
  if (from_fd < 0) {
    return false;
  }
  const int to_fd = file_seam::Open(to, O_WRONLY | O_CREAT | O_TRUNC, mode);
  if (to_fd < 0) {
    CloseKeepingErrno(from_fd);
    return false;
  }
  bool ok = CopyContents(from_fd, from, to_fd, to);
  if (ok && flush) {
    ok = file_seam::Flush(to_fd, to) == 0;
  }
  CloseKeepingErrno(from_fd);
  CloseKeepingErrno(to_fd);
  if (!ok) {
    // Unlink may change errno, and the caller needs the error of the copy.
    const int saved = errno;
    file_seam::Unlink(to);
    errno = saved;
  }
  return ok;
}

// Copies the tree at |from| to the new path |to|. Only regular files and
// directories are copied; anything else fails the copy (EINVAL). Without
// |recursive| the directories below |from| are left out.
bool CopyTree(const FilePath& from,
              const FilePath& to,
              bool recursive = true,
              bool top = true) {
  // LinkStat shows a link as a link, so it falls through to EINVAL below and is not followed. A
  // failure returns at once and leaves the entries made so far; MoveAcrossFileSystems removes them
  // itself.
  struct stat info;
  if (file_seam::LinkStat(from, &info) != 0) {
    return false;
  }
  if (S_ISREG(info.st_mode)) {
    return CopyRegularFile(from, to, info.st_mode & 07777, /*flush=*/true);
  }
  if (!S_ISDIR(info.st_mode)) {
    errno = EINVAL;
    return false;
  }
  // |top| is true only for the outermost call, so a copy that is not recursive still creates the
  // target directory and copies its files.
  if (!top && !recursive) {
    return true;
  }
  // The owner's permissions are added so that entries can be created inside: a source directory
  // with mode 0555 is copied as 0755.
  if (file_seam::MakeDirectory(to, (info.st_mode & 07777) | S_IRWXU) != 0) {
    return false;
  }
  std::vector<std::string> names;
  if (!file_seam::ReadDirectory(from, &names)) {
    return false;
  }
  for (const std::string& name : names) {
    if (!CopyTree(from.Append(name), to.Append(name), recursive,
                  /*top=*/false)) {
      return false;
    }
  }
  return true;
}

// Does by copying what rename cannot do between file systems. The source is deleted last, once the
// copy is complete, so an error before that point leaves it whole.
bool MoveAcrossFileSystems(const FilePath& from, const FilePath& to) {
  struct stat info;
  if (file_seam::LinkStat(from, &info) != 0) {
    return false;
  }
  if (S_ISREG(info.st_mode)) {
    // Copy beside the target first, so that |to| changes in one rename.
    std::string temp = to.DirName().Append(kTempFilePrefix).value() + "XXXXXX";
    const int to_fd = file_seam::MakeTemporaryFile(&temp);
    if (to_fd < 0) {
      return false;
    }
    const FilePath temp_path(temp);
    // A failed open does not return here, because the temporary file already exists; |ok| carries
    // the failure down to the clean-up.
    const int from_fd = file_seam::Open(from, O_RDONLY, 0);
    bool ok = from_fd >= 0;
    if (ok) {
      ok = CopyContents(from_fd, from, to_fd, temp_path);
      CloseKeepingErrno(from_fd);
    }
    // The temporary file does not have the source's permissions, so they are set on its
    // descriptor. The data is flushed before the rename, so that |to| does not get its new
    // contents before they are written out. The chain stops at the first failure, which keeps that
    // step's errno.
    ok = ok &&
         file_seam::SetDescriptorMode(to_fd, temp_path, info.st_mode & 07777) ==
             0 &&
         file_seam::Flush(to_fd, temp_path) == 0;
    CloseKeepingErrno(to_fd);
    ok = ok && file_seam::Rename(temp_path, to) == 0;
    if (!ok) {
      const int saved = errno;
      file_seam::Unlink(temp_path);
      errno = saved;
      return false;
    }
  } else if (S_ISDIR(info.st_mode)) {
    struct stat target;
    if (file_seam::LinkStat(to, &target) == 0) {
      // Only an empty directory may be replaced, as rename allows.
      if (!S_ISDIR(target.st_mode) || file_seam::RemoveDirectory(to) != 0) {
        errno = S_ISDIR(target.st_mode) ? ENOTEMPTY : ENOTDIR;
        return false;
      }
    }
    // CopyTree creates |to| itself, which is why an empty directory there had to be removed first.
    if (!CopyTree(from, to)) {
      const int saved = errno;
      // |to| did not exist when the copy began, so what is there now is the partial copy.
      DeletePathRecursively(to);
      errno = saved;
      return false;
    }
  } else {
    errno = EINVAL;
    return false;
  }
  // The copy is complete by now, so it is kept even if this fails. The move still returns false,
  // because the original, or part of it, remains.
  if (!DeletePathRecursively(from)) {
    LOG(ERROR) << "Move: copied " << from << " to " << to
               << " but cannot delete the original";
    return false;
  }
  return true;
}

bool CreateTemporaryDirInDirImpl(const FilePath& base_dir,
                                 FilePath::StringViewType prefix,
                                 FilePath* new_dir) {
  // The six X characters are the pattern that the call replaces in place, so the real name can be
  // read from the template only after it succeeds. On failure |new_dir| is left unchanged.
  std::string path_template = base_dir.Append(prefix).value() + "XXXXXX";
  if (!file_seam::MakeTemporaryDirectory(&path_template)) {
    return false;
  }
  *new_dir = FilePath(path_template);
  return true;
}

}  // namespace

bool ReadFileToString(const FilePath& path, std::string* contents) {
  return ReadFileToStringWithMaxSize(path, contents,
                                     std::numeric_limits<size_t>::max());
}

// On failure |contents| still holds what was read: the first |max_size| bytes of a larger file, or
// the bytes before an error. It may be null, and then only the result tells whether the file could
// be read within the limit.
bool ReadFileToStringWithMaxSize(const FilePath& path,
                                 std::string* contents,
                                 size_t max_size) {
  if (contents) {
    contents->clear();
  }
  const int fd = file_seam::Open(path, O_RDONLY, 0);
  if (fd < 0) {
    return false;
  }
  std::string buffer;
  const RegularFileRead result = ReadToLimit(fd, path, &buffer, max_size);
  CloseKeepingErrno(fd);
  if (contents) {
    *contents = std::move(buffer);
  }
  return result == RegularFileRead::kRead;
}

RegularFileRead ReadRegularFileToString(const FilePath& path,
                                        std::string* contents,
                                        size_t max_size) {
  File file(path, File::FLAG_OPEN | File::FLAG_READ | File::FLAG_REGULAR_ONLY);
  return ReadRegularFileToString(file, contents, max_size);
}

// |contents| is filled only on kRead and is empty for any other result, unlike in
// ReadFileToStringWithMaxSize. Reading begins at the file's current position and moves it.
RegularFileRead ReadRegularFileToString(File& file,
                                        std::string* contents,
                                        size_t max_size) {
  contents->clear();
  if (!file.IsValid()) {
    // The open has already failed, and its error tells a missing file and a wrong kind of file
    // apart from all other failures.
    switch (file.error_details()) {
      case File::FILE_ERROR_NOT_FOUND:
        return RegularFileRead::kMissing;
      case File::FILE_ERROR_NOT_A_FILE:
        return RegularFileRead::kNotRegular;
      default:
        return RegularFileRead::kFailed;
    }
  }
  std::string buffer;
  const RegularFileRead result =
      ReadToLimit(file.GetPlatformFile(), file.path(), &buffer, max_size);
  if (result == RegularFileRead::kRead) {
    *contents = std::move(buffer);
  }
  return result;
}

// Creates the file or empties an existing one before writing, so a failure part way leaves it
// shortened. Empty data gives an empty file.
bool WriteFile(const FilePath& path, std::string_view data) {
  const int fd = file_seam::Open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) {
    return false;
  }
  const bool ok = WriteAll(fd, path, data, /*append=*/false);
  CloseKeepingErrno(fd);
  return ok;
}

// There is no O_CREAT here, so appending to a missing file fails instead of creating it.
bool AppendToFile(const FilePath& path, std::string_view data) {
  const int fd = file_seam::Open(path, O_WRONLY | O_APPEND, 0);
  if (fd < 0) {
    return false;
  }
  const bool ok = WriteAll(fd, path, data, /*append=*/true);
  CloseKeepingErrno(fd);
  return ok;
}

// Follows links, so a link whose target is missing does not count as existing. Use IsLink to
// detect the link itself.
bool PathExists(const FilePath& path) {
  return !path.empty() && file_seam::Access(path, F_OK) == 0;
}

bool DirectoryExists(const FilePath& path) {
  struct stat info;
  return !path.empty() && file_seam::Stat(path, &info) == 0 &&
         S_ISDIR(info.st_mode);
}

bool PathIsWritable(const FilePath& path) {
  return !path.empty() && file_seam::Access(path, W_OK) == 0;
}

bool IsLink(const FilePath& path) {
  struct stat info;
  return !path.empty() && file_seam::LinkStat(path, &info) == 0 &&
         S_ISLNK(info.st_mode);
}

bool ReadSymbolicLink(const FilePath& symlink, FilePath* target) {
  char buffer[PATH_MAX];
  const ssize_t length =
      readlink(symlink.value().c_str(), buffer, sizeof(buffer));
  // readlink adds no terminating NUL, so the length is what bounds the text. A result that fills
  // the buffer may have been cut off and counts as a failure.
  if (length <= 0 || static_cast<size_t>(length) == sizeof(buffer)) {
    return false;
  }
  *target = FilePath(std::string(buffer, static_cast<size_t>(length)));
  // The target is returned as stored in the link; a relative one is relative to the link's
  // directory, not to the current one.
  return true;
}

bool CreateDirectory(const FilePath& path) {
  return CreateDirectoryAndGetError(path, nullptr);
}

// Creates |path| with any missing parents; a directory that already exists is a success. |error|
// may be null. Directories made before a failure are left in place.
bool CreateDirectoryAndGetError(const FilePath& path, File::Error* error) {
  if (error) {
    *error = File::FILE_OK;
  }
  struct stat info;
  if (!path.empty() && file_seam::Stat(path, &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      return true;
    }
    if (error) {
      *error = File::FILE_ERROR_EXISTS;
    }
    errno = EEXIST;
    return false;
  }
  // The missing directories, deepest first, up to the first path that
  // exists (a file there makes the mkdir below it fail with ENOTDIR).
  std::vector<FilePath> missing;
  // For "/a/b/c" where only "/a" exists, this collects "/a/b/c" and "/a/b" and stops at "/a". The
  // loop after it goes backwards, so each parent is made before its child.
  for (FilePath current = path;; current = current.DirName()) {
    if (!current.empty() && file_seam::Stat(current, &info) == 0) {
      break;
    }
    missing.push_back(current);
    if (current.DirName() == current) {
      break;  // The root or ".": nothing above to create.
    }
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (file_seam::MakeDirectory(*it, S_IRWXU) == 0) {
      continue;
    }
    // DirectoryExists may overwrite errno, so the reason for the failed creation is saved first.
    const int saved = errno;
    // Another process may have made it in between.
    if (DirectoryExists(*it)) {
      continue;
    }
    if (error) {
      *error = File::OSErrorToFileError(saved);
    }
    errno = saved;
    return false;
  }
  return true;
}

// A path that is already gone counts as deleted, also when one of its parents is not a directory.
// A link is removed itself and not its target, and a directory goes only if it is empty.
bool DeleteFile(const FilePath& path) {
  struct stat info;
  if (file_seam::LinkStat(path, &info) != 0) {
    return errno == ENOENT || errno == ENOTDIR;
  }
  if (S_ISDIR(info.st_mode)) {
    return file_seam::RemoveDirectory(path) == 0;
  }
  return file_seam::Unlink(path) == 0;
}

bool DeletePathRecursively(const FilePath& path) {
  struct stat info;
  if (file_seam::LinkStat(path, &info) != 0) {
    return errno == ENOENT || errno == ENOTDIR;
  }
  if (!S_ISDIR(info.st_mode)) {
    // ENOENT means that something else removed it after the LinkStat, which is the wanted outcome.
    return file_seam::Unlink(path) == 0 || errno == ENOENT;
  }
  std::vector<std::string> names;
  bool ok = file_seam::ReadDirectory(path, &names);
  for (const std::string& name : names) {
    // The recursive call stands before "&& ok" so that it still runs after an earlier failure. As
    // much as possible is deleted, and one failure makes the whole result false.
    ok = DeletePathRecursively(path.Append(name)) && ok;
  }
  if (file_seam::RemoveDirectory(path) != 0 && errno != ENOENT) {
    ok = false;
  }
  return ok;
}

bool Move(const FilePath& from, const FilePath& to) {
  if (from.empty() || to.empty()) {
    errno = ENOENT;
    return false;
  }
  if (file_seam::Rename(from, to) == 0) {
    return true;
  }
  // Only EXDEV, which rename gives for two different file systems, leads to a copy. Other errors
  // would not be cured by copying and are returned as they are.
  if (errno != EXDEV) {
    return false;
  }
  return MoveAcrossFileSystems(from, to);
}

// A plain rename with no fallback: between file systems it fails, where Move would copy. |error|
// may be null.
bool ReplaceFile(const FilePath& from, const FilePath& to, File::Error* error) {
  if (file_seam::Rename(from, to) == 0) {
    if (error) {
      *error = File::FILE_OK;
    }
    return true;
  }
  if (error) {
    *error = File::GetLastFileError();
  }
  return false;
}

// Follows links on both sides, so copying a link copies the contents of its target. Directories
// are refused.
bool CopyFile(const FilePath& from, const FilePath& to) {
  struct stat from_info;
  if (file_seam::Stat(from, &from_info) != 0) {
    return false;
  }
  if (S_ISDIR(from_info.st_mode)) {
    errno = EISDIR;
    return false;
  }
  struct stat to_info;
  // Device and inode together identify a file, so this also catches a hard link, or a symbolic
  // link that leads back to the source.
  if (file_seam::Stat(to, &to_info) == 0 &&
      to_info.st_dev == from_info.st_dev &&
      to_info.st_ino == from_info.st_ino) {
    errno = EINVAL;  // Truncating the target would destroy the source.
    return false;
  }
  // Only the ordinary permission bits are passed on, so 04755 becomes 0755, whereas CopyTree keeps
  // the special bits too.
  return CopyRegularFile(from, to, from_info.st_mode & 0777, /*flush=*/false);
}

// |from| must itself be a directory, since a link to one gives ENOTDIR here. |to| must not exist
// yet, because CopyTree creates it.
bool CopyDirectory(const FilePath& from, const FilePath& to, bool recursive) {
  struct stat from_info;
  if (file_seam::LinkStat(from, &from_info) != 0) {
    return false;
  }
  if (!S_ISDIR(from_info.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return CopyTree(from, to, recursive);
}

bool GetFileSize(const FilePath& path, int64_t* file_size) {
  File::Info info;
  if (!GetFileInfo(path, &info)) {
    return false;
  }
  *file_size = info.size;
  return true;
}

// Follows links, so the information describes the target. |info| is not touched on failure.
bool GetFileInfo(const FilePath& path, File::Info* info) {
  struct stat stat_info;
  if (file_seam::Stat(path, &stat_info) != 0) {
    return false;
  }
  info->FromStat(stat_info);
  return true;
}

bool TouchFile(const FilePath& path,
               const Time& last_accessed,
               const Time& last_modified) {
  auto to_timespec = [](Time time) {
    const int64_t us = time.ToDeltaSinceUnixEpoch().InMicroseconds();
    int64_t seconds = us / 1000000;
    int64_t remainder = us % 1000000;
    // Division rounds toward zero, but a timespec needs a fraction that is not negative. One
    // microsecond before the epoch gives 0 seconds and -1, which becomes -1 seconds and 999999
    // microseconds, or 999999000 nanoseconds.
    if (remainder < 0) {
      --seconds;
      remainder += 1000000;
    }
    struct timespec spec = {};
    spec.tv_sec = static_cast<time_t>(seconds);
    spec.tv_nsec = static_cast<long>(remainder * 1000);
    return spec;
  };
  const struct timespec times[2] = {to_timespec(last_accessed),
                                    to_timespec(last_modified)};
  return file_seam::SetTimes(path, times) == 0;
}

// On success the returned File takes over the open descriptor, and |temp_file| gets the name that
// was chosen. On failure the File carries the error and |temp_file| is unchanged.
File CreateAndOpenTemporaryFileInDir(const FilePath& dir, FilePath* temp_file) {
  std::string path_template = dir.Append(kTempFilePrefix).value() + "XXXXXX";
  const int fd = file_seam::MakeTemporaryFile(&path_template);
  if (fd < 0) {
    return File(File::GetLastFileError());
  }
  *temp_file = FilePath(path_template);
  return File(fd, *temp_file);
}

// Opens the file only to make it exist, which reserves the name; the caller gets just the path.
bool CreateTemporaryFileInDir(const FilePath& dir, FilePath* temp_file) {
  File file = CreateAndOpenTemporaryFileInDir(dir, temp_file);
  return file.IsValid();
}

bool CreateTemporaryFile(FilePath* temp_file) {
  FilePath dir;
  return GetTempDir(&dir) && CreateTemporaryFileInDir(dir, temp_file);
}

bool CreateNewTempDirectory(const FilePath::StringType& prefix,
                            FilePath* new_temp_path) {
  FilePath tmp;
  if (!GetTempDir(&tmp)) {
    return false;
  }
  // An empty prefix falls back to the common one for temporary files, while
  // CreateTemporaryDirInDir passes its prefix on as given.
  return CreateTemporaryDirInDirImpl(
      tmp, prefix.empty() ? FilePath::StringViewType(kTempFilePrefix) : prefix,
      new_temp_path);
}

bool CreateTemporaryDirInDir(const FilePath& base_dir,
                             FilePath::StringViewType prefix,
                             FilePath* new_dir) {
  return CreateTemporaryDirInDirImpl(base_dir, prefix, new_dir);
}

// A directory that cannot be read gives false as well, so false does not prove that it has
// entries.
bool IsDirectoryEmpty(const FilePath& dir) {
  std::vector<std::string> names;
  return file_seam::ReadDirectory(dir, &names) && names.empty();
}

// An unset TMPDIR and an empty one both lead to "/tmp". The directory is not checked for
// existence.
bool GetTempDir(FilePath* path) {
  const char* tmp = ::getenv("TMPDIR");
  *path = FilePath(tmp && *tmp ? tmp : "/tmp");
  return true;
}

// Appends the current time in milliseconds and counts up while the name is taken: if "x.bad-5"
// exists, "x.bad-6" is tried. The path is only chosen here; nothing is created or renamed.
FilePath GetUniqueBadFilePath(const FilePath& path) {
  int64_t ms = Time::Now().InMillisecondsSinceUnixEpoch();
  FilePath bad;
  do {
    bad = FilePath(path.value() + ".bad-" + std::to_string(ms));
    ++ms;
  } while (PathExists(bad));
  return bad;
}

// Tries HOME, then the user's entry in the password database, then the temporary directory, so the
// result is not empty.
FilePath GetHomeDir() {
  const char* home = ::getenv("HOME");
  if (home && *home) {
    return FilePath(home);
  }
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when it has no fixed limit, and then a default size is used. The strings of
  // |entry| point into this buffer, so it has to live until the path has been built from them.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  struct passwd entry;
  struct passwd* result = nullptr;
  // A return value of 0 with a null |result| means that the user has no entry, so both are tested.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) ==
          0 &&
      result && result->pw_dir && *result->pw_dir) {
    return FilePath(result->pw_dir);
  }
  FilePath tmp;
  GetTempDir(&tmp);
  return tmp;
}

bool GetCurrentDirectory(FilePath* path) {
  std::string cwd;
  if (!file_seam::GetCurrentDirectory(&cwd)) {
    return false;
  }
  *path = FilePath(cwd);
  return true;
}

// Resolves links and relative parts against the real file system, so the path has to exist. An
// empty result means failure.
FilePath MakeAbsoluteFilePath(const FilePath& input) {
  std::string resolved;
  if (input.empty() || !file_seam::RealPath(input, &resolved)) {
    return FilePath();
  }
  return FilePath(resolved);
}

// Succeeds only for an existing path that is not a directory; otherwise |normalized_path| keeps
// its old value.
bool NormalizeFilePath(const FilePath& path, FilePath* normalized_path) {
  const FilePath resolved = MakeAbsoluteFilePath(path);
  if (resolved.empty() || DirectoryExists(resolved)) {
    return false;
  }
  *normalized_path = resolved;
  return true;
}

// Adds up the sizes of the files at every depth, leaving out the directories themselves. An empty
// path from Next ends the walk, and GetInfo belongs to the entry that Next returned last, so it is
// called before moving on.
int64_t ComputeDirectorySize(const FilePath& root_path) {
  int64_t total = 0;
  FileEnumerator files(root_path, /*recursive=*/true, FileEnumerator::FILES);
  for (FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    total += files.GetInfo().GetSize();
  }
  return total;
}

}  // namespace base
