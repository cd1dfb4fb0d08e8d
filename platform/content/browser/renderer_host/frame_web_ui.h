// The WebUI side of one frame: the WebUI of the internal page its document
// shows (made at each commit that a config serves), the binders of its
// page interfaces and the bad messages its renderer sent.
#ifndef CONTENT_BROWSER_RENDERER_HOST_FRAME_WEB_UI_H_
#define CONTENT_BROWSER_RENDERER_HOST_FRAME_WEB_UI_H_

#include <memory>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "mojo/public/cpp/bindings/binder_map.h"
#include "url/gurl.h"

namespace content {

class RenderFrameHost;
class WebContents;
class WebUI;

class FrameWebUI {
 public:
  explicit FrameWebUI(RenderFrameHost* frame);
  FrameWebUI(const FrameWebUI&) = delete;
  FrameWebUI& operator=(const FrameWebUI&) = delete;
  ~FrameWebUI();

  // A document of `url` committed: the previous page's WebUI goes first,
  // then the new one is made when a config serves `url`.
  void DidCommit(WebContents* contents, const GURL& url);
  void Reset();

  WebUI* web_ui() const { return web_ui_.get(); }

  bool BindInterface(mojo::GenericPendingReceiver receiver);
  void ReportBadMessage(const std::string& reason);
  const std::vector<std::string>& bad_messages() const { return bad_messages_; }

 private:
  RenderFrameHost* const frame_;
  std::unique_ptr<WebUI> web_ui_;
  // Filled on the first request of the document.
  std::unique_ptr<mojo::BinderMapWithContext<RenderFrameHost*>> binders_;
  std::vector<std::string> bad_messages_;
  base::WeakPtrFactory<FrameWebUI> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_FRAME_WEB_UI_H_
