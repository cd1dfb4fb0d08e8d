/*
 * Keeps two lists of browser pointers it does not own, one in creation order and one with the
 * latest activated at the back, and notifies observers of changes. A browser must be added before
 * SetLastActive accepts it. RemoveBrowser takes it out of both lists before observers hear of it,
 * so they no longer find it there.
 */
#include "chrome/browser/ui/browser_list.h"

#include <algorithm>

#include "base/logging.h"
#include "base/no_destructor.h"
#include "chrome/browser/ui/browser_list_observer.h"

// static
BrowserList* BrowserList::GetInstance() {
  // NoDestructor skips the destructor at exit, so the list stays usable for browsers removed late.
  static base::NoDestructor<BrowserList> instance;
  return instance.get();
}

BrowserList::BrowserList() = default;
BrowserList::~BrowserList() = default;

// static
void BrowserList::AddBrowser(Browser* browser) {
  BrowserList* list = GetInstance();
  // Adding a browser twice ends the process; otherwise loops over the list would visit it twice.
  CHECK(std::find(list->browsers_.begin(), list->browsers_.end(), browser) ==
        list->browsers_.end());
  list->browsers_.push_back(browser);
  for (BrowserListObserver& observer : list->observers_) {
    observer.OnBrowserAdded(browser);
  }
}

// static
void BrowserList::RemoveBrowser(Browser* browser) {
  BrowserList* list = GetInstance();
  std::erase(list->browsers_ordered_by_activation_, browser);
  if (std::erase(list->browsers_, browser) == 0) {
    return;
  }
  for (BrowserListObserver& observer : list->observers_) {
    observer.OnBrowserRemoved(browser);
  }
}

// static
void BrowserList::AddObserver(BrowserListObserver* observer) {
  GetInstance()->observers_.AddObserver(observer);
}

// static
void BrowserList::RemoveObserver(BrowserListObserver* observer) {
  GetInstance()->observers_.RemoveObserver(observer);
}

// static
void BrowserList::SetLastActive(Browser* browser) {
  BrowserList* list = GetInstance();
  // Ignoring unlisted browsers keeps the activation list a subset of browsers_, so a late
  // activation cannot put back a removed pointer.
  if (std::find(list->browsers_.begin(), list->browsers_.end(), browser) ==
      list->browsers_.end()) {
    return;
  }
  // Erasing first keeps each browser in the list once: activating A in A, B, C gives B, C, A.
  std::erase(list->browsers_ordered_by_activation_, browser);
  list->browsers_ordered_by_activation_.push_back(browser);
  for (BrowserListObserver& observer : list->observers_) {
    observer.OnBrowserSetLastActive(browser);
  }
}

// static
void BrowserList::NotifyBrowserNoLongerActive(Browser* browser) {
  for (BrowserListObserver& observer : GetInstance()->observers_) {
    observer.OnBrowserNoLongerActive(browser);
  }
}

Browser* BrowserList::GetLastActive() const {
  return browsers_ordered_by_activation_.empty()
             ? nullptr
             : browsers_ordered_by_activation_.back();
}

BrowserList::BrowserVector BrowserList::GetBrowsersOrderedByActivation() const {
  // With A, B, C, D created in that order, and C then A activated, the result is A, C, D, B. It is
  // a copy, so later list changes do not disturb a caller's loop.
  BrowserVector ordered(browsers_ordered_by_activation_.rbegin(),
                        browsers_ordered_by_activation_.rend());
  // Browsers never active follow, newest first.
  for (auto it = browsers_.rbegin(); it != browsers_.rend(); ++it) {
    if (std::find(ordered.begin(), ordered.end(), *it) == ordered.end()) {
      ordered.push_back(*it);
    }
  }
  return ordered;
}
