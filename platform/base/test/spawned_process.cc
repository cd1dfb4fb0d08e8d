/*
 * Starts a program with posix_spawn and follows it by polling waitpid. The constructor builds the
 * child's environment and sends its standard error to a file; pid_ stays -1 when the spawn fails.
 * WaitForExit() reaps the ended child and keeps its status in status_, and WaitUntil() and Stop()
 * go through it. Once status_ is set, the pid is not signalled or waited for again, since the
 * system may reuse it.
 */
#include "base/test/spawned_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "base/files/file_util.h"

extern char** environ;

namespace base::test {

SpawnedProcess::SpawnedProcess(
    std::vector<std::string> argv,
    const FilePath& stderr_path,
    std::vector<std::pair<std::string, std::string>> environment,
    Environment inherit)
    : stderr_path_(stderr_path) {
  std::vector<std::string> env;
  for (char** entry = environ; inherit == Environment::kInherit && *entry;
       ++entry) {
    const std::string variable(*entry);
    bool replaced = false;
    for (const auto& [name, value] : environment) {
      // The "=" keeps a given name from matching a longer one: "PATH" replaces "PATH=/bin" but not
      // "PATHEXT=x".
      replaced |= variable.starts_with(name + "=");
    }
    if (!replaced) {
      env.push_back(variable);
    }
  }
  for (const auto& [name, value] : environment) {
    env.push_back(name + "=" + value);
  }
  // These pointers refer into argv, and those below into env, so neither vector may change before
  // the spawn.
  std::vector<char*> argv_pointers;
  for (std::string& arg : argv) {
    argv_pointers.push_back(arg.data());
  }
  argv_pointers.push_back(nullptr);
  std::vector<char*> env_pointers;
  for (std::string& variable : env) {
    env_pointers.push_back(variable.data());
  }
  env_pointers.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
                                   stderr_path.value().c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv_pointers[0], &actions, nullptr,
                  argv_pointers.data(), env_pointers.data()) == 0) {
    pid_ = pid;
  }
  posix_spawn_file_actions_destroy(&actions);
}

SpawnedProcess::~SpawnedProcess() {
  if (started() && !status_) {
    // SIGKILL cannot be caught or ignored, so the blocking waitpid below does not hang on a child
    // that handles signals.
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

std::optional<int> SpawnedProcess::WaitForExit(TimeDelta timeout) {
  if (!started() || status_) {
    return status_;
  }
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(timeout.InMilliseconds());
  while (true) {
    int status = 0;
    // Checked before the deadline, so a zero timeout still polls once, which WaitUntil() relies
    // on.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = status;
      return status_;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool SpawnedProcess::WaitUntil(const std::function<bool()>& condition,
                               TimeDelta timeout) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(timeout.InMilliseconds());
  while (started() && !WaitForExit(TimeDelta())) {
    if (condition()) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

void SpawnedProcess::Signal(int signal) {
  // A child that has ended but is not reaped still holds its pid, so the signal cannot reach
  // another process.
  if (started() && !status_) {
    kill(pid_, signal);
  }
}

std::optional<int> SpawnedProcess::Stop(int signal, TimeDelta timeout) {
  Signal(signal);
  return WaitForExit(timeout);
}

std::string SpawnedProcess::ReadStderr() const {
  std::string text;
  ReadFileToString(stderr_path_, &text);
  return text;
}

int ExitCodeOf(int status) {
  // WEXITSTATUS has a meaning only when WIFEXITED holds: exit 3 gives 3, an end by SIGTERM gives
  // -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace base::test
