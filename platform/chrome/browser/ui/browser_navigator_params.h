// What a navigation started by the browser asks for: the address, where it
// opens, how it came to be, and (filled by Navigate) the page it reached.
#ifndef CHROME_BROWSER_UI_BROWSER_NAVIGATOR_PARAMS_H_
#define CHROME_BROWSER_UI_BROWSER_NAVIGATOR_PARAMS_H_

#include <optional>

#include "ui/base/page_transition_types.h"
#include "ui/base/window_open_disposition.h"
#include "url/gurl.h"
#include "url/origin.h"

class Browser;

namespace content {
class WebContents;
}

struct NavigateParams {
  NavigateParams(Browser* browser,
                 const GURL& url,
                 ui::PageTransition transition);
  NavigateParams(const NavigateParams&);
  NavigateParams& operator=(const NavigateParams&);
  ~NavigateParams();

  // The browser the navigation acts in.
  Browser* browser;
  GURL url;
  // Kept with the navigation's history entry.
  ui::PageTransition transition;
  WindowOpenDisposition disposition = WindowOpenDisposition::NEW_FOREGROUND_TAB;
  // For the current-tab disposition: the page to navigate; null means the
  // browser's active page.
  content::WebContents* source_contents = nullptr;
  // For a new tab: its place in the strip; -1 puts it at the end.
  int tabstrip_index = -1;
  // Set for a navigation that a page started, with the origin of the
  // document that started it.
  bool is_renderer_initiated = false;
  std::optional<url::Origin> initiator_origin;

  // Set by Navigate: the page that was navigated or inserted; null when
  // nothing was.
  content::WebContents* navigated_or_inserted_contents = nullptr;
};

#endif  // CHROME_BROWSER_UI_BROWSER_NAVIGATOR_PARAMS_H_
