// The cookie controls of one page: whether its third-party cookies are
// blocked, who decides that, and whether the page shows signs of breaking
// because of it. Observers hear each update.
#ifndef COMPONENTS_CONTENT_SETTINGS_BROWSER_UI_COOKIE_CONTROLS_CONTROLLER_H_
#define COMPONENTS_CONTENT_SETTINGS_BROWSER_UI_COOKIE_CONTROLS_CONTROLLER_H_

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "components/content_settings/core/browser/cookie_settings.h"

namespace content {
class WebContents;
}

namespace content_settings {

class CookieControlsController {
 public:
  // How sure the controller is that blocked cookies break the page.
  enum BreakageLevel {
    kBreakageUnknown = 0,
    kBreakageLikely = 1,
    kBreakageUnlikely = 2,
  };

  class Observer : public base::CheckedObserver {
   public:
    virtual void OnStatusChanged(CookieControlsState state,
                                 CookieControlsEnforcement enforcement) = 0;
    virtual void OnBreakageChanged(int level) = 0;
  };

  // |original_settings| are the regular profile's behind an off-the-record
  // one (null otherwise); the page's own rules are |settings|.
  CookieControlsController(CookieSettings* settings,
                           CookieSettings* original_settings);
  CookieControlsController(const CookieControlsController&) = delete;
  CookieControlsController& operator=(const CookieControlsController&) = delete;
  ~CookieControlsController();

  // Works the page's state out again and tells the observers.
  void Update(content::WebContents* web_contents);
  // The user changed the third-party cookie rule of the page's site.
  void SetUserChangedCookieBlockingForSite(bool changed);
  bool user_changed_cookie_blocking_for_site() const { return user_changed_; }

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 private:
  CookieSettings* const settings_;
  CookieSettings* const original_settings_;
  bool user_changed_ = false;
  base::ObserverList<Observer> observers_;
};

}  // namespace content_settings

#endif  // COMPONENTS_CONTENT_SETTINGS_BROWSER_UI_COOKIE_CONTROLS_CONTROLLER_H_
