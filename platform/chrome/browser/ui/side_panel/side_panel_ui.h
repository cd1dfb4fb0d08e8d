// The side panel of a browser window: show an entry, close, toggle and the
// queries about what is shown.
#ifndef CHROME_BROWSER_UI_SIDE_PANEL_SIDE_PANEL_UI_H_
#define CHROME_BROWSER_UI_SIDE_PANEL_SIDE_PANEL_UI_H_

#include <optional>

enum class SidePanelEntryId {
  kReadingList = 0,
  kBookmarks = 1,
  kHistoryClusters = 2,
  kReadAnything = 3,
  kSyncedTabs = 4,
  kHistory = 5,
  kComments = 6,
};

class SidePanelUI {
 public:
  virtual ~SidePanelUI() = default;

  virtual void Show(SidePanelEntryId entry) = 0;
  virtual void Close() = 0;
  virtual void Toggle(SidePanelEntryId entry) = 0;
  virtual bool IsSidePanelShowing() const = 0;
  virtual std::optional<SidePanelEntryId> GetCurrentEntryId() const = 0;
  virtual bool IsSidePanelEntryShowing(SidePanelEntryId entry) const = 0;
};

#endif  // CHROME_BROWSER_UI_SIDE_PANEL_SIDE_PANEL_UI_H_
