// What the page shown in a tab did with site data: the sites whose cookies
// it used and the ones that were blocked. A new page starts empty.
#ifndef COMPONENTS_CONTENT_SETTINGS_BROWSER_PAGE_SPECIFIC_CONTENT_SETTINGS_H_
#define COMPONENTS_CONTENT_SETTINGS_BROWSER_PAGE_SPECIFIC_CONTENT_SETTINGS_H_

#include <set>
#include <string>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

class GURL;

namespace content_settings {

class PageSpecificContentSettings
    : public content::WebContentsObserver,
      public content::WebContentsUserData<PageSpecificContentSettings> {
 public:
  class SiteDataObserver : public base::CheckedObserver {
   public:
    // The page used, or was refused, site data.
    virtual void OnSiteDataAccessed() = 0;
  };

  ~PageSpecificContentSettings() override;

  // The page used cookies of |cookie_url|'s site; |blocked| when they were
  // refused, |third_party| when the site is not the page's own.
  void OnCookiesAccessed(const GURL& cookie_url,
                         bool blocked,
                         bool third_party);

  // Sites whose data the page was allowed to store.
  int GetAllowedSitesCount() const;
  // Third-party sites whose cookies were refused.
  int GetBlockedThirdPartySitesCount() const;

  void AddSiteDataObserver(SiteDataObserver* observer);
  void RemoveSiteDataObserver(SiteDataObserver* observer);

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation) override;

 private:
  friend class content::WebContentsUserData<PageSpecificContentSettings>;
  explicit PageSpecificContentSettings(content::WebContents* contents);

  std::set<std::string> allowed_sites_;
  std::set<std::string> blocked_third_party_sites_;
  base::ObserverList<SiteDataObserver> observers_;

  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace content_settings

#endif  // COMPONENTS_CONTENT_SETTINGS_BROWSER_PAGE_SPECIFIC_CONTENT_SETTINGS_H_
