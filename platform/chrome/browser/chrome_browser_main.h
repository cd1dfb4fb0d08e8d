// The browser process's main function: start-up, the UI loop, shutdown.
#ifndef CHROME_BROWSER_CHROME_BROWSER_MAIN_H_
#define CHROME_BROWSER_CHROME_BROWSER_MAIN_H_

#include <memory>
#include <vector>

#include "chrome/browser/chrome_browser_main_extra_parts.h"

namespace base {
class CommandLine;
}

// The steps of the browser's start-up that feature areas join.
class ChromeBrowserMainParts {
 public:
  ChromeBrowserMainParts();
  ChromeBrowserMainParts(const ChromeBrowserMainParts&) = delete;
  ChromeBrowserMainParts& operator=(const ChromeBrowserMainParts&) = delete;
  ~ChromeBrowserMainParts();

  void AddParts(std::unique_ptr<ChromeBrowserMainExtraParts> parts);

  // Runs before the first browser is made: the extra parts' steps, in the
  // order they were added.
  void PreBrowserStart();

 private:
  std::vector<std::unique_ptr<ChromeBrowserMainExtraParts>> extra_parts_;
};

// Sets up the user-data folder, the local state, the feature list and the
// default profile, then runs the UI loop until SIGINT or SIGTERM, and
// writes the preferences before it returns the exit code.
int ChromeBrowserMain(const base::CommandLine& command_line);

#endif  // CHROME_BROWSER_CHROME_BROWSER_MAIN_H_
