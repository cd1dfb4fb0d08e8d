// Runs a Node.js script for a test: the page-script tests drive headless
// Chromium (test/browser/chromium.mjs) or jsdom from the build folder's npm
// install (tools/npm_ci).
#ifndef BASE_TEST_NODE_SCRIPT_H_
#define BASE_TEST_NODE_SCRIPT_H_

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "base/time/time.h"

namespace base::test {

// A script that starts Chromium on a sanitizer build's busy machine may take
// a while; only a hanging one waits this long.
inline constexpr TimeDelta kNodeScriptTimeout = Seconds(180);

struct NodeScriptResult {
  // The script's exit code; -1 when it could not start, was stopped after
  // the timeout or ended by a signal.
  int exit_code = -1;
  // What it wrote to standard output.
  std::string output;
  // What it wrote to standard error, or why it did not run.
  std::string errors;

  bool ok() const { return exit_code == 0; }
};

// The source tree, fixed by the build so a test runs the same from CTest
// and on its own.
FilePath SourceDir();
// The source tree's folder of browser-test helpers (test/browser).
FilePath BrowserTestScriptDir();
// The build folder's npm install that the scripts load packages from.
FilePath NpmDir();

// Runs `script` under `node` (looked up on PATH) with `args` and
// HALVEX_NPM_DIR set to NpmDir(), waiting at most `timeout`. Node missing or
// the npm install missing are failures whose `errors` say what to run; they
// are never a reason to skip.
NodeScriptResult RunNodeScript(const FilePath& script,
                               const std::vector<std::string>& args = {},
                               TimeDelta timeout = kNodeScriptTimeout);

// A Node script that a test talks to line by line: what the test writes
// goes to its standard input, and its standard output is read a line at a
// time. Missing pieces are reported as RunNodeScript does. The script is
// killed when the session goes.
class NodeScriptSession {
 public:
  NodeScriptSession(const FilePath& script,
                    const std::vector<std::string>& args = {});
  NodeScriptSession(const NodeScriptSession&) = delete;
  NodeScriptSession& operator=(const NodeScriptSession&) = delete;
  ~NodeScriptSession();

  // Whether the script started; when not, errors() says why.
  bool started() const { return pid_ > 0; }
  // Writes `line` and a newline; false once the script is gone.
  bool WriteLine(const std::string& line);
  // The next line of the script's output without its newline, or nothing
  // when it ended or `timeout` passed first.
  std::optional<std::string> ReadLine(TimeDelta timeout = kNodeScriptTimeout);
  // What the script wrote to standard error so far, or why it did not run.
  std::string errors() const;

 private:
  pid_t pid_ = -1;
  int to_script_ = -1;
  int from_script_ = -1;
  std::string buffered_;
  std::string start_error_;
  ScopedTempDir dir_;
};

}  // namespace base::test

#endif  // BASE_TEST_NODE_SCRIPT_H_
