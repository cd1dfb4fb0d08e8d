// The entries registered with one browser's side panel, in order.
#ifndef CHROME_BROWSER_UI_SIDE_PANEL_SIDE_PANEL_REGISTRY_H_
#define CHROME_BROWSER_UI_SIDE_PANEL_SIDE_PANEL_REGISTRY_H_

#include <vector>

#include "chrome/browser/ui/side_panel/side_panel_ui.h"

class SidePanelRegistry {
 public:
  // False when the entry is registered already.
  bool Register(SidePanelEntryId id);
  bool Contains(SidePanelEntryId id) const;
  const std::vector<SidePanelEntryId>& entries() const { return entries_; }

 private:
  std::vector<SidePanelEntryId> entries_;
};

#endif  // CHROME_BROWSER_UI_SIDE_PANEL_SIDE_PANEL_REGISTRY_H_
