/*
 * Fills a browser's global side-panel registry with a short common set, then with further entries
 * where the window allows them.
 */
#include "chrome/browser/ui/views/side_panel/side_panel_util.h"

#include "chrome/browser/ui/side_panel/side_panel_registry.h"
#include "chrome/browser/ui/ui_features.h"
// Halvex: no history or other-devices entries in its windows.
#include "halvex/browser/core/halvex_features.h"

// static
void SidePanelUtil::PopulateGlobalEntries(Browser* browser,
                                          SidePanelRegistry* global_registry) {
  global_registry->Register(SidePanelEntryId::kReadingList);
  global_registry->Register(SidePanelEntryId::kBookmarks);
  // Either condition alone ends the registration, so an entry meant for every window must be
  // registered above this check.
  if (base::FeatureList::IsEnabled(features::kWebium) ||
      halvex::IsOneWindowEnabled()) {
    return;
  }
  global_registry->Register(SidePanelEntryId::kSyncedTabs);
  global_registry->Register(SidePanelEntryId::kHistoryClusters);
  global_registry->Register(SidePanelEntryId::kHistory);
  global_registry->Register(SidePanelEntryId::kComments);
}
