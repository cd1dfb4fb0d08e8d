/*
 * Fills in a navigation handle once, at construction, and then answers questions about it from the
 * stored values. Several answers are constants, because a request here stands for a finished,
 * successful, cross-document load in the primary main frame. Observers can therefore read it right
 * away, with no state to wait for.
 */
#include "content/browser/renderer_host/navigation_request.h"

#include <atomic>

namespace content {

namespace {

// The increment is atomic and returns the new value, so ids start at 1 and concurrent callers get
// different ones.
int64_t NextNavigationId() {
  static std::atomic<int64_t> last_id{0};
  return ++last_id;
}

}  // namespace

// The chain starts and ends with `url`, as there are no redirects to add. referrer_ is not in the
// list and stays an empty GURL.
NavigationRequest::NavigationRequest(WebContents* web_contents,
                                     const GURL& url,
                                     bool did_replace_entry,
                                     ReloadType reload_type,
                                     const GURL& previous_url,
                                     ui::PageTransition transition)
    : navigation_id_(NextNavigationId()),
      web_contents_(web_contents),
      url_(url),
      did_replace_entry_(did_replace_entry),
      reload_type_(reload_type),
      redirect_chain_{url},
      previous_url_(previous_url),
      transition_(transition) {}

const GURL& NavigationRequest::GetPreviousPrimaryMainFrameURL() const {
  return previous_url_;
}

NavigationRequest::~NavigationRequest() = default;

int64_t NavigationRequest::GetNavigationId() const {
  return navigation_id_;
}

const GURL& NavigationRequest::GetURL() const {
  return url_;
}

WebContents* NavigationRequest::GetWebContents() const {
  return web_contents_;
}

bool NavigationRequest::IsInPrimaryMainFrame() const {
  return true;
}

bool NavigationRequest::IsSameDocument() const {
  return false;
}

bool NavigationRequest::DidReplaceEntry() const {
  return did_replace_entry_;
}

bool NavigationRequest::HasCommitted() const {
  return true;
}

bool NavigationRequest::IsErrorPage() const {
  return false;
}

int NavigationRequest::GetResponseCode() const {
  // Only network pages have a response.
  return url_.SchemeIsHTTPOrHTTPS() ? 200 : 0;
}

const GURL& NavigationRequest::GetReferrer() const {
  return referrer_;
}

ReloadType NavigationRequest::GetReloadType() const {
  return reload_type_;
}

ui::PageTransition NavigationRequest::GetPageTransition() const {
  return transition_;
}

const std::vector<GURL>& NavigationRequest::GetRedirectChain() const {
  return redirect_chain_;
}

}  // namespace content
