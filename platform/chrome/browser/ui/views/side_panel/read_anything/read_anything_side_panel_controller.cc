/*
 * Closes a browser's side panel when a tab is about to leave while reading mode is showing in it.
 */
#include "chrome/browser/ui/views/side_panel/read_anything/read_anything_side_panel_controller.h"

#include "base/logging.h"
#include "chrome/browser/ui/side_panel/side_panel_ui_base.h"
#include "chrome/browser/ui/ui_features.h"
// Halvex: its windows have no side panel.
#include "halvex/browser/core/halvex_features.h"

ReadAnythingSidePanelController::ReadAnythingSidePanelController(
    Browser* browser)
    : browser_(browser) {}

void ReadAnythingSidePanelController::TabWillDetach() {
  SidePanelUI* side_panel_ui = SidePanelUIBase::GetForBrowser(browser_);
  // Outside the listed exceptions a missing panel ends the process at the CHECK, before the null
  // pointer could be used below.
  if (!side_panel_ui) {
    if (base::FeatureList::IsEnabled(features::kWebium) ||
        features::IsBrowserTestMode() || halvex::IsOneWindowEnabled()) {
      return;
    }
    CHECK(side_panel_ui) << "a browser without a side panel";
  }
  // A panel showing some other entry stays open.
  if (side_panel_ui->IsSidePanelEntryShowing(SidePanelEntryId::kReadAnything)) {
    side_panel_ui->Close();
  }
}
