// Every browser of the process, as one collection (the browser list seen
// through the collection interface).
#ifndef CHROME_BROWSER_UI_BROWSER_WINDOW_INTERNAL_GLOBAL_BROWSER_COLLECTION_H_
#define CHROME_BROWSER_UI_BROWSER_WINDOW_INTERNAL_GLOBAL_BROWSER_COLLECTION_H_

#include "base/no_destructor.h"
#include "chrome/browser/ui/browser_list_observer.h"
#include "chrome/browser/ui/browser_window/public/browser_collection.h"

class GlobalBrowserCollection : public BrowserCollection,
                                public BrowserListObserver {
 public:
  // Lives for the rest of the process.
  static GlobalBrowserCollection* GetInstance();

  // BrowserCollection:
  void ForEach(const std::function<bool(Browser*)>& on_browser,
               Order order = Order::kActivation) override;
  bool IsEmpty() const override;

  // BrowserListObserver:
  void OnBrowserAdded(Browser* browser) override;
  void OnBrowserRemoved(Browser* browser) override;
  void OnBrowserSetLastActive(Browser* browser) override;
  void OnBrowserNoLongerActive(Browser* browser) override;

 private:
  GlobalBrowserCollection();
  ~GlobalBrowserCollection() override;

  template <typename T>
  friend class base::NoDestructor;
};

#endif  // CHROME_BROWSER_UI_BROWSER_WINDOW_INTERNAL_GLOBAL_BROWSER_COLLECTION_H_
