// Addresses that reach the browser from outside a page's own tab (the
// command line of a launch, other applications) open as pages of the
// Temporary Box of a shell window, through the links queue. With the
// feature off nothing takes them: every answer is "not taken", so the
// platform opens them as tabs.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_LINKS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_LINKS_H_

#include <vector>

#include "url/gurl.h"

class Profile;

namespace halvex {

// Queues the valid addresses among `urls` for the Temporary Box of the
// first main shell window; they open once that window is ready. True when
// they were taken: the feature is on and at least one address is valid.
bool QueueLinksForBox(Profile* profile, const std::vector<GURL>& urls);

// Whether a main shell window with a browser exists.
bool HasShellWindow();

// What the shell windows answer; installed by tests in place of the links
// queue. Asked only with the feature on, and QueueLinksForBox only with
// valid addresses.
class ShellLinksHandler {
 public:
  virtual ~ShellLinksHandler() = default;
  virtual bool QueueLinksForBox(Profile* profile,
                                const std::vector<GURL>& urls) = 0;
  virtual bool HasShellWindow() = 0;
};

// Not owned; null removes it.
void SetShellLinksHandlerForTesting(ShellLinksHandler* handler);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_LINKS_H_
