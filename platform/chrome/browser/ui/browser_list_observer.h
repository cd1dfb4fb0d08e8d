#ifndef CHROME_BROWSER_UI_BROWSER_LIST_OBSERVER_H_
#define CHROME_BROWSER_UI_BROWSER_LIST_OBSERVER_H_

#include "base/observer_list_types.h"

class Browser;

class BrowserListObserver : public base::CheckedObserver {
 public:
  // A browser was created and added to the list.
  virtual void OnBrowserAdded(Browser* browser) {}
  // A browser left the list; it is being destroyed.
  virtual void OnBrowserRemoved(Browser* browser) {}
  // A browser's window became the active one.
  virtual void OnBrowserSetLastActive(Browser* browser) {}
  // The active browser's window stopped being active.
  virtual void OnBrowserNoLongerActive(Browser* browser) {}
};

#endif  // CHROME_BROWSER_UI_BROWSER_LIST_OBSERVER_H_
