// Whether this is the browser's first run: the run that made the
// installation's local state, whose file did not exist when the browser
// process read it.
#ifndef CHROME_BROWSER_FIRST_RUN_FIRST_RUN_H_
#define CHROME_BROWSER_FIRST_RUN_FIRST_RUN_H_

namespace first_run {

// False without a browser process or local state.
bool IsChromeFirstRun();

}  // namespace first_run

#endif  // CHROME_BROWSER_FIRST_RUN_FIRST_RUN_H_
