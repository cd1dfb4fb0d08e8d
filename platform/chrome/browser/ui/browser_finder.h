// Finding the browser of a tab.
#ifndef CHROME_BROWSER_UI_BROWSER_FINDER_H_
#define CHROME_BROWSER_UI_BROWSER_FINDER_H_

class Browser;

namespace content {
class WebContents;
}

namespace chrome {

// The browser whose tab strip holds `contents`, or null.
Browser* FindBrowserWithTab(const content::WebContents* contents);

}  // namespace chrome

#endif  // CHROME_BROWSER_UI_BROWSER_FINDER_H_
