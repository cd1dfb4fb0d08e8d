// The browser layer's path keys, answered by PathService once
// RegisterPathProvider() has run.
#ifndef CHROME_COMMON_CHROME_PATHS_H_
#define CHROME_COMMON_CHROME_PATHS_H_

namespace base {
class FilePath;
}  // namespace base

namespace chrome {

enum {
  PATH_START = 1000,

  // The user-data directory: the value of --user-data-dir when given (made
  // absolute against the current directory), else the default of
  // GetDefaultUserDataDirectory(). Created when missing. None when the
  // switch is given with an empty value: that is a mistake, not a request
  // for the default.
  DIR_USER_DATA = PATH_START,

  PATH_END
};

// Answers the keys above.
bool PathProvider(int key, base::FilePath* result);

// Registers PathProvider with PathService; calling it again does nothing.
void RegisterPathProvider();

// Whether the current process was given --user-data-dir with an empty value.
bool IsUserDataDirSwitchEmpty();

// $XDG_CONFIG_HOME/halvex when that variable holds an absolute path,
// else ~/.config/halvex. Touches nothing on disk.
bool GetDefaultUserDataDirectory(base::FilePath* result);

}  // namespace chrome

#endif  // CHROME_COMMON_CHROME_PATHS_H_
