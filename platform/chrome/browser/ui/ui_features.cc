/*
 * Defines the user interface feature flags with their default states, and a process-wide test mode
 * switch that starts off.
 */
#include "chrome/browser/ui/ui_features.h"

#include <atomic>

namespace features {

BASE_FEATURE(kWebium, "Webium", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kNtpFooter, "NtpFooter", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kLensOverlay, "LensOverlay", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kPressAndHoldEscToExitBrowserFullscreen,
             "PressAndHoldEscToExitBrowserFullscreen",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kKeyboardLockPrompt,
             "KeyboardLockPrompt",
             base::FEATURE_DISABLED_BY_DEFAULT);

namespace {
// Atomic, so threads can read the mode while another sets it; a value stays until the next set
// call.
std::atomic<bool> g_test_mode{false};
}  // namespace

bool IsBrowserTestMode() {
  return g_test_mode.load();
}

void SetBrowserTestModeForTesting(bool test_mode) {
  g_test_mode.store(test_mode);
}

}  // namespace features
