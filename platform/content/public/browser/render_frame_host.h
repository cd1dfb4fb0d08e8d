// One frame of a page. Only the main frame exists here.
#ifndef CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_
#define CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_

#include "base/memory/weak_ptr.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

class RenderProcessHost;

class RenderFrameHost {
 public:
  virtual ~RenderFrameHost() = default;

  virtual const GURL& GetLastCommittedURL() = 0;
  // The origin of the document last committed: opaque before the first
  // commit and for documents without a tuple origin (data: URLs).
  virtual const url::Origin& GetLastCommittedOrigin() = 0;
  virtual base::WeakPtr<RenderFrameHost> GetWeakDocumentPtr() = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_
