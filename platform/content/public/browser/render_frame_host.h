// One frame of a page in the browser process: its contents, its place, and
// the WebUI of an internal page it shows.
#ifndef CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_
#define CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_

#include "url/gurl.h"

namespace content {

class WebContents;
class WebUI;

class RenderFrameHost {
 public:
  virtual ~RenderFrameHost() = default;

  virtual WebContents* GetWebContents() = 0;
  virtual bool IsInPrimaryMainFrame() = 0;
  virtual const GURL& GetLastCommittedURL() = 0;
  // The WebUI of the internal page the frame shows, or null.
  virtual WebUI* GetWebUI() = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_
