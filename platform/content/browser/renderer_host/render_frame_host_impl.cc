/*
 * Builds a frame that is already committed to its URL and forwards its work to two helpers.
 * Scripts go to executed_scripts_, while the WebUI, interface binding and bad-message reports go
 * to web_ui_. The constructor performs the commit, so callers need no further step before using
 * the frame.
 */
#include "content/browser/renderer_host/render_frame_host_impl.h"

#include <atomic>
#include <utility>

#include "content/public/browser/web_contents.h"

namespace content {

namespace {

// The frames made for internal pages share one stand-in process id, apart
// from the contents' main frames.
constexpr int kFrameProcessId = -1;

// fetch_add returns the value before the addition, so the first frame gets 1. As the process id is
// shared, this number alone tells frames apart.
int NextRoutingId() {
  static std::atomic<int> next{1};
  return next.fetch_add(1);
}

}  // namespace

RenderFrameHostImpl::RenderFrameHostImpl(WebContents* web_contents,
                                         const GURL& url,
                                         bool is_main_frame)
    : web_contents_(web_contents),
      url_(url),
      is_main_frame_(is_main_frame),
      id_{kFrameProcessId, NextRoutingId()},
      origin_(url::Origin::Create(url)) {
  // Done in the body, when all members, including the id and origin, are initialized and can be
  // reached through the frame.
  web_ui_.DidCommit(web_contents, url);
}

RenderFrameHostImpl::~RenderFrameHostImpl() = default;

void RenderFrameHostImpl::ExecuteJavaScriptInIsolatedWorld(
    const std::u16string& javascript,
    JavaScriptResultCallback callback,
    int32_t world_id) {
  executed_scripts_.Run(this, javascript, std::move(callback), world_id);
}

base::WeakPtr<RenderFrameHost> RenderFrameHostImpl::GetWeakDocumentPtr() {
  return weak_factory_.GetWeakPtr();
}

WebContents* RenderFrameHostImpl::GetWebContents() {
  return web_contents_;
}

bool RenderFrameHostImpl::IsInPrimaryMainFrame() {
  return is_main_frame_;
}

const GURL& RenderFrameHostImpl::GetLastCommittedURL() {
  return url_;
}

WebUI* RenderFrameHostImpl::GetWebUI() {
  return web_ui_.web_ui();
}

bool RenderFrameHostImpl::BindInterface(mojo::GenericPendingReceiver receiver) {
  return web_ui_.BindInterface(std::move(receiver));
}

void RenderFrameHostImpl::ReportBadMessage(const std::string& reason) {
  web_ui_.ReportBadMessage(reason);
}

}  // namespace content
