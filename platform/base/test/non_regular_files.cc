/*
 * Thin wrappers over mkfifo, bind and symlink that turn the outcome of the system call into a
 * bool, so an entry that already exists at the path makes them return false.
 */
#include "base/test/non_regular_files.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace base::test {

bool CreateFifo(const FilePath& path) {
  return ::mkfifo(path.value().c_str(), 0600) == 0;
}

bool CreateSocketFile(const FilePath& path) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  // The path and its terminating NUL must both fit in sun_path, so a path exactly as long as the
  // array is refused too.
  if (path.value().size() >= sizeof(address.sun_path)) {
    return false;
  }
  std::memcpy(address.sun_path, path.value().c_str(), path.value().size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) {
    return false;
  }
  const bool bound =
      ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return bound;
}

bool CreateLink(const FilePath& target, const FilePath& link) {
  return ::symlink(target.value().c_str(), link.value().c_str()) == 0;
}

}  // namespace base::test
