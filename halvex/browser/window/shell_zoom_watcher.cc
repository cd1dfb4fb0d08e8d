/*
 * Follows one page at a time: Observe() swaps the zoom controller it listens to, and
 * OnZoomChanged() filters that controller's events before running the callback given at
 * construction.
 */
#include "halvex/browser/window/shell_zoom_watcher.h"

#include <utility>

namespace halvex {

ShellZoomWatcher::ShellZoomWatcher(
    base::RepeatingCallback<void(content::WebContents*)> on_zoom_changed)
    : on_zoom_changed_(std::move(on_zoom_changed)) {}

ShellZoomWatcher::~ShellZoomWatcher() = default;

bool ShellZoomWatcher::Observe(content::WebContents* page) {
  if (page == page_) {
    return false;
  }
  // A ScopedObservation holds one source at most, so the old one goes before the new one is added.
  observation_.Reset();
  page_ = page;
  if (page) {
    if (zoom::ZoomController* controller =
            zoom::ZoomController::FromWebContents(page)) {
      observation_.Observe(controller);
    }
  }
  return true;
}

void ShellZoomWatcher::OnZoomControllerDestroyed(zoom::ZoomController*) {
  observation_.Reset();
  page_ = nullptr;
}

void ShellZoomWatcher::OnZoomChanged(
    const zoom::ZoomController::ZoomChangedEventData& data) {
  if (data.can_show_bubble && data.web_contents == page_ && page_) {
    on_zoom_changed_.Run(page_);
  }
}

}  // namespace halvex
