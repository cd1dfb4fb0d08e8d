// The zoom level of one page. A change made by the user is announced with
// can_show_bubble set; a silent one without.
#ifndef COMPONENTS_ZOOM_ZOOM_CONTROLLER_H_
#define COMPONENTS_ZOOM_ZOOM_CONTROLLER_H_

#include "base/observer_list.h"
#include "content/public/browser/web_contents_user_data.h"

namespace content {
class WebContents;
}

namespace zoom {

class ZoomObserver;

class ZoomController : public content::WebContentsUserData<ZoomController> {
 public:
  struct ZoomChangedEventData {
    content::WebContents* web_contents = nullptr;
    double old_zoom_level = 0;
    double new_zoom_level = 0;
    bool can_show_bubble = false;
  };

  ZoomController(const ZoomController&) = delete;
  ZoomController& operator=(const ZoomController&) = delete;
  ~ZoomController() override;

  double GetZoomLevel() const { return zoom_level_; }
  // 100 at the default level; each level step is a factor of 1.2.
  int GetZoomPercent() const;
  bool IsAtDefaultZoom() const;
  // A change the user asked for.
  void SetZoomLevel(double level);
  // A change the page or the platform makes without a bubble.
  void SetZoomLevelSilently(double level);

  void AddObserver(ZoomObserver* observer);
  void RemoveObserver(ZoomObserver* observer);

 private:
  friend class content::WebContentsUserData<ZoomController>;
  explicit ZoomController(content::WebContents* contents);
  void Change(double level, bool can_show_bubble);

  content::WebContents* const contents_;
  double zoom_level_ = 0;
  base::ObserverList<ZoomObserver> observers_;

  static const int kUserDataKey;
};

}  // namespace zoom

#endif  // COMPONENTS_ZOOM_ZOOM_CONTROLLER_H_
