/*
 * Answers DIR_USER_DATA for PathService. An empty --user-data-dir ends the lookup with a failure,
 * a value given there is used next, and without one the default is built from the environment. The
 * chosen directory is created when missing. Failures return before *result is written, so the
 * caller's path stays as it was.
 */
#include "chrome/common/chrome_paths.h"

#include <stdlib.h>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/path_service.h"
#include "chrome/common/chrome_switches.h"

namespace chrome {
namespace {

constexpr char kUserDataDirName[] = "halvex";

// The --user-data-dir value of the current process, made absolute, or an
// empty path.
base::FilePath GetUserDataDirFromCommandLine() {
  // The current process's command line cannot be read before it is initialized; the empty path
  // then leads to the default.
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    return base::FilePath();
  }
  const base::FilePath value =
      base::CommandLine::ForCurrentProcess()->GetSwitchValuePath(
          switches::kUserDataDir);
  if (value.empty() || value.IsAbsolute()) {
    return value;
  }
  base::FilePath current;
  if (!base::GetCurrentDirectory(&current)) {
    return base::FilePath();
  }
  // With the current directory /tmp/x, the value "relative" becomes /tmp/x/relative.
  return current.Append(value);
}

}  // namespace

bool IsUserDataDirSwitchEmpty() {
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    return false;
  }
  const base::CommandLine* command_line =
      base::CommandLine::ForCurrentProcess();
  // HasSwitch() is needed because a missing switch and an empty one both give an empty path.
  return command_line->HasSwitch(switches::kUserDataDir) &&
         command_line->GetSwitchValuePath(switches::kUserDataDir).empty();
}

bool GetDefaultUserDataDirectory(base::FilePath* result) {
  // The XDG base-directory rules ignore a relative value.
  const char* config_home = ::getenv("XDG_CONFIG_HOME");
  base::FilePath config_dir;
  // An empty variable has '\0' as its first character, so it falls through to the home folder just
  // like an unset one.
  if (config_home && config_home[0] == '/') {
    config_dir = base::FilePath(config_home);
  } else {
    const base::FilePath home = base::GetHomeDir();
    if (home.empty()) {
      return false;
    }
    config_dir = home.Append(".config");
  }
  *result = config_dir.Append(kUserDataDirName);
  return true;
}

bool PathProvider(int key, base::FilePath* result) {
  switch (key) {
    case DIR_USER_DATA: {
      // Must come first: further down, an empty path already means "no switch" and selects the
      // default.
      if (IsUserDataDirSwitchEmpty()) {
        return false;
      }
      base::FilePath path = GetUserDataDirFromCommandLine();
      if (path.empty() && !GetDefaultUserDataDirectory(&path)) {
        return false;
      }
      // A plain file at this path is not a directory and cannot be made into one, so the lookup
      // fails.
      if (!base::DirectoryExists(path) && !base::CreateDirectory(path)) {
        return false;
      }
      *result = path;
      return true;
    }
    default:
      return false;
  }
}

void RegisterPathProvider() {
  base::PathService::RegisterProvider(&PathProvider, PATH_START, PATH_END);
}

}  // namespace chrome
