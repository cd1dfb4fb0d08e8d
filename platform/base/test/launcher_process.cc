/*
 * Builds the launcher's command line from the path compiled in as HALVEX_LAUNCHER_PATH and hands
 * it to SpawnedProcess, whose ownership passes to the caller.
 */
#include "base/test/launcher_process.h"

namespace base::test {

std::vector<std::string> LauncherArgv(const FilePath& user_data_dir,
                                      std::vector<std::string> extra_args) {
  std::vector<std::string> argv = {HALVEX_LAUNCHER_PATH,
                                   "--user-data-dir=" + user_data_dir.value()};
  // `extra_args` is this function's own copy, so its strings can be moved out; they keep their
  // order after the user data switch.
  argv.insert(argv.end(), std::make_move_iterator(extra_args.begin()),
              std::make_move_iterator(extra_args.end()));
  return argv;
}

std::unique_ptr<SpawnedProcess> SpawnLauncher(
    const FilePath& user_data_dir,
    const FilePath& stderr_path,
    std::vector<std::string> extra_args,
    std::vector<std::pair<std::string, std::string>> environment,
    SpawnedProcess::Environment inherit) {
  return std::make_unique<SpawnedProcess>(
      LauncherArgv(user_data_dir, std::move(extra_args)), stderr_path,
      std::move(environment), inherit);
}

}  // namespace base::test
