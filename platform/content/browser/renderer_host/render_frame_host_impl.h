/*
 * Declares a frame host whose address, origin and id are fixed for life, so showing another page
 * takes another object. It owns the script log and the WebUI helper, and exposes what both
 * recorded through read-only accessors. The contents it belongs to is a plain pointer that it does
 * not own.
 */
#ifndef CONTENT_BROWSER_RENDERER_HOST_RENDER_FRAME_HOST_IMPL_H_
#define CONTENT_BROWSER_RENDERER_HOST_RENDER_FRAME_HOST_IMPL_H_

#include <memory>
#include <vector>

#include "content/browser/renderer_host/frame_web_ui.h"
#include "content/browser/renderer_host/isolated_world_scripts.h"
#include "content/public/browser/render_frame_host.h"
#include "mojo/public/cpp/bindings/binder_map.h"

namespace content {

// A frame that has committed `url`: when a WebUI config serves the address,
// the frame has that page's WebUI and controller.
class RenderFrameHostImpl : public RenderFrameHost {
 public:
  RenderFrameHostImpl(WebContents* web_contents,
                      const GURL& url,
                      bool is_main_frame);
  RenderFrameHostImpl(const RenderFrameHostImpl&) = delete;
  RenderFrameHostImpl& operator=(const RenderFrameHostImpl&) = delete;
  ~RenderFrameHostImpl() override;

  GlobalRenderFrameHostId GetGlobalId() const override { return id_; }
  const url::Origin& GetLastCommittedOrigin() override { return origin_; }
  base::WeakPtr<RenderFrameHost> GetWeakDocumentPtr() override;
  WebContents* GetWebContents() override;
  bool IsInPrimaryMainFrame() override;
  const GURL& GetLastCommittedURL() override;
  WebUI* GetWebUI() override;
  // Constant, so callers that first check for a live frame go ahead for as long as the object
  // exists.
  bool IsRenderFrameLive() override { return true; }
  void ExecuteJavaScriptInIsolatedWorld(const std::u16string& javascript,
                                        JavaScriptResultCallback callback,
                                        int32_t world_id) override;
  // Refers to the frame's own list, so copy it if it is needed after the frame is gone.
  const std::vector<IsolatedWorldScript>& executed_scripts() const {
    return executed_scripts_.scripts();
  }

  // False when the frame shows no internal page or no binder knows the
  // interface.
  bool BindInterface(mojo::GenericPendingReceiver receiver) override;
  void ReportBadMessage(const std::string& reason) override;
  const std::vector<std::string>& bad_messages() const {
    return web_ui_.bad_messages();
  }

 private:
  WebContents* const web_contents_;
  const GURL url_;
  const bool is_main_frame_;
  const GlobalRenderFrameHostId id_;
  const url::Origin origin_;
  IsolatedWorldScripts executed_scripts_;
  // Receives `this` while the frame is still under construction. Members declared above it are
  // ready by then and are destroyed after it.
  FrameWebUI web_ui_{this};
  // Kept last so that it is destroyed first, which turns weak pointers null before the other
  // members go away.
  base::WeakPtrFactory<RenderFrameHost> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_RENDER_FRAME_HOST_IMPL_H_
