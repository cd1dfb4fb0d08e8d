/*
 * Runs Node scripts in two ways, both of which first look for Node and the npm install through
 * MissingPiece(). RunNodeScript() starts the script through a shell, waits for it to end and reads
 * its two streams back from files in a temporary folder. NodeScriptSession spawns Node directly
 * with pipes on standard input and output, so that a test can exchange lines with it while it
 * runs; its standard error goes to a file that errors() reads. The session owns the process and
 * the pipe ends, and its destructor releases them.
 */
#include "base/test/node_script.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/spawned_process.h"

#ifndef HALVEX_NPM_DIR
#error "HALVEX_NPM_DIR must name the build folder's npm install"
#endif
#ifndef HALVEX_SOURCE_DIR
#error "HALVEX_SOURCE_DIR must name the source tree"
#endif

extern char** environ;

namespace base::test {
namespace {

// The first executable `name` on PATH.
std::optional<std::string> FindOnPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (true) {
    const size_t colon = rest.find(':');
    // Without a further colon `colon` is npos, and substr() then takes all that is left, so the
    // last folder needs no case of its own.
    const std::string_view dir = rest.substr(0, colon);
    // An empty entry, as in "/bin::/usr/bin", is skipped; the shell would take it for the current
    // folder.
    if (!dir.empty()) {
      std::string candidate = std::string(dir) + "/" + std::string(name);
      if (access(candidate.c_str(), X_OK) == 0) {
        return candidate;
      }
    }
    if (colon == std::string_view::npos) {
      return std::nullopt;
    }
    rest.remove_prefix(colon + 1);
  }
}

// Why a script cannot run: Node or the npm install missing; empty when it
// can. `node` receives Node's path.
std::string MissingPiece(std::string* node) {
  const std::optional<std::string> found = FindOnPath("node");
  if (!found) {
    return "Node.js is not on PATH: run tools/deps";
  }
  *node = *found;
  if (!PathExists(NpmDir().Append("node_modules"))) {
    return "the browser tests' npm packages are not installed in " +
           NpmDir().value() + ": run tools/npm_ci " +
           NpmDir().DirName().value();
  }
  return std::string();
}

}  // namespace

FilePath SourceDir() {
  return FilePath(HALVEX_SOURCE_DIR);
}

FilePath BrowserTestScriptDir() {
  return SourceDir().Append("test/browser");
}

FilePath NpmDir() {
  return FilePath(HALVEX_NPM_DIR);
}

NodeScriptResult RunNodeScript(const FilePath& script,
                               const std::vector<std::string>& args,
                               TimeDelta timeout) {
  NodeScriptResult result;
  std::string node;
  result.errors = MissingPiece(&node);
  if (!result.errors.empty()) {
    return result;
  }
  ScopedTempDir dir;
  if (!dir.CreateUniqueTempDir()) {
    result.errors = "no temporary folder for the script's output";
    return result;
  }
  const FilePath stdout_path = dir.GetPath().Append("stdout");
  const FilePath stderr_path = dir.GetPath().Append("stderr");
  // The shell sends standard output to its own file; SpawnedProcess keeps
  // standard error.
  std::vector<std::string> argv = {
      "/bin/sh", "-c", "exec \"$0\" \"$@\" >\"$HALVEX_NODE_STDOUT\"", node,
      script.value()};
  // After `sh -c` and its command, the next argument becomes $0, here Node, and the rest become
  // "$@", so arguments with spaces or quotes reach the script unchanged. `exec` puts Node in the
  // shell's place, so a signal to the process reaches Node itself.
  argv.insert(argv.end(), args.begin(), args.end());
  SpawnedProcess process(std::move(argv), stderr_path,
                         {{"HALVEX_NPM_DIR", NpmDir().value()},
                          {"HALVEX_NODE_STDOUT", stdout_path.value()}});
  if (!process.started()) {
    result.errors = "could not start " + node;
    return result;
  }
  std::optional<int> status = process.WaitForExit(timeout);
  if (!status) {
    // SIGTERM lets puppeteer close the Chromium it started.
    process.Stop(SIGTERM, Seconds(10));
  }
  // Read after the wait or the stop, so a script that ran out of time still hands back what it had
  // written until then.
  ReadFileToString(stdout_path, &result.output);
  result.errors = process.ReadStderr();
  if (!status) {
    result.errors += "\nthe script did not finish within " +
                     std::to_string(timeout.InSeconds()) + " s";
    return result;
  }
  // Only a script that ended within the timeout gets here; the earlier returns leave the exit code
  // at -1.
  result.exit_code = ExitCodeOf(*status);
  return result;
}

