// The framework's entry point.
#include <cstdlib>

#include "base/command_line.h"
#include "base/logging.h"
#include "chrome/browser/chrome_browser_main.h"

extern "C" __attribute__((visibility("default"))) int
ChromeMain(int argc, const char** argv, const char* process_type) {
  base::CommandLine::Init(argc, argv);
  const base::CommandLine& command_line =
      *base::CommandLine::ForCurrentProcess();
  if (command_line.HasSwitch("v")) {
    logging::SetVlogVerbosity(
        std::atoi(command_line.GetSwitchValueASCII("v").c_str()));
  }
  if (process_type && *process_type) {
    // Helper processes host no browser.
    return 0;
  }
  LOG(INFO) << "Halvex starting";
  return ChromeBrowserMain(command_line);
}
