/*
 * Keeps a process-wide map from browser to side panel behind a static getter and setter. The map
 * does not own the panels, so a panel's entry must be cleared by setting null before the panel
 * goes.
 */
#include "chrome/browser/ui/side_panel/side_panel_ui.h"

#include <map>

#include "base/no_destructor.h"

namespace {

std::map<Browser*, SidePanelUI*>& SidePanels() {
  static base::NoDestructor<std::map<Browser*, SidePanelUI*>> panels;
  return *panels;
}

}  // namespace

// static
SidePanelUI* SidePanelUI::GetSidePanelUIForBrowser(Browser* browser) {
  auto it = SidePanels().find(browser);
  return it == SidePanels().end() ? nullptr : it->second;
}

// static
void SidePanelUI::SetSidePanelUIForBrowser(Browser* browser, SidePanelUI* ui) {
  if (ui) {
    SidePanels()[browser] = ui;
  } else {
    SidePanels().erase(browser);
  }
}
