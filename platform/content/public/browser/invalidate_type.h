// What of a tab's state changed, for WebContentsDelegate::
// NavigationStateChanged.
#ifndef CONTENT_PUBLIC_BROWSER_INVALIDATE_TYPE_H_
#define CONTENT_PUBLIC_BROWSER_INVALIDATE_TYPE_H_

namespace content {

enum InvalidateTypes {
  INVALIDATE_TYPE_URL = 1 << 0,    // The visible address.
  INVALIDATE_TYPE_TAB = 1 << 1,    // The tab's look (favicon, audio).
  INVALIDATE_TYPE_LOAD = 1 << 2,   // The loading state.
  INVALIDATE_TYPE_TITLE = 1 << 3,  // The title.
  INVALIDATE_TYPE_ALL = (1 << 4) - 1,
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_INVALIDATE_TYPE_H_
