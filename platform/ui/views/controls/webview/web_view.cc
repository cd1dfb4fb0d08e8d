#include "ui/views/controls/webview/web_view.h"

#include <memory>

namespace views {

WebView::WebView(content::BrowserContext* browser_context)
    : browser_context_(browser_context),
      holder_(AddChildView(std::make_unique<NativeViewHost>())) {}

WebView::~WebView() = default;

const char* WebView::GetClassName() const {
  return "WebView";
}

void WebView::SetWebContents(content::WebContents* web_contents) {
  Observe(web_contents);
}

void WebView::Layout() {
  holder_->SetBoundsRect(GetLocalBounds());
}

}  // namespace views
