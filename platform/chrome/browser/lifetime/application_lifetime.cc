#include "chrome/browser/lifetime/application_lifetime.h"

#include <algorithm>
#include <vector>

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_window.h"

namespace chrome {

void CloseAllBrowsers() {
  BrowserList* list = BrowserList::GetInstance();
  std::vector<Browser*> browsers(list->begin(), list->end());
  for (auto it = browsers.rbegin(); it != browsers.rend(); ++it) {
    // A window may have taken others with it.
    if (std::find(list->begin(), list->end(), *it) != list->end()) {
      (*it)->window()->Close();
    }
  }
}

}  // namespace chrome
