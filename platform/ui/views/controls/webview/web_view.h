// A view that shows one page (a WebContents) of a browser context. It
// forgets the page when the page is destroyed (the observer's watch ends).
// Asked for its contents with the caller's location, it makes a page of its
// own browser context when it shows none, and owns that page until it shows
// another one or goes.
#ifndef UI_VIEWS_CONTROLS_WEBVIEW_WEB_VIEW_H_
#define UI_VIEWS_CONTROLS_WEBVIEW_WEB_VIEW_H_

#include <memory>

#include "base/location.h"
#include "content/public/browser/web_contents_observer.h"
#include "ui/views/controls/native/native_view_host.h"
#include "ui/views/view.h"

class GURL;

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
  // Null shows nothing. A page the view made itself goes when another one
  // (or none) is shown.
  void SetWebContents(content::WebContents* web_contents);
  // The page shown, or null.
  content::WebContents* GetWebContents() const { return web_contents(); }
  // The page shown; without one the view makes one now for its browser
  // context, from `creator_location`, and owns it.
  content::WebContents* GetWebContents(const base::Location& creator_location);
  // Where the page the view owns was asked for; empty without one.
  const base::Location& creator_location() const { return creator_location_; }
  // Loads `url` in the page (made first when there is none).
  void LoadInitialURL(const GURL& url);
  // The host of the page's native view (for its corner radii).
  NativeViewHost* holder() const { return holder_; }

  // Takes the keyboard focus from the widget's focus manager when the view
  // is drawn in a widget; the focus goes on to the page.
  void RequestFocus();

  void Layout() override;
  void OnFocus() override;

 private:
  content::BrowserContext* const browser_context_;
  NativeViewHost* holder_ = nullptr;
  std::unique_ptr<content::WebContents> owned_contents_;
  base::Location creator_location_;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_WEBVIEW_WEB_VIEW_H_
