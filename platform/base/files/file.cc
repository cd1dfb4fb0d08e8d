/*
 * Opens files and reads, writes and inspects them through the file_seam functions, with a File
 * object owning its descriptor until it is closed, moved away or taken. Initialize() turns the
 * FLAG_ bits into open flags and either stores a descriptor or records why it could not. The
 * operations that follow need a valid descriptor (checked) and report failure as -1 or false,
 * leaving the cause to errno, which GetLastFileError() translates. That call therefore has to come
 * before anything else that may change errno. |append_| remembers append mode, which makes Write()
 * ignore its offset.
 */
#include "base/files/file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <limits>
#include <utility>

#include "base/files/file_operation_seam.h"
#include "base/logging.h"

namespace base {
namespace {

// Nanoseconds below a full microsecond are cut off: 1,234,567 ns becomes 1,234 us.
Time TimeFromTimespec(const struct timespec& spec) {
  return Time::FromDeltaSinceUnixEpoch(Seconds(int64_t{spec.tv_sec}) +
                                       Microseconds(spec.tv_nsec / 1000));
}

// The way back from Time, with times before 1970 allowed. For -1 us the division gives 0 s and -1
// us, which is corrected to -1 s and 999,999,000 ns.
struct timespec TimespecFromTime(Time time) {
  const int64_t us = time.ToDeltaSinceUnixEpoch().InMicroseconds();
  int64_t seconds = us / 1000000;
  int64_t remainder = us % 1000000;
  // C++ division rounds toward zero, but tv_nsec must not be negative, so one second is borrowed.
  if (remainder < 0) {
    --seconds;
    remainder += 1000000;
  }
  struct timespec spec = {};
  spec.tv_sec = static_cast<time_t>(seconds);
  spec.tv_nsec = static_cast<long>(remainder * 1000);
  return spec;
}

}  // namespace

// |creation_time| is filled from st_ctim, the time of the last status change. |is_symbolic_link|
// can be true only for a stat that did not follow the link.
void File::Info::FromStat(const struct stat& stat_info) {
  is_directory = S_ISDIR(stat_info.st_mode);
  is_symbolic_link = S_ISLNK(stat_info.st_mode);
  size = stat_info.st_size;
  last_modified = TimeFromTimespec(stat_info.st_mtim);
  last_accessed = TimeFromTimespec(stat_info.st_atim);
  creation_time = TimeFromTimespec(stat_info.st_ctim);
}

File::File(const FilePath& path, uint32_t flags) {
  Initialize(path, flags);
}

File::File(int platform_file, bool async) : fd_(platform_file) {
  if (fd_ >= 0) {
    error_details_ = FILE_OK;
    // The descriptor was opened elsewhere, so append mode is asked from the system. If that fails,
    // the file counts as not appending.
    const int status = ::fcntl(fd_, F_GETFL);
    append_ = status != -1 && (status & O_APPEND);
  }
}

File::File(int platform_file, const FilePath& path)
    : fd_(platform_file), error_details_(FILE_OK), path_(path) {}

File::File(Error error_details) : error_details_(error_details) {}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      append_(other.append_),
      created_(other.created_),
      error_details_(other.error_details_),
      path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
  // Without this test a self-move would close the object's own descriptor. Otherwise the old one
  // is closed first, as overwriting it would leak it.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    append_ = other.append_;
    created_ = other.created_;
    error_details_ = other.error_details_;
    path_ = std::move(other.path_);
  }
  return *this;
}

File::~File() {
  Close();
}

