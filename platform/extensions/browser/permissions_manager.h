// Which sites an extension may read. An extension whose host permissions
// match a page runs there unless the user withheld them; a withheld
// extension runs on a site only after the user grants it that site at run
// time. An extension withheld from a page it matches is asking for access
// to it. The withholding and the run-time grants are the extension's
// stored settings (ExtensionPrefs), so every view reads one state.
#ifndef EXTENSIONS_BROWSER_PERMISSIONS_MANAGER_H_
#define EXTENSIONS_BROWSER_PERMISSIONS_MANAGER_H_

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/supports_user_data.h"
#include "extensions/common/extension.h"
#include "extensions/common/permissions/permission_set.h"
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

  explicit PermissionsManager(content::BrowserContext* context);
  ~PermissionsManager() override;

  // Whether the user may change where the extension runs: it is not
  // installed by the browser or by policy, and it asks for hosts (required
  // or optional) or for activeTab.
  bool CanAffectExtension(const Extension& extension) const;
  // Whether its run-time grants reach every site.
  bool HasBroadGrantedHostPermissions(const Extension& extension) const;
  // Drops the run-time grants that reach every site.
  void RemoveBroadGrantedHostPermissions(const Extension& extension);
  // Drops every run-time host grant.
  void RemoveAllGrantedHostPermissions(const Extension& extension);
  // What the user granted at run time and may take back.
  PermissionSet GetRevokablePermissions(const Extension& extension) const;
  // The required host permissions that are withheld now: none unless the
  // extension withholds, else those no run-time grant covers.
  PermissionSet GetWithheldPermissions(const Extension& extension) const;
  // Tells observers that the extension's permissions changed.
  void NotifyExtensionPermissionsUpdated(const ExtensionId& id);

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
  content::BrowserContext* const context_;
  base::ObserverList<Observer> observers_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_PERMISSIONS_MANAGER_H_
