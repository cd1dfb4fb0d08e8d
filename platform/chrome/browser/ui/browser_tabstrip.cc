/*
 * Shorthands that fill a NavigateParams for a new tab and leave the work, and the result, to
 * Navigate.
 */
#include "chrome/browser/ui/browser_tabstrip.h"

#include "chrome/browser/ui/browser_navigator.h"
#include "url/gurl.h"

namespace chrome {

content::WebContents* AddTabAt(Browser* browser,
                               const GURL& url,
                               int index,
                               bool foreground) {
  NavigateParams params(browser, url, ui::PAGE_TRANSITION_LINK);
  params.disposition = foreground ? WindowOpenDisposition::NEW_FOREGROUND_TAB
                                  : WindowOpenDisposition::NEW_BACKGROUND_TAB;
  params.tabstrip_index = index;
  return Navigate(&params);
}

content::WebContents* AddSelectedTabWithURL(Browser* browser,
                                            const GURL& url,
                                            ui::PageTransition transition) {
  // Tested before Navigate is called, so text such as "not a url" adds no tab. The index is left
  // at its default of -1, which means the end.
  if (!url.is_valid()) {
    return nullptr;
  }
  NavigateParams params(browser, url, transition);
  params.disposition = WindowOpenDisposition::NEW_FOREGROUND_TAB;
  return Navigate(&params);
}

}  // namespace chrome
