// Writes files that must never be seen half-written.
#ifndef BASE_FILES_IMPORTANT_FILE_WRITER_H_
#define BASE_FILES_IMPORTANT_FILE_WRITER_H_

#include <string_view>

#include "base/files/file_path.h"

namespace base {

class ImportantFileWriter {
 public:
  // Writes |data| to a new temporary file in the folder of |path|, flushes
  // it to disk, closes it, renames it over |path| and flushes the folder,
  // so that the new name survives a power cut. Readers see either the old
  // file or the whole new one; a symbolic link at |path| is replaced, never
  // written through. On any failure the temporary file
  // is deleted, |path| is left as it was, the failing step is logged and
  // the result is false. |histogram_suffix| names the writer in the log.
  // The new file gets the mode 0600.
  static bool WriteFileAtomically(const FilePath& path,
                                  std::string_view data,
                                  std::string_view histogram_suffix = "");

  ImportantFileWriter() = delete;
};

}  // namespace base

#endif  // BASE_FILES_IMPORTANT_FILE_WRITER_H_
