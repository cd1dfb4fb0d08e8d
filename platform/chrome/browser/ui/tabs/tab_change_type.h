#ifndef CHROME_BROWSER_UI_TABS_TAB_CHANGE_TYPE_H_
#define CHROME_BROWSER_UI_TABS_TAB_CHANGE_TYPE_H_

// What changed about a tab, for TabStripModelObserver::TabChangedAt.
enum class TabChangeType {
  // Everything may have changed: address, title, look.
  kAll = 0,
  // Only the loading state changed.
  kLoadingOnly = 1,
};

#endif  // CHROME_BROWSER_UI_TABS_TAB_CHANGE_TYPE_H_
