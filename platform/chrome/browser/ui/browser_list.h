// Every browser of the process, in creation order, and the order in which
// their windows were last active.
#ifndef CHROME_BROWSER_UI_BROWSER_LIST_H_
#define CHROME_BROWSER_UI_BROWSER_LIST_H_

#include <cstddef>
#include <vector>

#include "base/no_destructor.h"
#include "base/observer_list.h"

class Browser;
class BrowserListObserver;

class BrowserList {
 public:
  using BrowserVector = std::vector<Browser*>;
  using const_iterator = BrowserVector::const_iterator;

  static BrowserList* GetInstance();

  BrowserList(const BrowserList&) = delete;
  BrowserList& operator=(const BrowserList&) = delete;

  // Called by the browser when it is created and when it goes.
  static void AddBrowser(Browser* browser);
  static void RemoveBrowser(Browser* browser);

  static void AddObserver(BrowserListObserver* observer);
  static void RemoveObserver(BrowserListObserver* observer);

  // Called by a browser's window when it becomes active or stops being.
  static void SetLastActive(Browser* browser);
  static void NotifyBrowserNoLongerActive(Browser* browser);

  // The browser whose window was active last, or null.
  Browser* GetLastActive() const;

  size_t size() const { return browsers_.size(); }
  bool empty() const { return browsers_.empty(); }
  Browser* get(size_t index) const { return browsers_[index]; }
  const_iterator begin() const { return browsers_.begin(); }
  const_iterator end() const { return browsers_.end(); }

  // The browsers, the one active most recently first.
  BrowserVector GetBrowsersOrderedByActivation() const;

 private:
  friend class base::NoDestructor<BrowserList>;

  BrowserList();
  ~BrowserList();

  BrowserVector browsers_;
  // Active last at the end.
  BrowserVector browsers_ordered_by_activation_;
  base::ObserverList<BrowserListObserver> observers_;
};

#endif  // CHROME_BROWSER_UI_BROWSER_LIST_H_
