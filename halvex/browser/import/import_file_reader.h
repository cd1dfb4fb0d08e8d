// Whole-file reads of other browsers' data files. Those files lie in folders
// that other programs write, so anything can stand where a file is expected:
// a FIFO, a socket, a device, a link to one of them, a huge or sparse file.
#ifndef HALVEX_BROWSER_IMPORT_IMPORT_FILE_READER_H_
#define HALVEX_BROWSER_IMPORT_IMPORT_FILE_READER_H_

#include <cstddef>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"

namespace halvex {

// The largest data file read whole (an export of 50,000 favorites is about
// 15 MB); a larger one is unreadable.
inline constexpr size_t kMaxImportFileSize = size_t{256} * 1024 * 1024;

// Reads |path| whole when it is, after following links, a regular file of at
// most |max_size| bytes. Anything else is refused without blocking and
// without reading it: a dangling link or a link loop gives kNotRegular, a
// file larger than |max_size| kTooLarge. |*contents| is empty unless the
// result is kRead. Blocks on the file system.
base::RegularFileRead ReadImportFile(const base::FilePath& path,
                                     std::string* contents,
                                     size_t max_size = kMaxImportFileSize);

// |path| with its links resolved, or |path| itself when it cannot be
// resolved (missing, dangling, a loop), so that opening it then reports why.
base::FilePath ResolveImportPath(const base::FilePath& path);

}  // namespace halvex

#endif  // HALVEX_BROWSER_IMPORT_IMPORT_FILE_READER_H_
