// Ending the browser's windows, quitting and restarting.
#ifndef CHROME_BROWSER_LIFETIME_APPLICATION_LIFETIME_H_
#define CHROME_BROWSER_LIFETIME_APPLICATION_LIFETIME_H_

namespace chrome {

// Closes every browser window, the newest first.
void CloseAllBrowsers();

// Quits the browser the way the application's terminate: does and marks the
// run as ending in a restart: once the browser has shut down, the process
// starts itself again with the command line it was started with (so that
// settings read only at start-up, such as the flags page's entries, apply).
// Each call is counted, which is what tests look at.
void AttemptRestart();

// Whether AttemptRestart was called in this process; read after shut-down.
bool IsRestartPending();

// How many times AttemptRestart was called since the last reset.
int GetRestartAttemptsForTesting();
// Forgets the restart calls made so far (and the pending restart).
void ResetRestartForTesting();

}  // namespace chrome

#endif  // CHROME_BROWSER_LIFETIME_APPLICATION_LIFETIME_H_
