// The library's part in the browser process's start-up and shutdown.
#ifndef HALVEX_BROWSER_LIBRARY_LIBRARY_STARTUP_H_
#define HALVEX_BROWSER_LIBRARY_LIBRARY_STARTUP_H_

namespace halvex {

// Creates the process-wide library model, which starts reading
// <user-data>/Halvex/, when HalvexOneWindow is on; nothing otherwise. Runs
// on the UI thread once the thread pool runs.
void StartLibraryAtStartup();

// At application termination, before the thread pool shuts down: writes a
// change made less than a second ago. Nothing when the model was not
// started.
void SaveLibraryAtShutdown();

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_LIBRARY_STARTUP_H_
