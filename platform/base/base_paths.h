// The path keys base knows. Higher layers number theirs from their own
// PATH_START (chrome: 1000) and register a provider for them with
// PathService::RegisterProvider.
#ifndef BASE_BASE_PATHS_H_
#define BASE_BASE_PATHS_H_

namespace base {

class FilePath;

enum BasePathKey {
  PATH_START = 0,

  DIR_CURRENT,  // The current working directory.
  DIR_EXE,      // The directory holding FILE_EXE.
  FILE_EXE,     // The running executable.
  DIR_TEMP,     // The temporary directory ($TMPDIR or /tmp).
  DIR_HOME,     // The user's home directory.

  PATH_END
};

// The provider of the keys above.
bool PathProvider(int key, FilePath* result);

}  // namespace base

#endif  // BASE_BASE_PATHS_H_
