/*
 * Answers for a delegate that overrides neither method: a URL request opens nothing, and drags may
 * enter.
 */
#include "content/public/browser/web_contents_delegate.h"

namespace content {

WebContents* WebContentsDelegate::OpenURLFromTab(WebContents* source,
                                                 const OpenURLParams& params) {
  return nullptr;
}

bool WebContentsDelegate::CanDragEnter(WebContents* source) {
  return true;
}

}  // namespace content
