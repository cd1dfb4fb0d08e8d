// The browser's quitting state.
#ifndef CHROME_BROWSER_LIFETIME_BROWSER_SHUTDOWN_H_
#define CHROME_BROWSER_LIFETIME_BROWSER_SHUTDOWN_H_

namespace browser_shutdown {

// True once the browser has begun to quit: windows that close now are
// closing because of it.
bool IsTryingToQuit();
void SetTryingToQuit(bool quitting);

}  // namespace browser_shutdown

#endif  // CHROME_BROWSER_LIFETIME_BROWSER_SHUTDOWN_H_
