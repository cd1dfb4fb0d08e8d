// Ending the application and its browser windows.
#ifndef CHROME_BROWSER_LIFETIME_APPLICATION_LIFETIME_H_
#define CHROME_BROWSER_LIFETIME_APPLICATION_LIFETIME_H_

namespace chrome {

// Starts quitting: marks the browser as trying to quit, then runs the
// application-terminating callbacks (once per process) on the calling
// (UI) thread. The caller then ends the UI loop; tasks that the callbacks
// posted to runners that block shutdown still run before the process exits.
void AttemptExit();

// Closes every browser window, the newest first.
void CloseAllBrowsers();

}  // namespace chrome

#endif  // CHROME_BROWSER_LIFETIME_APPLICATION_LIFETIME_H_