void File::Initialize(const FilePath& path, uint32_t flags) {
  Close();
  path_ = path;
  created_ = false;
  append_ = false;

  const uint32_t disposition =
      flags & (FLAG_OPEN | FLAG_CREATE | FLAG_OPEN_ALWAYS | FLAG_CREATE_ALWAYS |
               FLAG_OPEN_TRUNCATED);
  // x & (x - 1) clears the lowest set bit, so zero is left when just one bit was set. With two
  // bits, as in 6 & 5 = 4, something remains and the check fails.
  CHECK(disposition != 0 && (disposition & (disposition - 1)) == 0)
      << "File needs exactly one of the open dispositions";

  const bool regular_only = flags & FLAG_REGULAR_ONLY;
  // What kind of file it is becomes known only after the open, and by then O_TRUNC would have done
  // its work.
  CHECK(!regular_only || (disposition != FLAG_CREATE_ALWAYS &&
                          disposition != FLAG_OPEN_TRUNCATED))
      << "FLAG_REGULAR_ONLY cannot truncate";

  // O_NOFOLLOW refuses a link as the last part of the path. O_NONBLOCK keeps the open from waiting
  // for the other end of a FIFO.
  int open_flags = regular_only ? O_NOFOLLOW | O_NONBLOCK : 0;
  // Appending implies writing, with or without FLAG_WRITE, so this case is looked at first.
  if (flags & FLAG_APPEND) {
    open_flags |= O_APPEND;
    open_flags |= (flags & FLAG_READ) ? O_RDWR : O_WRONLY;
    append_ = true;
  } else if ((flags & FLAG_READ) && (flags & FLAG_WRITE)) {
    open_flags |= O_RDWR;
  } else if (flags & FLAG_WRITE) {
    open_flags |= O_WRONLY;
  } else if (flags & FLAG_WRITE_ATTRIBUTES) {
    // Changing times needs only an open descriptor.
    open_flags |= O_RDONLY;
  } else {
    open_flags |= O_RDONLY;
  }

  // Readable and writable by the owner alone. The mode matters just for the opens that may create
  // a file.
  constexpr mode_t kMode = S_IRUSR | S_IWUSR;
  int fd = -1;
  switch (disposition) {
    case FLAG_OPEN:
      fd = file_seam::Open(path, open_flags, 0);
      break;
    case FLAG_CREATE:
      // O_EXCL makes the open fail when the name exists, so success means that this call made the
      // file.
      fd = file_seam::Open(path, open_flags | O_CREAT | O_EXCL, kMode);
      created_ = fd >= 0;
      break;
    case FLAG_OPEN_ALWAYS:
      // Try to make a new one first so that created() is exact.
      fd = file_seam::Open(path, open_flags | O_CREAT | O_EXCL, kMode);
      // Only EEXIST leads to the second open; other errors are reported as they are.
      if (fd >= 0) {
        created_ = true;
      } else if (errno == EEXIST) {
        fd = file_seam::Open(path, open_flags, 0);
      }
      break;
    case FLAG_CREATE_ALWAYS:
      fd = file_seam::Open(path, open_flags | O_CREAT | O_TRUNC, kMode);
      // Set for a file that existed and was emptied as well as for a new one.
      created_ = fd >= 0;
      break;
    case FLAG_OPEN_TRUNCATED:
      // Without O_CREAT a missing file is an error here, and |created_| stays false.
      fd = file_seam::Open(path, open_flags | O_TRUNC, 0);
      break;
  }
  if (fd < 0) {
    // O_NOFOLLOW fails on a link with ELOOP; a FIFO without a reader
    // refuses a non-blocking open for writing with ENXIO.
    error_details_ = regular_only && (errno == ELOOP || errno == ENXIO)
                         ? FILE_ERROR_NOT_A_FILE
                         : GetLastFileError();
    // |append_| was set before the open was tried, so it is undone to leave nothing behind from
    // the failed attempt.
    created_ = false;
    append_ = false;
    return;
  }
  if (regular_only) {
    struct stat info;
    // Asks about the open descriptor and not the path, so the answer is about the very file that
    // would be used, even if the name has come to mean another one.
    const bool stat_ok = file_seam::StatDescriptor(fd, path, &info) == 0;
    if (!stat_ok || !S_ISREG(info.st_mode)) {
      // The error is worked out before the close, which may change errno.
      error_details_ = stat_ok ? FILE_ERROR_NOT_A_FILE : GetLastFileError();
      file_seam::Close(fd);
      created_ = false;
      append_ = false;
      return;
    }
  }
  // Stored last, so the failing paths above leave the object without a descriptor.
  fd_ = fd;
  error_details_ = FILE_OK;
}

// The caller must close the descriptor from now on; Close() and the destructor find -1 and do
// nothing.
int File::TakePlatformFile() {
  return std::exchange(fd_, -1);
}

void File::Close() {
  if (fd_ >= 0) {
    // |fd_| is cleared as the number is handed over, so a second Close() cannot hit an unrelated
    // file that was given the same number since.
    file_seam::Close(std::exchange(fd_, -1));
  }
}

