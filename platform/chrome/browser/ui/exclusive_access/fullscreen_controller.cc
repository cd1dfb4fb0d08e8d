/*
 * Remembers which page holds exclusive access and when the user last interacted; the page pointer
 * is only stored and compared here, not owned.
 */
#include "chrome/browser/ui/exclusive_access/fullscreen_controller.h"

FullscreenController::FullscreenController() = default;
FullscreenController::~FullscreenController() = default;

void FullscreenController::EnterFullscreenModeForTab(
    content::WebContents* contents) {
  exclusive_access_tab_ = contents;
}

void FullscreenController::ExitFullscreenModeForTab(
    content::WebContents* contents) {
  // A page that is not the holder cannot end the holder's full screen.
  if (contents == exclusive_access_tab_) {
    exclusive_access_tab_ = nullptr;
  }
}

void FullscreenController::WindowFullscreenStateChanged(
    bool window_fullscreen) {
  if (!window_fullscreen) {
    exclusive_access_tab_ = nullptr;
  }
}

void FullscreenController::RecordUserInteraction() {
  last_interaction_ = base::TimeTicks::Now();
}

bool FullscreenController::HasRecentUserInteraction() const {
  // The null check keeps "no interaction yet" from being measured as a time. At exactly 5 seconds
  // the answer is already false.
  return !last_interaction_.is_null() &&
         base::TimeTicks::Now() - last_interaction_ < kRecentInteraction;
}