NodeScriptSession::NodeScriptSession(const FilePath& script,
                                     const std::vector<std::string>& args) {
  std::string node;
  start_error_ = MissingPiece(&node);
  if (!start_error_.empty()) {
    return;
  }
  if (!dir_.CreateUniqueTempDir()) {
    start_error_ = "no temporary folder for the script's errors";
    return;
  }
  int in_pipe[2];
  int out_pipe[2];
  // O_CLOEXEC keeps the original descriptors out of the child, while the copies that dup2 makes on
  // 0 and 1 stay open. If the child inherited the write end of its own standard input, it would
  // not see the end of input when the session closes its side.
  if (pipe2(in_pipe, O_CLOEXEC) != 0) {
    start_error_ = "no pipe";
    return;
  }
  if (pipe2(out_pipe, O_CLOEXEC) != 0) {
    close(in_pipe[0]);
    close(in_pipe[1]);
    start_error_ = "no pipe";
    return;
  }
  std::vector<std::string> argv = {node, script.value()};
  argv.insert(argv.end(), args.begin(), args.end());
  // These pointers lead into the strings of `argv`, which must not change or go away before
  // posix_spawn() has returned. The same holds for `env` below.
  std::vector<char*> argv_pointers;
  for (std::string& arg : argv) {
    argv_pointers.push_back(arg.data());
  }
  argv_pointers.push_back(nullptr);
  std::vector<std::string> env = {"HALVEX_NPM_DIR=" + NpmDir().value()};
  for (char** entry = environ; *entry; ++entry) {
    // An inherited HALVEX_NPM_DIR is left out so that the value set above is the only one in the
    // child's environment.
    if (!std::string_view(*entry).starts_with("HALVEX_NPM_DIR=")) {
      env.emplace_back(*entry);
    }
  }
  std::vector<char*> env_pointers;
  for (std::string& variable : env) {
    env_pointers.push_back(variable.data());
  }
  env_pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_pipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(
      &actions, STDERR_FILENO, dir_.GetPath().Append("stderr").value().c_str(),
      O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv_pointers[0], &actions, nullptr,
                  argv_pointers.data(), env_pointers.data()) == 0) {
    pid_ = pid;
  } else {
    start_error_ = "could not start " + node;
  }
  posix_spawn_file_actions_destroy(&actions);
  // The child's ends must be closed here: while this process held the write end of the output
  // pipe, ReadLine() would not see the end of the output after the script quits.
  close(in_pipe[0]);
  close(out_pipe[1]);
  // Stored even when the spawn failed, so that the destructor closes them; started() depends on
  // `pid_` alone.
  to_script_ = in_pipe[1];
  from_script_ = out_pipe[0];
}

NodeScriptSession::~NodeScriptSession() {
  if (to_script_ >= 0) {
    close(to_script_);
  }
  if (from_script_ >= 0) {
    close(from_script_);
  }
  if (pid_ > 0) {
    // SIGTERM lets puppeteer close the Chromium it started.
    kill(pid_, SIGTERM);
    int status = 0;
    // waitpid() with WNOHANG gives 0 while the child still runs, so this waits up to 100 times 50
    // ms, about 5 s.
    for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i) {
      usleep(50 * 1000);
    }
    // If the loop already collected the child, this call gives -1 instead of 0 and no SIGKILL is
    // sent to a process id that is no longer ours.
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
}

bool NodeScriptSession::WriteLine(const std::string& line) {
  if (!started()) {
    return false;
  }
  const std::string data = line + "\n";
  size_t done = 0;
  while (done < data.size()) {
    // A pipe may take only part of a long line, so each turn goes on from the bytes already
    // written.
    const ssize_t n = write(to_script_, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::optional<std::string> NodeScriptSession::ReadLine(TimeDelta timeout) {
  if (!started()) {
    return std::nullopt;
  }
  // A fixed deadline makes `timeout` cover the whole line, however many reads it takes or signals
  // interrupt it.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(timeout.InMilliseconds());
  while (true) {
    // The buffer is searched before waiting because one read can bring several lines; the rest
    // stay here for the next calls.
    const size_t newline = buffered_.find('\n');
    if (newline != std::string::npos) {
      std::string line = buffered_.substr(0, newline);
      buffered_.erase(0, newline + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return std::nullopt;
    }
    pollfd readable = {from_script_, POLLIN, 0};
    const int ready = poll(&readable, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      return std::nullopt;
    }
    char chunk[65536];
    const ssize_t n = read(from_script_, chunk, sizeof(chunk));
    if (n < 0 && errno == EINTR) {
      continue;
    }
    // 0 means that the script closed its output. Text left without a newline stays in `buffered_`
    // and is not returned.
    if (n <= 0) {
      return std::nullopt;
    }
    buffered_.append(chunk, static_cast<size_t>(n));
  }
}

std::string NodeScriptSession::errors() const {
  if (!start_error_.empty()) {
    return start_error_;
  }
  std::string text;
  ReadFileToString(dir_.GetPath().Append("stderr"), &text);
  return text;
}

}  // namespace base::test
