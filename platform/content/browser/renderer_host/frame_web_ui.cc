/*
 * Ties a frame's WebUI and its interface binders to the document the frame shows. A commit
 * discards both and makes a new WebUI if a config serves the URL; the binders are filled at the
 * first interface request after that. Without a WebUI, requests are refused before the browser
 * client is asked.
 */
#include "content/browser/renderer_host/frame_web_ui.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/common/content_client.h"

namespace content {

FrameWebUI::FrameWebUI(RenderFrameHost* frame) : frame_(frame) {}

FrameWebUI::~FrameWebUI() {
  Reset();
}

void FrameWebUI::DidCommit(WebContents* contents, const GURL& url) {
  Reset();
  auto web_ui = std::make_unique<WebUI>(contents);
  // When no config serves the URL, the local WebUI is destroyed here and web_ui_ stays null, which
  // makes BindInterface() refuse.
  if (WebUIConfigMap::GetInstance().CreateWebUIControllerForURL(
          web_ui.get(), contents ? contents->GetBrowserContext() : nullptr,
          url)) {
    web_ui_ = std::move(web_ui);
  }
}

void FrameWebUI::Reset() {
  binders_.reset();
  // The old page's controller goes before anything of the new document.
  std::unique_ptr<WebUI> old = std::move(web_ui_);
  // web_ui_ is already empty at this point, so code run by the old page's destruction gets null
  // from web_ui().
  old.reset();
}

bool FrameWebUI::BindInterface(mojo::GenericPendingReceiver receiver) {
  if (!web_ui_) {
    return false;
  }
  if (!binders_) {
    binders_ = std::make_unique<mojo::BinderMapWithContext<RenderFrameHost*>>();
    if (ContentClient* client = GetContentClient();
        client && client->browser()) {
      client->browser()->RegisterBrowserInterfaceBindersForFrame(
          frame_, binders_.get());
    }
  }
  // Whatever arrives on the pipe comes from this frame's renderer.
  receiver.pipe.set_bad_message_reporter(base::BindRepeating(
      [](base::WeakPtr<FrameWebUI> frame, const std::string& reason) {
        // The pipe can outlive this object; a late report is then dropped.
        if (frame) {
          frame->ReportBadMessage(reason);
        }
      },
      weak_factory_.GetWeakPtr()));
  return binders_->TryBind(frame_, std::move(receiver));
}

void FrameWebUI::ReportBadMessage(const std::string& reason) {
  LOG(ERROR) << "Bad message from the renderer of "
             << frame_->GetLastCommittedURL().spec() << ": " << reason;
  // Reset() does not clear this list, so it spans the frame's documents.
  bad_messages_.push_back(reason);
}

}  // namespace content
