// The embedder's side of a web contents: told when the tab's state
// changes, and asked what to do with the page's requests.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_DELEGATE_H_
#define CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_DELEGATE_H_

#include "content/public/browser/invalidate_type.h"

class GURL;

namespace ui {
class Event;
}

namespace content {

struct OpenURLParams;
class WebContents;

class WebContentsDelegate {
 public:
  // |changed_flags| is a mask of InvalidateTypes.
  virtual void NavigationStateChanged(WebContents* source,
                                      InvalidateTypes changed_flags) {}

  // Opens |params.url| as |params.disposition| asks; returns the contents
  // that shows it, or null when nothing was opened.
  virtual WebContents* OpenURLFromTab(WebContents* source,
                                      const OpenURLParams& params);
  // The page asks to be brought to the front.
  virtual void ActivateContents(WebContents* contents) {}
  // A reload of a page loaded by posting a form waits for the user to
  // agree to post it again.
  virtual void ShowRepostFormWarningDialog(WebContents* source) {}
  // The page's video went into picture-in-picture.
  virtual void EnterPictureInPicture(WebContents* contents) {}
  // The page asks to be closed.
  virtual void CloseContents(WebContents* source) {}
  // The pointer hovers |url| in |source| (empty: no link).
  virtual void UpdateTargetURL(WebContents* source, const GURL& url) {}
  // A pointer event reached the page.
  virtual void ContentsMouseEvent(WebContents* source, const ui::Event& event) {
  }
  // Whether a drag may enter the page.
  virtual bool CanDragEnter(WebContents* source);

 protected:
  virtual ~WebContentsDelegate() = default;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_DELEGATE_H_
