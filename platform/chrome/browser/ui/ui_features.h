// Features of the browser's user interface.
#ifndef CHROME_BROWSER_UI_UI_FEATURES_H_
#define CHROME_BROWSER_UI_UI_FEATURES_H_

#include "base/feature_list.h"

namespace features {

// The experimental browser window drawn as a WebUI page, which has no side
// panel, new-tab footer or toast anchor of the views window. Off by
// default.
BASE_DECLARE_FEATURE(kWebium);

// The footer of the new-tab page. On by default.
BASE_DECLARE_FEATURE(kNtpFooter);

// The Lens overlay's entry points. On by default.
BASE_DECLARE_FEATURE(kLensOverlay);

// Leaving browser full screen takes holding Esc, as page full screen does.
// Off by default.
BASE_DECLARE_FEATURE(kPressAndHoldEscToExitBrowserFullscreen);

// The prompt of its own for a page's keyboard-lock and pointer-lock
// requests. Off by default.
BASE_DECLARE_FEATURE(kKeyboardLockPrompt);

// The browser runs under a test harness that does without some window
// parts; checks that need them step aside.
bool IsBrowserTestMode();
void SetBrowserTestModeForTesting(bool test_mode);

}  // namespace features

#endif  // CHROME_BROWSER_UI_UI_FEATURES_H_
