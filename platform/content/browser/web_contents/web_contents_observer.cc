/*
 * Ties an observer to at most one web contents at a time, keeping its pointer and its registration
 * there in step, from construction or a later Observe call until destruction.
 */
#include "content/public/browser/web_contents_observer.h"

#include "content/browser/web_contents/web_contents_impl.h"

namespace content {

WebContentsObserver::WebContentsObserver(WebContents* web_contents) {
  Observe(web_contents);
}

WebContentsObserver::WebContentsObserver() = default;

WebContentsObserver::~WebContentsObserver() {
  Observe(nullptr);
}

void WebContentsObserver::Observe(WebContents* web_contents) {
  // Returning early avoids registering twice with the same contents.
  if (web_contents == web_contents_) {
    return;
  }
  if (web_contents_) {
    static_cast<WebContentsImpl*>(web_contents_)->RemoveObserver(this);
  }
  web_contents_ = web_contents;
  if (web_contents_) {
    static_cast<WebContentsImpl*>(web_contents_)->AddObserver(this);
  }
}

// Drops the pointer without unregistering; a later Observe(nullptr) from the destructor then
// returns early.
void WebContentsObserver::ResetWebContents() {
  web_contents_ = nullptr;
}

}  // namespace content
