// Which sites an extension may read. An extension whose host permissions
// match a page runs there unless the user withheld them; a withheld
// extension runs on a site only after the user grants it that origin. An
// extension withheld from a page it matches is asking for access to it.
#ifndef EXTENSIONS_BROWSER_PERMISSIONS_MANAGER_H_
#define EXTENSIONS_BROWSER_PERMISSIONS_MANAGER_H_

#include <map>
#include <set>
#include <string>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/supports_user_data.h"
#include "extensions/common/extension.h"
#include "url/origin.h"

class GURL;

namespace content {
class BrowserContext;
}

namespace extensions {

// What an extension may do on a site.
enum class SiteInteraction {
  kNone = 0,
  kWithheld = 1,
  kActiveTab = 2,
  kGranted = 3,
};

class PermissionsManager : public base::SupportsUserData::Data {
 public:
  // How far the user lets an extension read sites.
  enum class UserSiteAccess {
    kOnClick = 0,
    kOnSite = 1,
    kOnAllSites = 2,
  };

  class Observer : public base::CheckedObserver {
   public:
    virtual void OnExtensionPermissionsUpdated(const ExtensionId& id) = 0;
  };

  static PermissionsManager* Get(content::BrowserContext* context);

  PermissionsManager();
  ~PermissionsManager() override;

  SiteInteraction GetSiteInteraction(const Extension& extension,
                                     const GURL& url) const;
  void SetWithholdHostPermissions(const ExtensionId& id, bool withhold);
  bool HasWithheldHostPermissions(const ExtensionId& id) const;
  // kOnSite grants `origin`; kOnAllSites stops withholding; kOnClick
  // withholds again and forgets the grants.
  void UpdateUserSiteAccess(const ExtensionId& id,
                            const url::Origin& origin,
                            UserSiteAccess access);

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 private:
  void NotifyUpdated(const ExtensionId& id);

  std::set<ExtensionId> withheld_;
  // Serialized origins.
  std::map<ExtensionId, std::set<std::string>> granted_origins_;
  base::ObserverList<Observer> observers_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_PERMISSIONS_MANAGER_H_
