// What the tab strip needs of its browser.
#ifndef CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_DELEGATE_H_
#define CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_DELEGATE_H_

namespace content {
class WebContents;
}

class TabStripModelDelegate {
 public:
  // |contents| is about to close on its own; remember it among the
  // recently closed tabs.
  virtual void CreateHistoricalTab(content::WebContents* contents) = 0;

 protected:
  virtual ~TabStripModelDelegate() = default;
};

#endif  // CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_DELEGATE_H_