int64_t File::Seek(Whence whence, int64_t offset) {
  CHECK(IsValid());
  // Equal values let |whence| be passed on with a plain cast.
  static_assert(FROM_BEGIN == SEEK_SET && FROM_CURRENT == SEEK_CUR &&
                FROM_END == SEEK_END);
  return file_seam::Seek(fd_, path_, static_cast<off_t>(offset),
                         static_cast<int>(whence));
}

// Repeats short reads until |size| bytes are in or the file ends, so a smaller count means the end
// was reached. For size 100, reads of 60, 25 and 0 bytes return 85. An error returns -1 even when
// earlier passes have already put bytes into |data|.
int File::Read(int64_t offset, char* data, int size) {
  CHECK(IsValid());
  if (size < 0 || offset < 0) {
    return -1;
  }
  int total = 0;
  while (total < size) {
    const ssize_t result =
        file_seam::ReadAt(fd_, path_, data + total,
                          static_cast<size_t>(size - total), offset + total);
    if (result < 0) {
      return -1;
    }
    if (result == 0) {
      break;
    }
    total += static_cast<int>(result);
  }
  return total;
}

// The same loop as Read(), but going on from the file's current position, so no offset is passed.
int File::ReadAtCurrentPos(char* data, int size) {
  CHECK(IsValid());
  if (size < 0) {
    return -1;
  }
  int total = 0;
  while (total < size) {
    const ssize_t result = file_seam::Read(fd_, path_, data + total,
                                           static_cast<size_t>(size - total));
    if (result < 0) {
      return -1;
    }
    if (result == 0) {
      break;
    }
    total += static_cast<int>(result);
  }
  return total;
}

// One read without the loop, so a count below |size| does not by itself mean the end of the file.
int File::ReadNoBestEffort(int64_t offset, char* data, int size) {
  CHECK(IsValid());
  if (size < 0 || offset < 0) {
    return -1;
  }
  return static_cast<int>(
      file_seam::ReadAt(fd_, path_, data, static_cast<size_t>(size), offset));
}

int File::Write(int64_t offset, const char* data, int size) {
  CHECK(IsValid());
  // On Linux a descriptor opened with O_APPEND writes at the end whatever offset is given, so the
  // offset is dropped, and not checked either.
  if (append_) {
    return WriteAtCurrentPos(data, size);
  }
  if (size < 0 || offset < 0) {
    return -1;
  }
  int total = 0;
  while (total < size) {
    const ssize_t result = file_seam::WriteAt(fd_, path_, data + total,
                                              static_cast<size_t>(size - total),
                                              offset + total, /*append=*/false);
    // Zero counts as failure, unlike in Read(), as a write that makes no progress would keep the
    // loop going forever. Bytes written by earlier passes stay in the file although -1 is
    // returned.
    if (result <= 0) {
      return -1;
    }
    total += static_cast<int>(result);
  }
  return total;
}

int File::WriteAtCurrentPos(const char* data, int size) {
  CHECK(IsValid());
  if (size < 0) {
    return -1;
  }
  int total = 0;
  while (total < size) {
    // |append_| goes along so that the seam knows where the bytes will land.
    const ssize_t result = file_seam::Write(
        fd_, path_, data + total, static_cast<size_t>(size - total), append_);
    if (result <= 0) {
      return -1;
    }
    total += static_cast<int>(result);
  }
  return total;
}

int64_t File::GetLength() {
  CHECK(IsValid());
  struct stat info;
  if (file_seam::StatDescriptor(fd_, path_, &info) != 0) {
    return -1;
  }
  return info.st_size;
}

bool File::SetLength(int64_t length) {
  CHECK(IsValid());
  // A negative length is refused before any call is made.
  return length >= 0 &&
         file_seam::Truncate(fd_, path_, static_cast<off_t>(length)) == 0;
}

bool File::Flush() {
  CHECK(IsValid());
  return file_seam::Flush(fd_, path_) == 0;
}

bool File::SetTimes(Time last_access_time, Time last_modified_time) {
  CHECK(IsValid());
  // The order matters: access time first, modification time second.
  const struct timespec times[2] = {TimespecFromTime(last_access_time),
                                    TimespecFromTime(last_modified_time)};
  return file_seam::SetDescriptorTimes(fd_, path_, times) == 0;
}

