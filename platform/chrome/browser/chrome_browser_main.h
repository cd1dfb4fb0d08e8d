// The browser process's main function: start-up, the UI loop, shutdown.
#ifndef CHROME_BROWSER_CHROME_BROWSER_MAIN_H_
#define CHROME_BROWSER_CHROME_BROWSER_MAIN_H_

namespace base {
class CommandLine;
}

// Sets up the user-data folder, the local state, the feature list and the
// default profile, then runs the UI loop until SIGINT or SIGTERM, and
// writes the preferences before it returns the exit code.
int ChromeBrowserMain(const base::CommandLine& command_line);

#endif  // CHROME_BROWSER_CHROME_BROWSER_MAIN_H_
