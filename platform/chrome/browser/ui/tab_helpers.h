// The helpers every tab of a browser carries.
#ifndef CHROME_BROWSER_UI_TAB_HELPERS_H_
#define CHROME_BROWSER_UI_TAB_HELPERS_H_

namespace content {
class WebContents;
}

class TabHelpers {
 public:
  TabHelpers() = delete;

  // Attaches the helpers |contents| lacks; the ones it has stay.
  static void AttachTabHelpers(content::WebContents* contents);
};

#endif  // CHROME_BROWSER_UI_TAB_HELPERS_H_
