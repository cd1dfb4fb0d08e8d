#include "content/browser/renderer_host/render_frame_host_impl.h"

#include <atomic>
#include <utility>

#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/common/content_client.h"

namespace content {

namespace {

// The frames made for internal pages share one stand-in process id, apart
// from the contents' main frames.
constexpr int kFrameProcessId = -1;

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
  auto web_ui = std::make_unique<WebUI>(web_contents);
  if (WebUIConfigMap::GetInstance().CreateWebUIControllerForURL(
          web_ui.get(),
          web_contents ? web_contents->GetBrowserContext() : nullptr, url)) {
    web_ui_ = std::move(web_ui);
  }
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
  return web_ui_.get();
}

bool RenderFrameHostImpl::BindInterface(mojo::GenericPendingReceiver receiver) {
  if (!web_ui_) {
    return false;
  }
  if (!binders_) {
    binders_ = std::make_unique<mojo::BinderMapWithContext<RenderFrameHost*>>();
    if (ContentClient* client = GetContentClient();
        client && client->browser()) {
      client->browser()->RegisterBrowserInterfaceBindersForFrame(
          this, binders_.get());
    }
  }
  return binders_->TryBind(this, std::move(receiver));
}

}  // namespace content
