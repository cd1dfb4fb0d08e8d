// The entries a browser's side panel can show.
#ifndef CHROME_BROWSER_UI_SIDE_PANEL_SIDE_PANEL_ENTRY_ID_H_
#define CHROME_BROWSER_UI_SIDE_PANEL_SIDE_PANEL_ENTRY_ID_H_

enum class SidePanelEntryId {
  kReadingList,
  kBookmarks,
  kSyncedTabs,
  kHistoryClusters,
  kHistory,
  kComments,
  kReadAnything,
};

#endif  // CHROME_BROWSER_UI_SIDE_PANEL_SIDE_PANEL_ENTRY_ID_H_
