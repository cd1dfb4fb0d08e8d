/*
 * A static helper that fills a registry supplied by its caller; it keeps no state, so no object is
 * needed.
 */
#ifndef CHROME_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_UTIL_H_
#define CHROME_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_UTIL_H_

class Browser;
class SidePanelRegistry;

class SidePanelUtil {
 public:
  // Registers the browser's global side-panel entries.
  static void PopulateGlobalEntries(Browser* browser,
                                    SidePanelRegistry* global_registry);
};

#endif  // CHROME_BROWSER_UI_VIEWS_SIDE_PANEL_SIDE_PANEL_UTIL_H_
