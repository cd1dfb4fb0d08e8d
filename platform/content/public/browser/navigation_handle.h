// One navigation of a frame, from its start to its end; observers read it
// when the navigation finishes.
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_HANDLE_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_HANDLE_H_

#include <cstdint>
#include <vector>

#include "content/public/browser/reload_type.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"

namespace content {

class WebContents;

class NavigationHandle {
 public:
  virtual ~NavigationHandle() = default;

  virtual int64_t GetNavigationId() const = 0;
  virtual const GURL& GetURL() const = 0;
  virtual WebContents* GetWebContents() const = 0;
  virtual bool IsInPrimaryMainFrame() const = 0;
  virtual bool IsSameDocument() const = 0;
  // The navigation replaced the current history entry.
  virtual bool DidReplaceEntry() const = 0;
  virtual bool HasCommitted() const = 0;
  virtual bool IsErrorPage() const = 0;
  // The HTTP status of the response; 0 when there was none.
  virtual int GetResponseCode() const = 0;
  virtual const GURL& GetReferrer() const = 0;
  // The addresses the navigation went through, the final one last.
  virtual const std::vector<GURL>& GetRedirectChain() const = 0;
  // The main frame's URL before this navigation committed.
  virtual const GURL& GetPreviousPrimaryMainFrameURL() const = 0;
  // How the navigation reloads the page; NONE when it is no reload.
  virtual ReloadType GetReloadType() const = 0;
  // How the navigation came to be (a reload's core type is RELOAD, a move
  // through the tab's history has the FORWARD_BACK qualifier).
  virtual ui::PageTransition GetPageTransition() const = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_HANDLE_H_
