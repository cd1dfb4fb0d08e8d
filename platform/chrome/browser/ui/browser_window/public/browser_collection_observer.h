#ifndef CHROME_BROWSER_UI_BROWSER_WINDOW_PUBLIC_BROWSER_COLLECTION_OBSERVER_H_
#define CHROME_BROWSER_UI_BROWSER_WINDOW_PUBLIC_BROWSER_COLLECTION_OBSERVER_H_

#include "base/observer_list_types.h"

class Browser;

class BrowserCollectionObserver : public base::CheckedObserver {
 public:
  // A browser joined the collection.
  virtual void OnBrowserAdded(Browser* browser) {}
  // A browser left it; it is being destroyed.
  virtual void OnBrowserRemoved(Browser* browser) {}
  // A browser's window became the active one, or stopped being it.
  virtual void OnBrowserActivated(Browser* browser) {}
  virtual void OnBrowserDeactivated(Browser* browser) {}
};

#endif  // CHROME_BROWSER_UI_BROWSER_WINDOW_PUBLIC_BROWSER_COLLECTION_OBSERVER_H_
