// Starts the built `halvex` launcher as a child process of a test.
#ifndef BASE_TEST_LAUNCHER_PROCESS_H_
#define BASE_TEST_LAUNCHER_PROCESS_H_

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/test/spawned_process.h"
#include "base/time/time.h"

namespace base::test {

// How long a test waits for the launcher to reach a state or to quit: a
// sanitizer build on a machine busy with other builds starts slowly, so the
// slack is wide. Only a failing test waits this long.
inline constexpr TimeDelta kLauncherTimeout = Seconds(60);

// The launcher's command line over `user_data_dir`, then `extra_args`.
std::vector<std::string> LauncherArgv(const FilePath& user_data_dir,
                                      std::vector<std::string> extra_args = {});

// Starts the launcher over `user_data_dir` with `extra_args`, its standard
// error in `stderr_path`; `environment` as SpawnedProcess takes it.
std::unique_ptr<SpawnedProcess> SpawnLauncher(
    const FilePath& user_data_dir,
    const FilePath& stderr_path,
    std::vector<std::string> extra_args = {},
    std::vector<std::pair<std::string, std::string>> environment = {},
    SpawnedProcess::Environment inherit =
        SpawnedProcess::Environment::kInherit);

}  // namespace base::test

#endif  // BASE_TEST_LAUNCHER_PROCESS_H_
