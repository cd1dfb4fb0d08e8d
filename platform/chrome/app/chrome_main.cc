// The framework's entry point.
#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/files/file_operation_seam.h"
#include "base/files/file_path.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "chrome/browser/chrome_browser_main.h"
#include "chrome/browser/chrome_content_browser_client.h"
#include "chrome/browser/lifetime/application_lifetime.h"
#include "chrome/common/chrome_content_client.h"
#include "chrome/renderer/chrome_content_renderer_client.h"
#include "content/common/url_schemes.h"
#include "mac/user_defaults.h"

namespace {

#if defined(CHROME_FILE_OPERATION_EXIT_FOR_TESTING)
// Written when a run with the exit action ends by itself: the number of
// kill points it offered.
void ReportFileOperationsSeen() {
  const std::string line =
      "file operations seen: " +
      std::to_string(base::internal::FileOperationsSeenByExitForTesting()) +
      "\n";
  [[maybe_unused]] ssize_t written =
      ::write(STDERR_FILENO, line.data(), line.size());
}

// Test builds only: CHROME_EXIT_AT_FILE_OPERATION=<n> ends the process
// (exit code 86) at the n-th file operation inside the folders listed in
// CHROME_EXIT_FILE_OPERATION_FOLDERS (separated by ":"; every operation
// counts when it is unset), so that a crash test can stop the browser at
// every write in turn. A run that ends before the n-th writes "file
// operations seen: <count>" to standard error as it exits.
void InstallFileOperationExitForTesting() {
  const char* at = getenv("CHROME_EXIT_AT_FILE_OPERATION");
  int64_t n = 0;
  if (!at || !base::StringToInt64(at, &n) || n < 1) {
    return;
  }
  std::vector<base::FilePath> folders;
  if (const char* list = getenv("CHROME_EXIT_FILE_OPERATION_FOLDERS")) {
    for (const std::string& folder : base::SplitString(
             list, ":", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
      folders.emplace_back(folder);
    }
  }
  constexpr int kExitCode = 86;
  base::internal::ExitAtFileOperationForTesting(n, std::move(folders),
                                                kExitCode);
  atexit(&ReportFileOperationsSeen);
}
#endif

}  // namespace

extern "C" __attribute__((visibility("default"))) int
ChromeMain(int argc, const char** argv, const char* process_type) {
  // A file that reaches the process's size limit is a write that fails
  // (EFBIG, reported by the file calls), never a death halfway through
  // the write.
  signal(SIGXFSZ, SIG_IGN);
#if defined(CHROME_FILE_OPERATION_EXIT_FOR_TESTING)
  InstallFileOperationExitForTesting();
#endif
  base::CommandLine::Init(argc, argv);
  const base::CommandLine& command_line =
      *base::CommandLine::ForCurrentProcess();
  int verbosity = 0;
  if (command_line.HasSwitch("v") &&
      base::StringToInt(command_line.GetSwitchValueASCII("v"), &verbosity)) {
    logging::SetVlogVerbosity(verbosity);
  }
  // Every process knows the same schemes before it parses a URL.
  static ChromeContentClient content_client;
  content::SetContentClient(&content_client);
  content::RegisterContentSchemes();
  if (process_type && *process_type) {
    // Helper processes host no browser; a renderer sets up its engine's
    // scheme policy and has no pages to run.
    if (command_line.GetSwitchValueASCII("type") == "renderer") {
      // The renderer's features (its own HalvexOneWindow among them) come
      // from the switches the browser hands it.
      base::FeatureList::InitInstanceFromCommandLine(command_line);
      static ChromeContentRendererClient renderer_client;
      content_client.set_renderer(&renderer_client);
      renderer_client.RenderThreadStarted();
    }
    return 0;
  }
  static ChromeContentBrowserClient browser_client;
  content_client.set_browser(&browser_client);
  // The bundle identifier is the application's, declared by its build.
  mac::SetMainBundleIdentifier(MAC_BUNDLE_IDENTIFIER);
  LOG(INFO) << "Halvex starting";
  const int exit_code = ChromeBrowserMain(command_line);
  if (exit_code == 0 && chrome::IsRestartPending()) {
    // Everything is written and the user-data folder's lock is released:
    // the executable starts again in this process with the arguments it was
    // given (the switches of the flags page are read again from the local
    // state, not carried over).
    execv("/proc/self/exe", const_cast<char* const*>(argv));
    LOG(ERROR) << "Halvex cannot restart itself: " << strerror(errno);
  }
  return exit_code;
}
