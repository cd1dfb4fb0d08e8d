// The embedder's side of a web contents: told when the tab's state
// changes.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_DELEGATE_H_
#define CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_DELEGATE_H_

#include "content/public/browser/invalidate_type.h"

namespace content {

class WebContents;

class WebContentsDelegate {
 public:
  // |changed_flags| is a mask of InvalidateTypes.
  virtual void NavigationStateChanged(WebContents* source,
                                      InvalidateTypes changed_flags) {}
  // Brings the tab of `contents` forward (selects it in its window).
  virtual void ActivateContents(WebContents* contents) {}

 protected:
  virtual ~WebContentsDelegate() = default;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_DELEGATE_H_
