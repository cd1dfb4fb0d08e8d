// One frame of a page: its id, its document and its contents, and the WebUI
// of an internal page it shows.
#ifndef CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_
#define CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_

#include <cstdint>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/values.h"
#include "mojo/public/cpp/bindings/binder_map.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

class RenderProcessHost;
class WebContents;
class WebUI;

// A frame's id across processes: the renderer's id and the frame's routing
// id inside it.
struct GlobalRenderFrameHostId {
  int child_id = 0;
  int frame_routing_id = 0;
  friend bool operator==(const GlobalRenderFrameHostId&,
                         const GlobalRenderFrameHostId&) = default;
};

class RenderFrameHost {
 public:
  virtual ~RenderFrameHost() = default;

  // The live frame with `id`, or null.
  static RenderFrameHost* FromID(const GlobalRenderFrameHostId& id);

  virtual GlobalRenderFrameHostId GetGlobalId() const = 0;

  virtual const GURL& GetLastCommittedURL() = 0;
  // The origin of the document last committed: opaque before the first
  // commit and for documents without a tuple origin (data: URLs).
  virtual const url::Origin& GetLastCommittedOrigin() = 0;
  virtual base::WeakPtr<RenderFrameHost> GetWeakDocumentPtr() = 0;

  virtual WebContents* GetWebContents() = 0;
  virtual bool IsInPrimaryMainFrame() = 0;
  // The WebUI of the internal page the frame shows, or null.
  virtual WebUI* GetWebUI() = 0;

  // Binds a page-interface request of the frame's document through the
  // binders the browser gives its frames; false when none knows it.
  virtual bool BindInterface(mojo::GenericPendingReceiver receiver) = 0;
  // The frame's renderer sent a message it may not send: recorded for the
  // frame and logged (one line).
  virtual void ReportBadMessage(const std::string& reason) = 0;

  // The frame has a renderer that can run scripts.
  virtual bool IsRenderFrameLive() = 0;

  using JavaScriptResultCallback = base::OnceCallback<void(base::Value)>;
  // Runs `javascript` in the isolated world `world_id` of the frame's
  // document, out of the page's own scripts' sight; `callback` (may be
  // null) gets the script's result.
  virtual void ExecuteJavaScriptInIsolatedWorld(
      const std::u16string& javascript,
      JavaScriptResultCallback callback,
      int32_t world_id) = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_RENDER_FRAME_HOST_H_
