/*
 * Answers base's path keys, writing the path to the result and returning false for a key it does
 * not know or a path it cannot find.
 */
#include "base/base_paths.h"

#include "base/files/file_path.h"
#include "base/files/file_util.h"

namespace base {

bool PathProvider(int key, FilePath* result) {
  switch (key) {
    case DIR_CURRENT:
      return GetCurrentDirectory(result);
    case FILE_EXE: {
      const FilePath exe = MakeAbsoluteFilePath(FilePath("/proc/self/exe"));
      if (exe.empty()) {
        return false;
      }
      *result = exe;
      return true;
    }
    case DIR_EXE: {
      FilePath exe;
      // Goes through FILE_EXE so that both keys agree; *result stays untouched if that fails.
      if (!PathProvider(FILE_EXE, &exe)) {
        return false;
      }
      *result = exe.DirName();
      return true;
    }
    case DIR_TEMP:
      return GetTempDir(result);
    case DIR_HOME:
      *result = GetHomeDir();
      return !result->empty();
    default:
      return false;
  }
}

}  // namespace base
