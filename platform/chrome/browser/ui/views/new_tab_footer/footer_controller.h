// The footer shown under a browser's new-tab page; the window registers it.
#ifndef CHROME_BROWSER_UI_VIEWS_NEW_TAB_FOOTER_FOOTER_CONTROLLER_H_
#define CHROME_BROWSER_UI_VIEWS_NEW_TAB_FOOTER_FOOTER_CONTROLLER_H_

#include "base/observer_list.h"
#include "base/observer_list_types.h"

class Browser;

namespace new_tab_footer {

// Holds whether the footer is visible and the observers to tell about it. It starts hidden, and
// adding an observer does not report the current state, so a new one reads footer_visible() for
// itself.
class NewTabFooterController {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnFooterVisibilityUpdated(bool visible) = 0;
  };

  // The footer controller of `browser`'s window, or null.
  static NewTabFooterController* FromBrowser(Browser* browser);
  // Replaces an earlier controller of the same browser; null removes the entry. The pointer is not
  // owned.
  static void SetForBrowser(Browser* browser,
                            NewTabFooterController* controller);

  NewTabFooterController();
  ~NewTabFooterController();

  // The list does not own its observers; each must be removed before it is destroyed.
  void AddObserver(Observer* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(Observer* observer) {
    observers_.RemoveObserver(observer);
  }
  bool HasObserver(Observer* observer) const {
    return observers_.HasObserver(observer);
  }

  bool footer_visible() const { return footer_visible_; }
  void SetFooterVisible(bool visible);

 private:
  bool footer_visible_ = false;
  base::ObserverList<Observer> observers_;
};

}  // namespace new_tab_footer

#endif  // CHROME_BROWSER_UI_VIEWS_NEW_TAB_FOOTER_FOOTER_CONTROLLER_H_
