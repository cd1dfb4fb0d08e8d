#include "chrome/browser/devtools/devtools_window.h"

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
// Halvex: the feature switch.
#include "halvex/browser/core/halvex_features.h"
// Halvex: a Temporary Box page is no tab to activate.
#include "halvex/browser/core/tab_identity_data.h"

DevToolsWindow::DevToolsWindow(content::WebContents* inspected_web_contents)
    : content::WebContentsObserver(inspected_web_contents) {}

DevToolsWindow::~DevToolsWindow() = default;

void DevToolsWindow::ActivateInspectedTab() {
  content::WebContents* inspected = inspected_web_contents();
  if (!inspected) {
    return;
  }
  for (Browser* browser : *BrowserList::GetInstance()) {
    TabStripModel* tab_strip = browser->tab_strip_model();
    const int index = tab_strip->GetIndexOfWebContents(inspected);
    if (index == TabStripModel::kNoTab) {
      continue;
    }
    // Halvex: the box page stays in its box.
    if (!(halvex::IsOneWindowEnabled() && halvex::IsTabInBox(inspected))) {
      tab_strip->ActivateTabAt(index);
    }
    browser->window()->Activate();
    return;
  }
}
