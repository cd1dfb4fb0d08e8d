#include "content/browser/web_contents/web_contents_impl.h"

namespace content {

// static
std::unique_ptr<WebContents> WebContents::Create(const CreateParams& params) {
  return std::make_unique<WebContentsImpl>(params.browser_context);
}

WebContentsImpl::WebContentsImpl(BrowserContext* browser_context)
    : browser_context_(browser_context) {}

WebContentsImpl::~WebContentsImpl() = default;

BrowserContext* WebContentsImpl::GetBrowserContext() const {
  return browser_context_;
}

}  // namespace content
