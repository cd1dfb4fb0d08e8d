// Opening tabs in a browser.
#ifndef CHROME_BROWSER_UI_BROWSER_TABSTRIP_H_
#define CHROME_BROWSER_UI_BROWSER_TABSTRIP_H_

#include "ui/base/page_transition_types.h"

class Browser;
class GURL;

namespace content {
class WebContents;
}

namespace chrome {

// Opens |url| in a new tab at |index| (-1: at the end); |foreground| makes
// it the active tab. Returns the new tab's contents.
content::WebContents* AddTabAt(Browser* browser,
                               const GURL& url,
                               int index,
                               bool foreground);

// Opens |url| in a new active tab at the end of |browser|'s strip, its
// navigation started as |transition| says. Returns the new tab's contents,
// null when |url| is not valid (no tab is added then).
content::WebContents* AddSelectedTabWithURL(Browser* browser,
                                            const GURL& url,
                                            ui::PageTransition transition);

}  // namespace chrome

#endif  // CHROME_BROWSER_UI_BROWSER_TABSTRIP_H_
