// Watches the zoom of one page, the window's active page, and tells the
// window about each change the platform would announce with its bubble.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_ZOOM_WATCHER_H_
#define HALVEX_BROWSER_WINDOW_SHELL_ZOOM_WATCHER_H_

#include "base/functional/callback.h"
#include "base/scoped_observation.h"
#include "components/zoom/zoom_controller.h"
#include "components/zoom/zoom_observer.h"

namespace content {
class WebContents;
}

namespace halvex {

class ShellZoomWatcher : public zoom::ZoomObserver {
 public:
  explicit ShellZoomWatcher(
      base::RepeatingCallback<void(content::WebContents*)> on_zoom_changed);
  ShellZoomWatcher(const ShellZoomWatcher&) = delete;
  ShellZoomWatcher& operator=(const ShellZoomWatcher&) = delete;
  ~ShellZoomWatcher() override;

  // Moves the watch to `page` (null watches nothing); true when the watched
  // page changed.
  bool Observe(content::WebContents* page);
  content::WebContents* page() const { return page_; }

  // zoom::ZoomObserver:
  void OnZoomControllerDestroyed(zoom::ZoomController* controller) override;
  void OnZoomChanged(
      const zoom::ZoomController::ZoomChangedEventData& data) override;

 private:
  base::RepeatingCallback<void(content::WebContents*)> on_zoom_changed_;
  content::WebContents* page_ = nullptr;
  base::ScopedObservation<zoom::ZoomController, zoom::ZoomObserver>
      observation_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_ZOOM_WATCHER_H_
