// The framework's entry point.
#include "base/command_line.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "chrome/browser/chrome_browser_main.h"
#include "mac/user_defaults.h"

extern "C" __attribute__((visibility("default"))) int
ChromeMain(int argc, const char** argv, const char* process_type) {
  base::CommandLine::Init(argc, argv);
  const base::CommandLine& command_line =
      *base::CommandLine::ForCurrentProcess();
  int verbosity = 0;
  if (command_line.HasSwitch("v") &&
      base::StringToInt(command_line.GetSwitchValueASCII("v"), &verbosity)) {
    logging::SetVlogVerbosity(verbosity);
  }
  if (process_type && *process_type) {
    // Helper processes host no browser.
    return 0;
  }
  // The bundle identifier is the application's, declared by its build.
  mac::SetMainBundleIdentifier(MAC_BUNDLE_IDENTIFIER);
  LOG(INFO) << "Halvex starting";
  return ChromeBrowserMain(command_line);
}
