/*
 * Finds a tab's browser by asking the tab strip of each listed browser in creation order; null
 * contents, or contents in no strip, give null.
 */
#include "chrome/browser/ui/browser_finder.h"

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"

namespace chrome {

Browser* FindBrowserWithTab(const content::WebContents* contents) {
  if (!contents) {
    return nullptr;
  }
  for (Browser* browser : *BrowserList::GetInstance()) {
    if (browser->tab_strip_model()->GetIndexOfWebContents(contents) !=
        TabStripModel::kNoTab) {
      return browser;
    }
  }
  return nullptr;
}

}  // namespace chrome
