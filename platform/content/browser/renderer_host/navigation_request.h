// A navigation as the stand-in commits it: at once, in the primary main
// frame, without redirects or errors.
#ifndef CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_REQUEST_H_
#define CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_REQUEST_H_

#include <vector>

#include "content/public/browser/navigation_handle.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"

namespace content {

// Every data member is const, so the object does not change after construction and cannot be
// assigned. References returned by the getters hold as long as the request lives.
class NavigationRequest : public NavigationHandle {
 public:
  // Left at their defaults, the last three arguments describe a link navigation that is no reload
  // and has no page before it.
  NavigationRequest(WebContents* web_contents,
                    const GURL& url,
                    bool did_replace_entry,
                    ReloadType reload_type = ReloadType::NONE,
                    const GURL& previous_url = GURL(),
                    ui::PageTransition transition = ui::PAGE_TRANSITION_LINK);
  ~NavigationRequest() override;

  int64_t GetNavigationId() const override;
  const GURL& GetURL() const override;
  WebContents* GetWebContents() const override;
  bool IsInPrimaryMainFrame() const override;
  bool IsSameDocument() const override;
  bool DidReplaceEntry() const override;
  bool HasCommitted() const override;
  bool IsErrorPage() const override;
  int GetResponseCode() const override;
  const GURL& GetReferrer() const override;
  const std::vector<GURL>& GetRedirectChain() const override;
  const GURL& GetPreviousPrimaryMainFrameURL() const override;
  ReloadType GetReloadType() const override;
  ui::PageTransition GetPageTransition() const override;

 private:
  const int64_t navigation_id_;
  // Not owned; the contents must outlive any use of GetWebContents().
  WebContents* const web_contents_;
  const GURL url_;
  const bool did_replace_entry_;
  const ReloadType reload_type_;
  // No constructor argument feeds this, so GetReferrer() returns an empty GURL.
  const GURL referrer_;
  // Holds one element, equal to url_, so its front and back are the same address.
  const std::vector<GURL> redirect_chain_;
  const GURL previous_url_;
  const ui::PageTransition transition_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_REQUEST_H_
