// Reading mode in the side panel for one tab.
#ifndef CHROME_BROWSER_UI_VIEWS_SIDE_PANEL_READ_ANYTHING_READ_ANYTHING_SIDE_PANEL_CONTROLLER_H_
#define CHROME_BROWSER_UI_VIEWS_SIDE_PANEL_READ_ANYTHING_READ_ANYTHING_SIDE_PANEL_CONTROLLER_H_

class Browser;

class ReadAnythingSidePanelController {
 public:
  // `browser` holds the tab.
  explicit ReadAnythingSidePanelController(Browser* browser);

  // The tab leaves its browser (dragged out or closing): the reading-mode
  // panel closes when it is showing. A browser must have a side panel,
  // except in windows that do without one.
  void TabWillDetach();

 private:
  Browser* const browser_;
};

#endif  // CHROME_BROWSER_UI_VIEWS_SIDE_PANEL_READ_ANYTHING_READ_ANYTHING_SIDE_PANEL_CONTROLLER_H_
