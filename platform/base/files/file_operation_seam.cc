/*
 * Wraps the POSIX file calls so that tests can watch them, fail them or end the process at one.
 * Each wrapper except Close() first asks Refused(), which passes the operation and path to an
 * installed hook; a nonzero answer becomes errno and the wrapper fails, otherwise the real call
 * runs. The hook is process-wide and guarded by a lock, which an atomic flag skips when no hook is
 * set. The exit action is such a hook: it counts operations and, at a write, uses a thread-local
 * to have ExitIfThisWriteIsCut() write half the data first.
 */
#include "base/files/file_operation_seam.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include "base/files/file_path.h"
#include "base/no_destructor.h"

namespace base {
namespace {

std::atomic<bool> g_hook_installed{false};

// The watched operations the exit action has seen.
std::atomic<int64_t> g_exit_action_count{0};

// Set by the exit action when it stops the process at a write: the write
// then puts half its bytes on disk before the process ends with this code.
thread_local int t_exit_after_partial_write = 0;

// Ends the process with the exit action's code when it chose this write,
// after writing the first half of `size` bytes with `write`.
template <typename WriteCall>
void ExitIfThisWriteIsCut(size_t size, WriteCall write) {
  const int exit_code = t_exit_after_partial_write;
  if (exit_code == 0) {
    return;
  }
  // Half is rounded down: of 101 bytes 50 are written, of a single byte none.
  [[maybe_unused]] ssize_t written = write(size / 2);
  ::_exit(exit_code);
}

// Not destroyed at exit, like the hook below, so file calls made while other statics are torn down
// can still use it.
std::mutex& HookLock() {
  static NoDestructor<std::mutex> lock;
  return *lock;
}

internal::FileOperationHook& Hook() {
  static NoDestructor<internal::FileOperationHook> hook;
  return *hook;
}

// Returns true when the hook fails the call; errno then holds its error.
bool Refused(FileOperation operation,
             const FilePath& path,
             const FilePath& target = FilePath()) {
  if (!g_hook_installed.load(std::memory_order_acquire)) {
    return false;
  }
  std::lock_guard<std::mutex> guard(HookLock());
  // The hook may have been removed between the flag check and taking the lock.
  if (!Hook()) {
    return false;
  }
  // Runs with the lock held, so a hook must not make a call that asks Refused() again, nor replace
  // the hook: the mutex is not recursive.
  const int error = Hook()(operation, path, target);
  if (error == 0) {
    return false;
  }
  errno = error;
  return true;
}

// Repeats only a call that failed with EINTR, without asking the hook again. A short count is
// returned as it is, so a caller that needs all bytes has to loop.
template <typename Call>
auto RetryOnInterrupt(Call call) {
  auto result = call();
  while (result == -1 && errno == EINTR) {
    result = call();
  }
  return result;
}

}  // namespace

// Without a default case, compilers can warn about an enumerator that is not handled; the final
// return covers values outside the enum.
const char* FileOperationToString(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpen:
      return "open";
    case FileOperation::kRead:
      return "read";
    case FileOperation::kWrite:
      return "write";
    case FileOperation::kAppend:
      return "append";
    case FileOperation::kSeek:
      return "seek";
    case FileOperation::kFlush:
      return "flush";
    case FileOperation::kSetLength:
      return "set-length";
    case FileOperation::kStat:
      return "stat";
    case FileOperation::kSetAttributes:
      return "set-attributes";
    case FileOperation::kRename:
      return "rename";
    case FileOperation::kDelete:
      return "delete";
    case FileOperation::kCreateDirectory:
      return "create-directory";
    case FileOperation::kEnumerate:
      return "enumerate";
  }
  return "unknown";
}

