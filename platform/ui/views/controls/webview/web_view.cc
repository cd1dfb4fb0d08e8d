/*
 * Shows a web page through a child NativeViewHost that fills the view. The page on show is the one
 * being observed, while owned_contents_ is set only for a page the view created itself. Focus
 * travels from RequestFocus through the focus manager to OnFocus, which hands it to the page.
 */
#include "ui/views/controls/webview/web_view.h"

#include <memory>
#include <utility>

#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace views {

WebView::WebView(content::BrowserContext* browser_context)
    : browser_context_(browser_context),
      holder_(AddChildView(std::make_unique<NativeViewHost>())) {
  SetFocusBehavior(FocusBehavior::ALWAYS);
}

WebView::~WebView() {
  // The watch ends before the page the view owns goes.
  Observe(nullptr);
  owned_contents_.reset();
}

const char* WebView::GetClassName() const {
  return "WebView";
}

void WebView::SetWebContents(content::WebContents* web_contents) {
  if (web_contents == this->web_contents()) {
    return;
  }
  // The watch moves first, so destroying the owned page below cannot disturb the page now shown.
  Observe(web_contents);
  if (owned_contents_.get() != web_contents) {
    owned_contents_.reset();
    creator_location_ = base::Location();
  }
}

content::WebContents* WebView::GetWebContents(
    const base::Location& creator_location) {
  // Without a browser context nothing can be created, and the caller gets null.
  if (!web_contents() && browser_context_) {
    owned_contents_ = content::WebContents::Create(
        content::WebContents::CreateParams(browser_context_));
    creator_location_ = creator_location;
    Observe(owned_contents_.get());
  }
  return web_contents();
}

void WebView::LoadInitialURL(const GURL& url) {
  content::WebContents* contents = GetWebContents(FROM_HERE);
  if (!contents) {
    return;
  }
  contents->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(url));
}

void WebView::RequestFocus() {
  Widget* widget = GetWidget();
  FocusManager* focus_manager = widget ? widget->GetFocusManager() : nullptr;
  // Outside a widget there is no focus manager, so the request is dropped.
  if (focus_manager && IsFocusable()) {
    focus_manager->SetFocusedView(this);
  }
}

void WebView::Layout() {
  holder_->SetBoundsRect(GetLocalBounds());
}

void WebView::OnFocus() {
  if (web_contents()) {
    web_contents()->Focus();
  }
}

}  // namespace views
