// Watches one web contents. Observation ends when the observer or the
// contents goes away (the observer's web_contents() then turns null).
#ifndef CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_OBSERVER_H_
#define CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_OBSERVER_H_

#include "base/observer_list_types.h"
#include "content/public/browser/visibility.h"

namespace blink {
class WebInputEvent;
}

namespace content {

class RenderFrameHost;
class RenderWidgetHost;

class NavigationEntry;
class NavigationHandle;
class Page;
class WebContents;
class WebContentsImpl;

// Entries removed from a tab's history: |count| entries from |index|.
struct PrunedDetails {
  int index = 0;
  int count = 0;
};

class WebContentsObserver : public base::CheckedObserver {
 public:
  WebContentsObserver(const WebContentsObserver&) = delete;
  WebContentsObserver& operator=(const WebContentsObserver&) = delete;

  // The document of |render_frame_host| was parsed (its DOM exists).
  virtual void DOMContentLoaded(RenderFrameHost* render_frame_host) {}
  // A navigation committed; |navigation_handle| tells which.
  virtual void DidFinishNavigation(NavigationHandle* navigation_handle) {}
  // The current entry changed: a new navigation committed, the tab went
  // back or forward, or its history was restored.
  virtual void NavigationEntryCommitted() {}
  // A new main document committed: the tab shows a new page.
  virtual void PrimaryPageChanged(Page& page) {}
  // Entries were removed from the history.
  virtual void NavigationListPruned(const PrunedDetails& pruned_details) {}
  // The entry's title changed.
  virtual void TitleWasSet(NavigationEntry* entry) {}
  virtual void OnVisibilityChanged(Visibility visibility) {}
  // The contents is being destroyed; web_contents() is still valid here.
  virtual void WebContentsDestroyed() {}
  // The page painted something other than its background for the first
  // time.
  virtual void DidFirstVisuallyNonEmptyPaint() {}
  // A user input event reached the page.
  virtual void DidGetUserInteraction(const blink::WebInputEvent& event) {}
  // The page's widget took the keyboard focus.
  virtual void OnWebContentsFocused(RenderWidgetHost* render_widget_host) {}

  WebContents* web_contents() const { return web_contents_; }

 protected:
  explicit WebContentsObserver(WebContents* web_contents);
  WebContentsObserver();
  ~WebContentsObserver() override;

  // Starts watching |web_contents| (null stops), ending a previous watch.
  void Observe(WebContents* web_contents);

 private:
  friend class WebContentsImpl;

  void ResetWebContents();

  WebContents* web_contents_ = nullptr;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_OBSERVER_H_
