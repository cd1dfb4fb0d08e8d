#include "halvex/browser/import/import_file_reader.h"

#include <cstdint>

#include "base/files/file.h"

namespace halvex {

base::FilePath ResolveImportPath(const base::FilePath& path) {
  base::FilePath resolved = base::MakeAbsoluteFilePath(path);
  return resolved.empty() ? path : resolved;
}

base::RegularFileRead ReadImportFile(const base::FilePath& path,
                                     std::string* contents,
                                     size_t max_size) {
  contents->clear();
  // The resolved path holds no link, so the regular-only open below follows
  // none: a link swapped in after the resolution is refused, not followed.
  base::File file(ResolveImportPath(path), base::File::FLAG_OPEN |
                                               base::File::FLAG_READ |
                                               base::File::FLAG_REGULAR_ONLY);
  if (file.IsValid()) {
    // A sparse or huge file is refused before any of it is read.
    const int64_t length = file.GetLength();
    if (length < 0) {
      return base::RegularFileRead::kFailed;
    }
    if (static_cast<uint64_t>(length) > max_size) {
      return base::RegularFileRead::kTooLarge;
    }
  }
  return base::ReadRegularFileToString(file, contents, max_size);
}

}  // namespace halvex
