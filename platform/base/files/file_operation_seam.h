// The one place where the file code calls the system. Every open, read,
// write, flush, rename, delete, directory creation, stat and directory
// listing made by base/files goes through a function here, and each of them
// first asks the test hook, which may make it fail as the system call would
// (result -1, errno set). base::test::ScopedFileFailureInjector
// (base/test/file_failure_injector.h) is the hook tests use.
//
// Closing a descriptor is not hookable: it always releases the descriptor,
// and after a successful flush it reports nothing that matters.
//
// This seam belongs to this stand-in of the platform, not to the platform
// it stands in for: it is here so that tests can fail, count and interrupt
// file operations. Outside base/files only tests and the launcher's crash
// test switch (ExitAtFileOperationForTesting) use it.
#ifndef BASE_FILES_FILE_OPERATION_SEAM_H_
#define BASE_FILES_FILE_OPERATION_SEAM_H_

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace base {

class FilePath;

enum class FileOperation {
  kOpen,             // open, also of new temporary files
  kRead,             // read, pread
  kWrite,            // write, pwrite
  kAppend,           // write to a file opened for appending
  kSeek,             // lseek
  kFlush,            // fsync
  kSetLength,        // ftruncate
  kStat,             // stat, lstat, fstat, access, realpath, getcwd
  kSetAttributes,    // utimensat, futimens, fchmod
  kRename,           // rename
  kDelete,           // unlink, rmdir
  kCreateDirectory,  // mkdir, also of new temporary directories
  kEnumerate,        // reading a directory's entries
};

const char* FileOperationToString(FileOperation operation);

namespace internal {

// Asked before each call with the kind, the path and, for a rename, the
// target (empty otherwise). Returns 0 to let the call run, or the errno
// value to fail it with. Calls are serialised while a hook is installed;
// the hook must not make file calls itself.
using FileOperationHook = std::function<
    int(FileOperation operation, const FilePath& path, const FilePath& target)>;

// Installs |hook| (null removes it) and returns the previous one.
FileOperationHook SetFileOperationHookForTesting(FileOperationHook hook);

// The "kill here" action of crash tests: installs a hook that ends the
// process with _exit(|exit_code|), before the call runs, at the |n|-th file
// operation (from 1) made after this call whose path or rename target is
// one of |folders| or lies inside one (every operation counts when
// |folders| is empty). A write or append chosen so puts the first half of
// its bytes on disk first: a kill in the middle of the write. The process
// dies with nothing flushed or unwound, as a kill at that instant would
// leave it, and the same |n| stops the same workload at the same place.
// Replaces any hook installed before.
void ExitAtFileOperationForTesting(int64_t n,
                                   std::vector<FilePath> folders,
                                   int exit_code);

// How many watched file operations the exit action installed last has seen
// (0 before one is installed). A run that ends by itself made that many:
// the sweep of a crash test has one kill point for each.
int64_t FileOperationsSeenByExitForTesting();

}  // namespace internal

// The wrapped calls. Each behaves as the system call it names (retrying on
// EINTR) and returns its result; |path| is the file a descriptor belongs
// to, used for the hook (it may be empty).
namespace file_seam {

int Open(const FilePath& path, int flags, mode_t mode);
// mkstemp on |template_path| (ending in "XXXXXX"), which receives the name.
int MakeTemporaryFile(std::string* template_path);
// mkdtemp on |template_path|, which receives the name.
bool MakeTemporaryDirectory(std::string* template_path);
void Close(int fd);

ssize_t Read(int fd, const FilePath& path, char* data, size_t size);
ssize_t ReadAt(int fd,
               const FilePath& path,
               char* data,
               size_t size,
               off_t offset);
// |append| says the descriptor was opened for appending (FileOperation
// kAppend instead of kWrite).
ssize_t Write(int fd,
              const FilePath& path,
              const char* data,
              size_t size,
              bool append);
ssize_t WriteAt(int fd,
                const FilePath& path,
                const char* data,
                size_t size,
                off_t offset,
                bool append);
off_t Seek(int fd, const FilePath& path, off_t offset, int whence);
int Flush(int fd, const FilePath& path);
int Truncate(int fd, const FilePath& path, off_t length);
int StatDescriptor(int fd, const FilePath& path, struct stat* info);
int SetDescriptorTimes(int fd,
                       const FilePath& path,
                       const struct timespec times[2]);
int SetDescriptorMode(int fd, const FilePath& path, mode_t mode);

int Stat(const FilePath& path, struct stat* info);
int LinkStat(const FilePath& path, struct stat* info);
int Access(const FilePath& path, int mode);
// realpath; false (errno set) on failure.
bool RealPath(const FilePath& path, std::string* resolved);
int SetTimes(const FilePath& path, const struct timespec times[2]);
int Rename(const FilePath& from, const FilePath& to);
int Unlink(const FilePath& path);
int RemoveDirectory(const FilePath& path);
int MakeDirectory(const FilePath& path, mode_t mode);
// getcwd.
bool GetCurrentDirectory(std::string* path);
// Reads the names of the entries of |path| (without "." and ".."), in the
// order the system gives them. False (errno set) when the directory cannot
// be opened or read.
bool ReadDirectory(const FilePath& path, std::vector<std::string>* names);

}  // namespace file_seam

}  // namespace base

#endif  // BASE_FILES_FILE_OPERATION_SEAM_H_