bool File::GetInfo(Info* info) {
  CHECK(IsValid());
  struct stat stat_info;
  if (file_seam::StatDescriptor(fd_, path_, &stat_info) != 0) {
    return false;
  }
  // |info| is written only after the stat succeeded, so on failure it keeps its old contents.
  info->FromStat(stat_info);
  return true;
}

// static
File::Error File::OSErrorToFileError(int saved_errno) {
  // Several errno values share one Error, so the mapping cannot be reversed: a read-only file
  // system and missing permission both read as access denied. Values not listed become
  // FILE_ERROR_FAILED.
  switch (saved_errno) {
    case 0:
      return FILE_OK;
    case EACCES:
    case EPERM:
    case EROFS:
      return FILE_ERROR_ACCESS_DENIED;
    case EISDIR:
      return FILE_ERROR_NOT_A_FILE;
    case EBUSY:
    case ETXTBSY:
      return FILE_ERROR_IN_USE;
    case EEXIST:
      return FILE_ERROR_EXISTS;
    case EIO:
      return FILE_ERROR_IO;
    case ENOENT:
      return FILE_ERROR_NOT_FOUND;
    case ENFILE:
    case EMFILE:
      return FILE_ERROR_TOO_MANY_OPENED;
    case ENOMEM:
      return FILE_ERROR_NO_MEMORY;
    case ENOSPC:
    case EDQUOT:
      return FILE_ERROR_NO_SPACE;
    case ENOTDIR:
      return FILE_ERROR_NOT_A_DIRECTORY;
    case ENOTEMPTY:
      return FILE_ERROR_NOT_EMPTY;
    case EINVAL:
    case EBADF:
    case EXDEV:
      return FILE_ERROR_INVALID_OPERATION;
    default:
      return FILE_ERROR_FAILED;
  }
}

// static
File::Error File::GetLastFileError() {
  const Error error = OSErrorToFileError(errno);
  // This is asked after something failed, so an errno of 0 must not come out as success.
  return error == FILE_OK ? FILE_ERROR_FAILED : error;
}

// static
std::string File::ErrorToString(Error error) {
  // Has no default case, which lets compilers warn when a new Error value is not named here.
  // FILE_ERROR_MAX and values outside the enum reach the return at the end.
  switch (error) {
    case FILE_OK:
      return "FILE_OK";
    case FILE_ERROR_FAILED:
      return "FILE_ERROR_FAILED";
    case FILE_ERROR_IN_USE:
      return "FILE_ERROR_IN_USE";
    case FILE_ERROR_EXISTS:
      return "FILE_ERROR_EXISTS";
    case FILE_ERROR_NOT_FOUND:
      return "FILE_ERROR_NOT_FOUND";
    case FILE_ERROR_ACCESS_DENIED:
      return "FILE_ERROR_ACCESS_DENIED";
    case FILE_ERROR_TOO_MANY_OPENED:
      return "FILE_ERROR_TOO_MANY_OPENED";
    case FILE_ERROR_NO_MEMORY:
      return "FILE_ERROR_NO_MEMORY";
    case FILE_ERROR_NO_SPACE:
      return "FILE_ERROR_NO_SPACE";
    case FILE_ERROR_NOT_A_DIRECTORY:
      return "FILE_ERROR_NOT_A_DIRECTORY";
    case FILE_ERROR_INVALID_OPERATION:
      return "FILE_ERROR_INVALID_OPERATION";
    case FILE_ERROR_SECURITY:
      return "FILE_ERROR_SECURITY";
    case FILE_ERROR_ABORT:
      return "FILE_ERROR_ABORT";
    case FILE_ERROR_NOT_A_FILE:
      return "FILE_ERROR_NOT_A_FILE";
    case FILE_ERROR_NOT_EMPTY:
      return "FILE_ERROR_NOT_EMPTY";
    case FILE_ERROR_INVALID_URL:
      return "FILE_ERROR_INVALID_URL";
    case FILE_ERROR_IO:
      return "FILE_ERROR_IO";
    case FILE_ERROR_MAX:
      break;
  }
  return "FILE_ERROR_MAX";
}

}  // namespace base
