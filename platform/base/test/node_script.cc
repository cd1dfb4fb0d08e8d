#include "base/test/node_script.h"

#include <signal.h>
#include <unistd.h>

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

namespace base::test {
namespace {

// The first executable `name` on PATH.
std::optional<std::string> FindOnPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (true) {
    const size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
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
  const std::optional<std::string> node = FindOnPath("node");
  if (!node) {
    result.errors = "Node.js is not on PATH: run tools/deps";
    return result;
  }
  if (!PathExists(NpmDir().Append("node_modules"))) {
    result.errors = "the browser tests' npm packages are not installed in " +
                    NpmDir().value() + ": run tools/npm_ci " +
                    NpmDir().DirName().value();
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
      "/bin/sh", "-c", "exec \"$0\" \"$@\" >\"$HALVEX_NODE_STDOUT\"", *node,
      script.value()};
  argv.insert(argv.end(), args.begin(), args.end());
  SpawnedProcess process(std::move(argv), stderr_path,
                         {{"HALVEX_NPM_DIR", NpmDir().value()},
                          {"HALVEX_NODE_STDOUT", stdout_path.value()}});
  if (!process.started()) {
    result.errors = "could not start " + *node;
    return result;
  }
  std::optional<int> status = process.WaitForExit(timeout);
  if (!status) {
    // SIGTERM lets puppeteer close the Chromium it started.
    process.Stop(SIGTERM, Seconds(10));
  }
  ReadFileToString(stdout_path, &result.output);
  result.errors = process.ReadStderr();
  if (!status) {
    result.errors += "\nthe script did not finish within " +
                     std::to_string(timeout.InSeconds()) + " s";
    return result;
  }
  result.exit_code = ExitCodeOf(*status);
  return result;
}

}  // namespace base::test
