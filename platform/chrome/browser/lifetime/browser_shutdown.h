// Process-wide shutdown state of the browser.
#ifndef CHROME_BROWSER_LIFETIME_BROWSER_SHUTDOWN_H_
#define CHROME_BROWSER_LIFETIME_BROWSER_SHUTDOWN_H_

namespace browser_shutdown {

// True once the application has begun to quit (set by chrome::AttemptExit);
// work that would only be thrown away, such as recomputing what windows
// show, stops then.
bool IsTryingToQuit();
void SetTryingToQuit(bool quitting);

}  // namespace browser_shutdown

#endif  // CHROME_BROWSER_LIFETIME_BROWSER_SHUTDOWN_H_
