/*
 * Replaces a file's contents by writing a temporary file beside the target and renaming it into
 * place. Keeping both in one folder puts them on one file system, which a rename needs. Failures
 * up to and including the rename end alike: the step is logged, the temporary file, if one was
 * made, is deleted, and the result is false. Once the rename has succeeded the result is true, and
 * a folder that cannot be flushed just adds a log line.
 */
#include "base/files/important_file_writer.h"

#include <errno.h>

#include <algorithm>
#include <limits>

#include "base/files/file.h"
#include "base/files/file_util.h"
#include "base/logging.h"

namespace base {
namespace {

void LogFailure(std::string_view histogram_suffix,
                const char* step,
                const FilePath& path,
                File::Error error) {
  // An empty suffix drops the dot as well: "Library" gives "WriteFileAtomically.Library: failed to
  // ...", an empty one "WriteFileAtomically: failed to ...".
  LOG(WARNING) << "WriteFileAtomically" << (histogram_suffix.empty() ? "" : ".")
               << histogram_suffix << ": failed to " << step << " for " << path
               << ": " << File::ErrorToString(error);
}

void DeleteTemporaryFile(const FilePath& temp_path,
                         std::string_view histogram_suffix) {
  if (!DeleteFile(temp_path)) {
    LogFailure(histogram_suffix, "delete the temporary file", temp_path,
               File::GetLastFileError());
  }
}

}  // namespace

// static
bool ImportantFileWriter::WriteFileAtomically(
    const FilePath& path,
    std::string_view data,
    std::string_view histogram_suffix) {
  FilePath temp_path;
  File temp = CreateAndOpenTemporaryFileInDir(path.DirName(), &temp_path);
  if (!temp.IsValid()) {
    LogFailure(histogram_suffix, "create the temporary file", path,
               temp.error_details());
    return false;
  }

  // File::Write takes int sizes; larger data goes in pieces.
  constexpr size_t kMaxPiece = std::numeric_limits<int>::max();
  size_t offset = 0;
  // Empty data skips the loop and yields an empty file. 3,000,000,000 bytes take two passes:
  // 2,147,483,647 at offset 0, then the remaining 852,516,353.
  while (offset < data.size()) {
    const int piece =
        static_cast<int>(std::min(kMaxPiece, data.size() - offset));
    if (temp.Write(static_cast<int64_t>(offset), data.data() + offset, piece) !=
        piece) {
      // Read before Close and the logging, since either may overwrite the last error.
      const File::Error error = File::GetLastFileError();
      temp.Close();
      LogFailure(histogram_suffix, "write the temporary file", path, error);
      DeleteTemporaryFile(temp_path, histogram_suffix);
      return false;
    }
    offset += static_cast<size_t>(piece);
  }

  // The data must be on disk before the rename, or a power cut could leave the target's name on a
  // file with missing contents.
  if (!temp.Flush()) {
    const File::Error error = File::GetLastFileError();
    temp.Close();
    LogFailure(histogram_suffix, "flush the temporary file", path, error);
    DeleteTemporaryFile(temp_path, histogram_suffix);
    return false;
  }
  temp.Close();

  File::Error replace_error = File::FILE_OK;
  if (!ReplaceFile(temp_path, path, &replace_error)) {
    LogFailure(histogram_suffix, "rename the temporary file over the target",
               path, replace_error);
    DeleteTemporaryFile(temp_path, histogram_suffix);
    return false;
  }
  // The new name is durable once the folder's entries are: flush the folder.
  // The file is in place whatever this gives, so a failure is only logged.
  File folder(path.DirName(), File::FLAG_OPEN | File::FLAG_READ);
  if (!folder.IsValid()) {
    LogFailure(histogram_suffix, "open the folder to flush it", path,
               folder.error_details());
  } else if (!folder.Flush()) {
    LogFailure(histogram_suffix, "flush the folder", path,
               File::GetLastFileError());
  }
  return true;
}

}  // namespace base
