#ifndef COMPONENTS_ZOOM_ZOOM_OBSERVER_H_
#define COMPONENTS_ZOOM_ZOOM_OBSERVER_H_

#include "base/observer_list_types.h"
#include "components/zoom/zoom_controller.h"

namespace zoom {

class ZoomObserver : public base::CheckedObserver {
 public:
  // The controller is going away (with its page).
  virtual void OnZoomControllerDestroyed(ZoomController* controller) = 0;
  virtual void OnZoomChanged(const ZoomController::ZoomChangedEventData& data) {
  }

 protected:
  ~ZoomObserver() override = default;
};

}  // namespace zoom

#endif  // COMPONENTS_ZOOM_ZOOM_OBSERVER_H_