namespace internal {

// Returns the previous hook so that the caller can put it back. Passing an empty hook clears the
// flag, and operations then skip the lock again.
FileOperationHook SetFileOperationHookForTesting(FileOperationHook hook) {
  std::lock_guard<std::mutex> guard(HookLock());
  FileOperationHook previous = std::move(Hook());
  Hook() = std::move(hook);
  g_hook_installed.store(static_cast<bool>(Hook()), std::memory_order_release);
  return previous;
}

// Ends the process at the n-th matching operation, counted from 1: with n = 3 two pass and the
// third is the last. With an n that is never reached it only counts. Empty |folders| match every
// operation. |exit_code| must be nonzero for a write to be cut, since zero in the thread-local
// means no cut. Replaces the hook set before.
void ExitAtFileOperationForTesting(int64_t n,
                                   std::vector<FilePath> folders,
                                   int exit_code) {
  auto inside = [folders](const FilePath& path) {
    if (folders.empty()) {
      return true;
    }
    return std::any_of(folders.begin(), folders.end(),
                       [&](const FilePath& folder) {
                         return path == folder || folder.IsParent(path);
                       });
  };
  g_exit_action_count.store(0);
  SetFileOperationHookForTesting([=](FileOperation operation,
                                     const FilePath& path,
                                     const FilePath& target) {
    // A rename counts when either of its ends is inside a folder; the other operations have no
    // target.
    if (!inside(path) && (target.empty() || !inside(target))) {
      return 0;
    }
    if (++g_exit_action_count < n) {
      return 0;
    }
    // One unbuffered line for the test's log, then nothing is flushed
    // or unwound: the process ends as a kill would end it. A write is cut
    // in the middle, as a kill or a full disk during it leaves it.
    const bool cut = operation == FileOperation::kWrite ||
                     operation == FileOperation::kAppend;
    const std::string line =
        std::string("file operation ") + std::to_string(n) + ": exit " +
        (cut ? "in the middle of " : "before ") +
        FileOperationToString(operation) + " " + path.value() + "\n";
    // A direct system call, because this seam's Write() would try to take the lock the hook
    // already runs under.
    [[maybe_unused]] ssize_t written =
        ::write(STDERR_FILENO, line.data(), line.size());
    if (cut) {
      // Returning 0 lets the write proceed; the same thread then reaches ExitIfThisWriteIsCut(),
      // which ends the process.
      t_exit_after_partial_write = exit_code;
      return 0;
    }
    ::_exit(exit_code);
  });
}

int64_t FileOperationsSeenByExitForTesting() {
  return g_exit_action_count.load();
}

}  // namespace internal

