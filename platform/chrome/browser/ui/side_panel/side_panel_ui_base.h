// The side-panel controller a browser window gives its browser: made with
// the browser and registered as the browser's side panel until it goes.
#ifndef CHROME_BROWSER_UI_SIDE_PANEL_SIDE_PANEL_UI_BASE_H_
#define CHROME_BROWSER_UI_SIDE_PANEL_SIDE_PANEL_UI_BASE_H_

#include "chrome/browser/ui/side_panel/side_panel_ui.h"

class Browser;

class SidePanelUIBase : public SidePanelUI {
 public:
  explicit SidePanelUIBase(Browser* browser);
  SidePanelUIBase(const SidePanelUIBase&) = delete;
  SidePanelUIBase& operator=(const SidePanelUIBase&) = delete;
  ~SidePanelUIBase() override;

  Browser* browser() const { return browser_; }

  // The side panel registered for `browser`, or null.
  static SidePanelUI* GetForBrowser(const Browser* browser);

 private:
  Browser* const browser_;
};

#endif  // CHROME_BROWSER_UI_SIDE_PANEL_SIDE_PANEL_UI_BASE_H_
