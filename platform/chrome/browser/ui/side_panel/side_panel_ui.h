// The side panel of a browser window; a window without one (a window whose
// frame has no side panel) has none registered.
#ifndef CHROME_BROWSER_UI_SIDE_PANEL_SIDE_PANEL_UI_H_
#define CHROME_BROWSER_UI_SIDE_PANEL_SIDE_PANEL_UI_H_

#include "chrome/browser/ui/side_panel/side_panel_entry_id.h"

class Browser;

class SidePanelUI {
 public:
  // The side panel of `browser`'s window, or null.
  static SidePanelUI* GetSidePanelUIForBrowser(Browser* browser);
  // The window registers its side panel (null removes it).
  static void SetSidePanelUIForBrowser(Browser* browser, SidePanelUI* ui);

  virtual ~SidePanelUI() = default;

  virtual bool IsSidePanelEntryShowing(SidePanelEntryId id) = 0;
  virtual void Close() = 0;
};

#endif  // CHROME_BROWSER_UI_SIDE_PANEL_SIDE_PANEL_UI_H_
