// What keeps a browser context's zoom levels between runs of the browser:
// the context makes one for its host zoom map, which tells it once it
// exists.
#ifndef CONTENT_PUBLIC_BROWSER_ZOOM_LEVEL_DELEGATE_H_
#define CONTENT_PUBLIC_BROWSER_ZOOM_LEVEL_DELEGATE_H_

namespace content {

class HostZoomMap;

class ZoomLevelDelegate {
 public:
  virtual ~ZoomLevelDelegate() = default;

  // Loads the stored levels into `host_zoom_map` and keeps its later
  // changes; the map outlives nothing of the delegate's.
  virtual void InitHostZoomMap(HostZoomMap* host_zoom_map) = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_ZOOM_LEVEL_DELEGATE_H_
