#include "content/browser/renderer_host/render_frame_host_impl.h"

#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/webui_config_map.h"

namespace content {

RenderFrameHostImpl::RenderFrameHostImpl(WebContents* web_contents,
                                         const GURL& url,
                                         bool is_main_frame)
    : web_contents_(web_contents), url_(url), is_main_frame_(is_main_frame) {
  auto web_ui = std::make_unique<WebUI>(web_contents);
  if (WebUIConfigMap::GetInstance().CreateWebUIControllerForURL(
          web_ui.get(),
          web_contents ? web_contents->GetBrowserContext() : nullptr, url)) {
    web_ui_ = std::move(web_ui);
  }
}

RenderFrameHostImpl::~RenderFrameHostImpl() = default;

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

}  // namespace content
