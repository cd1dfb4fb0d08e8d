// The forward URL handler of the platform's about: and sync pages.
#ifndef CHROME_BROWSER_BROWSER_ABOUT_HANDLER_H_
#define CHROME_BROWSER_BROWSER_ABOUT_HANDLER_H_

#include "url/gurl.h"

namespace content {
class BrowserContext;
}

// about:<page> becomes chrome://<page>; chrome://about becomes the list of
// internal pages and chrome://sync the sync internals. about:blank and
// about:srcdoc stay. Always false, so later handlers run on the result.
bool WillHandleBrowserAboutURL(GURL* url,
                               content::BrowserContext* browser_context);

#endif  // CHROME_BROWSER_BROWSER_ABOUT_HANDLER_H_