namespace file_seam {

int Open(const FilePath& path, int flags, mode_t mode) {
  if (Refused(FileOperation::kOpen, path)) {
    return -1;
  }
  // O_CLOEXEC is added to every open so that the descriptor is not inherited by a program started
  // with exec.
  return RetryOnInterrupt(
      [&] { return ::open(path.value().c_str(), flags | O_CLOEXEC, mode); });
}

// The hook sees the template as passed in. mkostemp() then writes the chosen name over the
// trailing XXXXXX in the caller's string, which holds the real path on success.
int MakeTemporaryFile(std::string* template_path) {
  if (Refused(FileOperation::kOpen, FilePath(*template_path))) {
    return -1;
  }
  return RetryOnInterrupt(
      [&] { return ::mkostemp(template_path->data(), O_CLOEXEC); });
}

bool MakeTemporaryDirectory(std::string* template_path) {
  if (Refused(FileOperation::kCreateDirectory, FilePath(*template_path))) {
    return false;
  }
  return ::mkdtemp(template_path->data()) != nullptr;
}

// Asks no hook, so a close is neither counted by the exit action nor made to fail.
void Close(int fd) {
  // Linux releases the descriptor even when close reports EINTR, so it is
  // never retried.
  ::close(fd);
}

// |path| only names the file for the hook; the read itself uses |fd|. The same holds for the other
// descriptor calls below.
ssize_t Read(int fd, const FilePath& path, char* data, size_t size) {
  if (Refused(FileOperation::kRead, path)) {
    return -1;
  }
  return RetryOnInterrupt([&] { return ::read(fd, data, size); });
}

ssize_t ReadAt(int fd,
               const FilePath& path,
               char* data,
               size_t size,
               off_t offset) {
  if (Refused(FileOperation::kRead, path)) {
    return -1;
  }
  return RetryOnInterrupt([&] { return ::pread(fd, data, size, offset); });
}

ssize_t Write(int fd,
              const FilePath& path,
              const char* data,
              size_t size,
              bool append) {
  // |append| only chooses the operation the hook sees. The system call is the same; appending
  // itself depends on how the descriptor was opened.
  if (Refused(append ? FileOperation::kAppend : FileOperation::kWrite, path)) {
    return -1;
  }
  ExitIfThisWriteIsCut(size,
                       [&](size_t count) { return ::write(fd, data, count); });
  return RetryOnInterrupt([&] { return ::write(fd, data, size); });
}

ssize_t WriteAt(int fd,
                const FilePath& path,
                const char* data,
                size_t size,
                off_t offset,
                bool append) {
  if (Refused(append ? FileOperation::kAppend : FileOperation::kWrite, path)) {
    return -1;
  }
  ExitIfThisWriteIsCut(
      size, [&](size_t count) { return ::pwrite(fd, data, count, offset); });
  return RetryOnInterrupt([&] { return ::pwrite(fd, data, size, offset); });
}

off_t Seek(int fd, const FilePath& path, off_t offset, int whence) {
  if (Refused(FileOperation::kSeek, path)) {
    return -1;
  }
  return ::lseek(fd, offset, whence);
}

int Flush(int fd, const FilePath& path) {
  if (Refused(FileOperation::kFlush, path)) {
    return -1;
  }
  return RetryOnInterrupt([&] { return ::fsync(fd); });
}

int Truncate(int fd, const FilePath& path, off_t length) {
  if (Refused(FileOperation::kSetLength, path)) {
    return -1;
  }
  return RetryOnInterrupt([&] { return ::ftruncate(fd, length); });
}

int StatDescriptor(int fd, const FilePath& path, struct stat* info) {
  if (Refused(FileOperation::kStat, path)) {
    return -1;
  }
  return ::fstat(fd, info);
}

int SetDescriptorTimes(int fd,
                       const FilePath& path,
                       const struct timespec times[2]) {
  if (Refused(FileOperation::kSetAttributes, path)) {
    return -1;
  }
  return ::futimens(fd, times);
}

int SetDescriptorMode(int fd, const FilePath& path, mode_t mode) {
  if (Refused(FileOperation::kSetAttributes, path)) {
    return -1;
  }
  return ::fchmod(fd, mode);
}

int Stat(const FilePath& path, struct stat* info) {
  if (Refused(FileOperation::kStat, path)) {
    return -1;
  }
  return ::stat(path.value().c_str(), info);
}

// Describes a link itself, where Stat() follows it. Both report kStat, so a hook cannot tell them
// apart by operation.
int LinkStat(const FilePath& path, struct stat* info) {
  if (Refused(FileOperation::kStat, path)) {
    return -1;
  }
  return ::lstat(path.value().c_str(), info);
}

int Access(const FilePath& path, int mode) {
  if (Refused(FileOperation::kStat, path)) {
    return -1;
  }
  return ::access(path.value().c_str(), mode);
}

bool RealPath(const FilePath& path, std::string* resolved) {
  if (Refused(FileOperation::kStat, path)) {
    return false;
  }
  // realpath() needs room for PATH_MAX bytes. The local buffer also leaves |resolved| unchanged on
  // failure.
  char buffer[PATH_MAX];
  if (!::realpath(path.value().c_str(), buffer)) {
    return false;
  }
  resolved->assign(buffer);
  return true;
}

int SetTimes(const FilePath& path, const struct timespec times[2]) {
  if (Refused(FileOperation::kSetAttributes, path)) {
    return -1;
  }
  return ::utimensat(AT_FDCWD, path.value().c_str(), times, 0);
}

// The one operation that gives the hook two paths. rename() replaces an existing file at |to| in
// one step.
int Rename(const FilePath& from, const FilePath& to) {
  if (Refused(FileOperation::kRename, from, to)) {
    return -1;
  }
  return ::rename(from.value().c_str(), to.value().c_str());
}

int Unlink(const FilePath& path) {
  if (Refused(FileOperation::kDelete, path)) {
    return -1;
  }
  return ::unlink(path.value().c_str());
}

// Reports kDelete, as Unlink() does. rmdir() fails on a directory that is not empty.
int RemoveDirectory(const FilePath& path) {
  if (Refused(FileOperation::kDelete, path)) {
    return -1;
  }
  return ::rmdir(path.value().c_str());
}

int MakeDirectory(const FilePath& path, mode_t mode) {
  if (Refused(FileOperation::kCreateDirectory, path)) {
    return -1;
  }
  return ::mkdir(path.value().c_str(), mode);
}

// No path is known before the call, so the hook gets an empty one.
bool GetCurrentDirectory(std::string* path) {
  if (Refused(FileOperation::kStat, FilePath())) {
    return false;
  }
  char buffer[PATH_MAX];
  if (!::getcwd(buffer, sizeof(buffer))) {
    return false;
  }
  path->assign(buffer);
  return true;
}

// Appends to |names| without clearing it. After a read error it returns false with the names found
// so far still in place, which FileEnumerator uses; a refused or failed open adds none.
bool ReadDirectory(const FilePath& path, std::vector<std::string>* names) {
  if (Refused(FileOperation::kEnumerate, path)) {
    return false;
  }
  DIR* dir = ::opendir(path.value().c_str());
  if (!dir) {
    return false;
  }
  std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, &::closedir);
  while (true) {
    // readdir() returns null both at the end and on an error, and changes errno only for an error,
    // so clearing it before each call tells the two apart.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      return errno == 0;
    }
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") {
      continue;
    }
    names->emplace_back(name);
  }
}

}  // namespace file_seam

}  // namespace base
