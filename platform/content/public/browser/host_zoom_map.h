// The zoom levels of a browser context's pages; here only the default
// level, which a page without a level of its own is shown at. A level is
// a power of 1.2: level 1 is 120%, level 0 100%.
#ifndef CONTENT_PUBLIC_BROWSER_HOST_ZOOM_MAP_H_
#define CONTENT_PUBLIC_BROWSER_HOST_ZOOM_MAP_H_

#include <memory>

#include "base/callback_list.h"
#include "base/functional/callback.h"

namespace content {

class BrowserContext;
class ZoomLevelDelegate;

class HostZoomMap {
 public:
  // The map of `context`, made on first use with the context's zoom-level
  // delegate (which then loads the stored default) and destroyed with the
  // context's other services.
  static HostZoomMap* GetDefaultForBrowserContext(BrowserContext* context);

  // The factor of `level`: 1.2 raised to the level.
  static double ZoomLevelToZoomFactor(double level);

  explicit HostZoomMap(std::unique_ptr<ZoomLevelDelegate> delegate);
  HostZoomMap(const HostZoomMap&) = delete;
  HostZoomMap& operator=(const HostZoomMap&) = delete;
  ~HostZoomMap();

  double GetDefaultZoomLevel() const { return default_level_; }
  // A level that is not a finite number is ignored; the callbacks run
  // only when the level changes.
  void SetDefaultZoomLevel(double level);
  [[nodiscard]] base::CallbackListSubscription
  AddDefaultZoomLevelChangedCallback(base::RepeatingClosure callback);

  // What keeps the levels; null when nothing does (off the record).
  ZoomLevelDelegate* zoom_level_delegate() const { return delegate_.get(); }

 private:
  double default_level_ = 0;
  base::RepeatingCallbackList<void()> default_changed_;
  // Last: the delegate may hold a subscription of `default_changed_`.
  std::unique_ptr<ZoomLevelDelegate> delegate_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_HOST_ZOOM_MAP_H_
