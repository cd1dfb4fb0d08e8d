// A set of browsers that can be walked and watched.
#ifndef CHROME_BROWSER_UI_BROWSER_WINDOW_PUBLIC_BROWSER_COLLECTION_H_
#define CHROME_BROWSER_UI_BROWSER_WINDOW_PUBLIC_BROWSER_COLLECTION_H_

#include <functional>

#include "base/observer_list.h"
#include "chrome/browser/ui/browser_window/public/browser_collection_observer.h"

class Browser;

class BrowserCollection {
 public:
  enum class Order {
    // Oldest first.
    kCreation,
    // Most recently active first.
    kActivation,
  };

  BrowserCollection(const BrowserCollection&) = delete;
  BrowserCollection& operator=(const BrowserCollection&) = delete;

  void AddObserver(BrowserCollectionObserver* observer);
  void RemoveObserver(BrowserCollectionObserver* observer);

  // Calls |on_browser| for each browser in |order| until it returns false.
  // Browsers created or destroyed meanwhile are not visited.
  virtual void ForEach(const std::function<bool(Browser*)>& on_browser,
                       Order order = Order::kActivation) = 0;
  virtual bool IsEmpty() const = 0;

 protected:
  BrowserCollection();
  virtual ~BrowserCollection();

  base::ObserverList<BrowserCollectionObserver>& observers() {
    return observers_;
  }

 private:
  base::ObserverList<BrowserCollectionObserver> observers_;
};

#endif  // CHROME_BROWSER_UI_BROWSER_WINDOW_PUBLIC_BROWSER_COLLECTION_H_
