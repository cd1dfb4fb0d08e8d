// The shell window's side of the devices layer: the sidebar's calls passed
// on to the layer, and what the layer asks of the window (tabs opened or
// shown again in the active space, entries revealed, settings opened).
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_devices_layer.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_window.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"

namespace halvex {

// The layer is held through a base type, so the cast gives null both when there is no layer and
// when the held object is of another type. Callers test for null and then do nothing.
ShellDeviceTabsLayer* ShellWindow::device_tabs_layer() {
  return dynamic_cast<ShellDeviceTabsLayer*>(device_tabs_layer_.get());
}

// ShellSidebarDelegate: the layer's controls.

void ShellWindow::ToggleDeviceLayer() {
  if (ShellDeviceTabsLayer* layer = device_tabs_layer()) {
    layer->Toggle();
  }
}
void ShellWindow::CloseDeviceLayer() {
  if (ShellDeviceTabsLayer* layer = device_tabs_layer()) {
    layer->Close();
  }
}
// Takes one step back instead of closing outright, so what an Esc does depends on the layer's
// state.
void ShellWindow::OnDeviceLayerEscape() {
  if (ShellDeviceTabsLayer* layer = device_tabs_layer()) {
    layer->GoBack();
  }
}
void ShellWindow::ToggleDeviceLayerHeight() {
  if (ShellDeviceTabsLayer* layer = device_tabs_layer()) {
    layer->ToggleTall();
  }
}
void ShellWindow::OnDeviceRowActivated(const std::string& row_id,
                                       bool background) {
  if (ShellDeviceTabsLayer* layer = device_tabs_layer()) {
    layer->ActivateRow(row_id, background);
  }
}
void ShellWindow::OnDeviceRowChecked(const std::string& row_id) {
  if (ShellDeviceTabsLayer* layer = device_tabs_layer()) {
    layer->CheckRow(row_id);
  }
}
void ShellWindow::OnDeviceRowCommand(const std::string& row_id, int command) {
  if (ShellDeviceTabsLayer* layer = device_tabs_layer()) {
    layer->RunRowCommand(row_id, command);
  }
}
void ShellWindow::ToggleDeviceSelection() {
  if (ShellDeviceTabsLayer* layer = device_tabs_layer()) {
    layer->ToggleSelecting();
  }
}
void ShellWindow::OpenPickedDeviceTabs() {
  if (ShellDeviceTabsLayer* layer = device_tabs_layer()) {
    layer->OpenPicked();
  }
}
void ShellWindow::SavePickedDeviceTabs() {
  if (ShellDeviceTabsLayer* layer = device_tabs_layer()) {
    layer->SavePicked();
  }
}
void ShellWindow::OpenDeviceSyncSettings() {
  if (ShellDeviceTabsLayer* layer = device_tabs_layer()) {
    layer->OpenSettings();
  }
}

// ShellDeviceTabsLayer::Delegate.

int ShellWindow::OpenUrl(const GURL& url, bool background) {
  Browser* browser = GetActiveBrowser();
  if (!browser) {
    // Zero stands for "no tab". ShowOpenedTab refuses the same value before it looks at the strip.
    return 0;
  }
  // Read before the tab is added, so the tab is filed under the space that was active when the
  // call came, whatever selecting the new tab may change.
  const std::string space_id = GetActiveSpaceId();
  // A tab in front is opened as a followed link.
  content::WebContents* contents =
      background ? chrome::AddTabAt(browser, url, -1, /*foreground=*/false)
                 : chrome::AddSelectedTabWithURL(browser, url,
                                                 ui::PAGE_TRANSITION_LINK);
  if (!contents) {
    return 0;
  }
  // Without an active space the tab is left as it was added, not tagged with an empty id.
  if (!space_id.empty()) {
    SetTabSpaceId(contents, space_id);
  }
  return TabIdOf(contents);
}

// Searches the active browser's strip only. True means the tab exists and belongs to what the
// active space shows; with `background` set the call is just that check and the selection stays.
bool ShellWindow::ShowOpenedTab(int tab_id, bool background) {
  Browser* browser = GetActiveBrowser();
  if (!browser || tab_id == 0) {
    return false;
  }
  TabStripModel* tab_strip = browser->tab_strip_model();
  for (int index = 0; index < tab_strip->count(); ++index) {
    content::WebContents* contents = tab_strip->GetWebContentsAt(index);
    if (TabIdOf(contents) != tab_id) {
      continue;
    }
    // The first tab with the id settles the answer. A boxed tab or one of another space gives
    // false at once, with nothing activated.
    if (IsTabInBox(contents) ||
        GetTabSpaceIdOrEmpty(contents) != GetActiveSpaceId()) {
      return false;
    }
    if (!background) {
      tab_strip->ActivateTabAt(index);
    }
    return true;
  }
  return false;
}

void ShellWindow::RevealEntry(const std::string& entry_id) {
  // The order counts: the layer closes, a collapsed library is expanded and the rows are sent
  // before the sidebar is asked to reveal one of them.
  if (ShellDeviceTabsLayer* layer = device_tabs_layer()) {
    layer->Close();
  }
  if (library_collapsed_) {
    SetFavoritesCollapsed(false);
  }
  // Sent ahead of the reveal, so that a newly added entry is already among the sidebar's rows.
  UpdateSidebarRows();
  mac_views_.sidebar->RevealEntry(entry_id);
}

void ShellWindow::OpenSyncSettings() {
  // Without an active browser there is no strip to open the page in, and the request is dropped.
  if (Browser* browser = GetActiveBrowser()) {
    // The page opens at its internal address; the product's form is only
    // what the user sees.
    chrome::AddTabAt(browser, ToInternalUrl(MakeDisplayUrl("settings", "/")),
                     -1, /*foreground=*/true);
  }
}

// The way back from the layer: the calls above go in, and the layer's resulting record reaches the
// sidebar here.
void ShellWindow::SetDeviceLayer(const ShellDeviceLayer& layer) {
  mac_views_.sidebar->SetDeviceLayer(layer);
}

}  // namespace halvex
