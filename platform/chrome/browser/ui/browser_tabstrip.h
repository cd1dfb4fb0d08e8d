// Opening tabs in a browser.
#ifndef CHROME_BROWSER_UI_BROWSER_TABSTRIP_H_
#define CHROME_BROWSER_UI_BROWSER_TABSTRIP_H_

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

}  // namespace chrome

#endif  // CHROME_BROWSER_UI_BROWSER_TABSTRIP_H_
