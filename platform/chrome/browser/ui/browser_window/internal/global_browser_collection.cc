/*
 * Presents the process's BrowserList through the collection interface. The single instance starts
 * observing the list when GetInstance is first called, and from then on passes each list event to
 * its own observers. Walks and the emptiness check read the list itself, so no second set of
 * browsers has to be kept in step.
 */
#include "chrome/browser/ui/browser_window/internal/global_browser_collection.h"

#include <algorithm>
#include <vector>

#include "base/no_destructor.h"
#include "chrome/browser/ui/browser_list.h"

// static
GlobalBrowserCollection* GlobalBrowserCollection::GetInstance() {
  static base::NoDestructor<GlobalBrowserCollection> instance;
  return instance.get();
}

GlobalBrowserCollection::GlobalBrowserCollection() {
  BrowserList::AddObserver(this);
}

GlobalBrowserCollection::~GlobalBrowserCollection() {
  BrowserList::RemoveObserver(this);
}

void GlobalBrowserCollection::ForEach(
    const std::function<bool(Browser*)>& on_browser,
    Order order) {
  BrowserList* list = BrowserList::GetInstance();
  // The walk runs over a copy, so on_browser may open or close browsers without upsetting the
  // iteration. With A, B and C copied, a callback on A that destroys B makes the walk go on to C.
  const std::vector<Browser*> browsers =
      order == Order::kCreation
          ? std::vector<Browser*>(list->begin(), list->end())
          : list->GetBrowsersOrderedByActivation();
  for (Browser* browser : browsers) {
    // Skip browsers that went while the walk ran.
    if (std::find(list->begin(), list->end(), browser) == list->end()) {
      continue;
    }
    if (!on_browser(browser)) {
      return;
    }
  }
}

bool GlobalBrowserCollection::IsEmpty() const {
  return BrowserList::GetInstance()->empty();
}

void GlobalBrowserCollection::OnBrowserAdded(Browser* browser) {
  for (BrowserCollectionObserver& observer : observers()) {
    observer.OnBrowserAdded(browser);
  }
}

void GlobalBrowserCollection::OnBrowserRemoved(Browser* browser) {
  for (BrowserCollectionObserver& observer : observers()) {
    observer.OnBrowserRemoved(browser);
  }
}

void GlobalBrowserCollection::OnBrowserSetLastActive(Browser* browser) {
  for (BrowserCollectionObserver& observer : observers()) {
    observer.OnBrowserActivated(browser);
  }
}

void GlobalBrowserCollection::OnBrowserNoLongerActive(Browser* browser) {
  for (BrowserCollectionObserver& observer : observers()) {
    observer.OnBrowserDeactivated(browser);
  }
}
