// Navigations the browser starts: an address opened in a browser's current
// tab or in a new tab in front or behind.
#ifndef CHROME_BROWSER_UI_BROWSER_NAVIGATOR_H_
#define CHROME_BROWSER_UI_BROWSER_NAVIGATOR_H_

#include "chrome/browser/ui/browser_navigator_params.h"

namespace content {
class WebContents;
}

// Navigates as `params` says and records the page reached in
// `params->navigated_or_inserted_contents`, which it also returns. The
// current tab is `params->source_contents`, else the active page; a browser
// without one gets a new tab in front. The new-tab dispositions insert a
// page at `params->tabstrip_index`, made active for a foreground tab. Other
// dispositions, and a params without a browser, navigate nothing (logged)
// and give null.
content::WebContents* Navigate(NavigateParams* params);

#endif  // CHROME_BROWSER_UI_BROWSER_NAVIGATOR_H_
