// A view that shows one page (a WebContents) of a browser context. It
// forgets the page when the page is destroyed (the observer's watch ends).
#ifndef UI_VIEWS_CONTROLS_WEBVIEW_WEB_VIEW_H_
#define UI_VIEWS_CONTROLS_WEBVIEW_WEB_VIEW_H_

#include "content/public/browser/web_contents_observer.h"
#include "ui/views/controls/native/native_view_host.h"
#include "ui/views/view.h"

namespace content {
class BrowserContext;
class WebContents;
}  // namespace content

namespace views {

class WebView : public View, public content::WebContentsObserver {
 public:
  explicit WebView(content::BrowserContext* browser_context);
  ~WebView() override;
  const char* GetClassName() const override;

  content::BrowserContext* GetBrowserContext() const {
    return browser_context_;
  }
  // Null shows nothing.
  void SetWebContents(content::WebContents* web_contents);
  content::WebContents* GetWebContents() const { return web_contents(); }
  // The host of the page's native view (for its corner radii).
  NativeViewHost* holder() const { return holder_; }

  void Layout() override;

 private:
  content::BrowserContext* const browser_context_;
  NativeViewHost* holder_ = nullptr;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_WEBVIEW_WEB_VIEW_H_
