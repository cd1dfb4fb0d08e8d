// A program a test starts as a child process, with its standard error
// written to a file and some environment variables set.
#ifndef BASE_TEST_SPAWNED_PROCESS_H_
#define BASE_TEST_SPAWNED_PROCESS_H_

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/time/time.h"

namespace base::test {

class SpawnedProcess {
 public:
  // Whether the child sees the test's own environment besides the
  // variables given to it.
  enum class Environment { kInherit, kOnlyGiven };

  // Starts `argv` (argv[0] is the program's path) with the test's
  // environment plus `environment` (name, value), standard error going to
  // `stderr_path` (truncated). started() tells whether that worked.
  SpawnedProcess(
      std::vector<std::string> argv,
      const FilePath& stderr_path,
      std::vector<std::pair<std::string, std::string>> environment = {},
      Environment inherit = Environment::kInherit);
  SpawnedProcess(const SpawnedProcess&) = delete;
  SpawnedProcess& operator=(const SpawnedProcess&) = delete;
  // A process still running is killed (SIGKILL) and reaped.
  ~SpawnedProcess();

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // The wait status once the process has ended, waiting at most `timeout`;
  // nothing while it still runs.
  std::optional<int> WaitForExit(TimeDelta timeout);
  // Polls `condition` while the process runs: true once it holds, false
  // when the process ended first or `timeout` passed.
  bool WaitUntil(const std::function<bool()>& condition, TimeDelta timeout);
  // Sends `signal` unless the process has been reaped.
  void Signal(int signal);
  // Sends `signal` and waits at most `timeout` for the process to end: its
  // wait status, or nothing while it still runs.
  std::optional<int> Stop(int signal, TimeDelta timeout);
  // What the process wrote to standard error so far.
  std::string ReadStderr() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  FilePath stderr_path_;
};

// The exit code of a wait status, or -1 when the process did not exit
// (a signal ended it).
int ExitCodeOf(int status);

}  // namespace base::test

#endif  // BASE_TEST_SPAWNED_PROCESS_H_
