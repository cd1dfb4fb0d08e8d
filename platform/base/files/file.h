// An open file. Move-only; the descriptor is closed on destruction.
//
//   base::File file(path, base::File::FLAG_OPEN | base::File::FLAG_READ);
//   if (!file.IsValid()) { ... file.error_details() ... }
//
// Exactly one of the FLAG_OPEN / FLAG_CREATE / FLAG_OPEN_ALWAYS /
// FLAG_CREATE_ALWAYS / FLAG_OPEN_TRUNCATED flags must be given. New files
// get the mode 0600.
#ifndef BASE_FILES_FILE_H_
#define BASE_FILES_FILE_H_

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "base/files/file_path.h"
#include "base/time/time.h"

namespace base {

class File {
 public:
  enum Flags : uint32_t {
    FLAG_OPEN = 1 << 0,            // Opens an existing file.
    FLAG_CREATE = 1 << 1,          // Creates a new file; fails if it exists.
    FLAG_OPEN_ALWAYS = 1 << 2,     // Opens, creating it when missing.
    FLAG_CREATE_ALWAYS = 1 << 3,   // Creates, truncating an existing one.
    FLAG_OPEN_TRUNCATED = 1 << 4,  // Opens an existing file and truncates it.
    FLAG_READ = 1 << 5,
    FLAG_WRITE = 1 << 6,
    FLAG_APPEND = 1 << 7,  // Every write goes to the end; implies writing.
    FLAG_WRITE_ATTRIBUTES = 1 << 8,
    // Opens only a regular file: a symbolic link at the path is not
    // followed, and a FIFO, socket or device neither blocks the open nor
    // stays open. Those fail with FILE_ERROR_NOT_A_FILE. For files that
    // others can replace; not with FLAG_CREATE_ALWAYS or
    // FLAG_OPEN_TRUNCATED, which would truncate before the check.
    FLAG_REGULAR_ONLY = 1 << 9,
  };

  enum Error {
    FILE_OK = 0,
    FILE_ERROR_FAILED = -1,
    FILE_ERROR_IN_USE = -2,
    FILE_ERROR_EXISTS = -3,
    FILE_ERROR_NOT_FOUND = -4,
    FILE_ERROR_ACCESS_DENIED = -5,
    FILE_ERROR_TOO_MANY_OPENED = -6,
    FILE_ERROR_NO_MEMORY = -7,
    FILE_ERROR_NO_SPACE = -8,
    FILE_ERROR_NOT_A_DIRECTORY = -9,
    FILE_ERROR_INVALID_OPERATION = -10,
    FILE_ERROR_SECURITY = -11,
    FILE_ERROR_ABORT = -12,
    FILE_ERROR_NOT_A_FILE = -13,
    FILE_ERROR_NOT_EMPTY = -14,
    FILE_ERROR_INVALID_URL = -15,
    FILE_ERROR_IO = -16,
    FILE_ERROR_MAX = -17,
  };

  enum Whence {
    FROM_BEGIN = 0,
    FROM_CURRENT = 1,
    FROM_END = 2,
  };

  struct Info {
    int64_t size = 0;
    bool is_directory = false;
    bool is_symbolic_link = false;
    Time last_modified;
    Time last_accessed;
    // The last status change (POSIX keeps no creation time).
    Time creation_time;

    // Fills the fields from a stat result.
    void FromStat(const struct stat& stat_info);
  };

  File() = default;
  File(const FilePath& path, uint32_t flags);
  // Takes ownership of an open descriptor.
  explicit File(int platform_file, bool async = false);
  explicit File(Error error_details);
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Opens |path|, closing what this object held before.
  void Initialize(const FilePath& path, uint32_t flags);

  bool IsValid() const { return fd_ >= 0; }
  // Whether FLAG_OPEN_ALWAYS or FLAG_CREATE_ALWAYS made a new file.
  bool created() const { return created_; }
  // Why the last open failed (FILE_OK after a successful one).
  Error error_details() const { return error_details_; }

  int GetPlatformFile() const { return fd_; }
  int TakePlatformFile();
  void Close();

  // Moves the position; returns the new one or -1.
  int64_t Seek(Whence whence, int64_t offset);

  // Reads |size| bytes from |offset|, fewer only at the end of the file.
  // Returns the count read, or -1 on error. Does not move the position.
  int Read(int64_t offset, char* data, int size);
  // The same at the current position, which it moves.
  int ReadAtCurrentPos(char* data, int size);
  // One read call: may return fewer bytes than asked before the end.
  int ReadNoBestEffort(int64_t offset, char* data, int size);

  // Writes all |size| bytes at |offset| (at the end for FLAG_APPEND).
  // Returns |size|, or -1 on error (part of the data may be written).
  int Write(int64_t offset, const char* data, int size);
  int WriteAtCurrentPos(const char* data, int size);

  int64_t GetLength();
  bool SetLength(int64_t length);
  // Makes the written data durable (fsync).
  bool Flush();
  bool SetTimes(Time last_access_time, Time last_modified_time);
  bool GetInfo(Info* info);

  const FilePath& path() const { return path_; }

  static Error OSErrorToFileError(int saved_errno);
  // The error of the last failed system call on this thread.
  static Error GetLastFileError();
  // "FILE_ERROR_NOT_FOUND" and so on.
  static std::string ErrorToString(Error error);

 private:
  friend File CreateAndOpenTemporaryFileInDir(const FilePath& dir,
                                              FilePath* temp_file);
  // An open descriptor of |path|, opened for reading and writing.
  File(int platform_file, const FilePath& path);

  int fd_ = -1;
  bool append_ = false;
  bool created_ = false;
  Error error_details_ = FILE_ERROR_FAILED;
  FilePath path_;
};

}  // namespace base

#endif  // BASE_FILES_FILE_H_
