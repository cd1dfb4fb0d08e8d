/*
 * Keeps one page's zoom level and tells observers about each change. The level is read from the
 * host zoom map once, at construction; later changes go through Change, which both setters share
 * and which differs only in the bubble flag.
 */
#include "components/zoom/zoom_controller.h"

#include <cmath>

#include "components/zoom/zoom_observer.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/host_zoom_map.h"
#include "content/public/browser/web_contents.h"
#include "url/gurl.h"

namespace zoom {

const int ZoomController::kUserDataKey = 0;

ZoomController::ZoomController(content::WebContents* contents)
    : content::WebContentsUserData<ZoomController>(*contents),
      contents_(contents) {
  // A page starts at the level of its host (or the default level).
  if (content::BrowserContext* context = contents->GetBrowserContext()) {
    // Before anything valid has been committed, the visible URL supplies the host to look up.
    const GURL& url = contents->GetLastCommittedURL().is_valid()
                          ? contents->GetLastCommittedURL()
                          : contents->GetVisibleURL();
    zoom_level_ = content::HostZoomMap::GetDefaultForBrowserContext(context)
                      ->GetZoomLevelForHostAndScheme(url.scheme(), url.host());
  }
}

ZoomController::~ZoomController() {
  // Runs while the members still exist, so observers are handed a controller whose level can still
  // be read.
  for (ZoomObserver& observer : observers_) {
    observer.OnZoomControllerDestroyed(this);
  }
}

int ZoomController::GetZoomPercent() const {
  // Level 1 gives 120 and level -1 gives 83, rounded from 83.3.
  return static_cast<int>(std::lround(std::pow(1.2, zoom_level_) * 100));
}

bool ZoomController::IsAtDefaultZoom() const {
  return std::fabs(zoom_level_) < 1e-9;
}

void ZoomController::SetZoomLevel(double level) {
  Change(level, /*can_show_bubble=*/true);
}

void ZoomController::SetZoomLevelSilently(double level) {
  Change(level, /*can_show_bubble=*/false);
}

void ZoomController::Change(double level, bool can_show_bubble) {
  ZoomChangedEventData data;
  data.web_contents = contents_;
  // The old level is recorded before it is overwritten, and the new one is stored before observers
  // run, so GetZoomLevel() agrees with the event. Setting the same level again still notifies
  // them.
  data.old_zoom_level = zoom_level_;
  data.new_zoom_level = level;
  data.can_show_bubble = can_show_bubble;
  zoom_level_ = level;
  for (ZoomObserver& observer : observers_) {
    observer.OnZoomChanged(data);
  }
}

void ZoomController::AddObserver(ZoomObserver* observer) {
  observers_.AddObserver(observer);
}

void ZoomController::RemoveObserver(ZoomObserver* observer) {
  observers_.RemoveObserver(observer);
}

}  // namespace zoom
