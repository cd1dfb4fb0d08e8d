// Entries that are not regular files, for tests of code that must refuse
// them: FIFOs, sockets and symbolic links.
#ifndef BASE_TEST_NON_REGULAR_FILES_H_
#define BASE_TEST_NON_REGULAR_FILES_H_

#include "base/files/file_path.h"

namespace base::test {

// A FIFO at `path` (mode 0600). False when it could not be made.
bool CreateFifo(const FilePath& path);
// A Unix socket bound at `path` and closed again, which leaves the socket
// file in place. False when it could not be made or `path` is too long.
bool CreateSocketFile(const FilePath& path);
// A symbolic link at `link` to `target`, which need not exist.
bool CreateLink(const FilePath& target, const FilePath& link);

}  // namespace base::test

#endif  // BASE_TEST_NON_REGULAR_FILES_H_
