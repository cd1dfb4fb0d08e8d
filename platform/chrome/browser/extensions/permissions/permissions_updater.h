// Grants and takes back permissions at run time: the extension's stored
// run-time grants change at once, observers of the PermissionsManager
// hear it, and the completion runs as a later task.
#ifndef CHROME_BROWSER_EXTENSIONS_PERMISSIONS_PERMISSIONS_UPDATER_H_
#define CHROME_BROWSER_EXTENSIONS_PERMISSIONS_PERMISSIONS_UPDATER_H_

#include "base/functional/callback.h"
#include "extensions/common/extension.h"
#include "extensions/common/permissions/permission_set.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class PermissionsUpdater {
 public:
  explicit PermissionsUpdater(content::BrowserContext* context);
  ~PermissionsUpdater();

  // Adds `permissions` to the extension's run-time grants.
  void GrantRuntimePermissions(const Extension& extension,
                               const PermissionSet& permissions,
                               base::OnceClosure completion);
  // Removes `permissions` from them.
  void RevokeRuntimePermissions(const Extension& extension,
                                const PermissionSet& permissions,
                                base::OnceClosure completion);

 private:
  using Combine = PermissionSet (*)(const PermissionSet&, const PermissionSet&);
  // Stores `combine` of the run-time grants and `permissions`, tells the
  // PermissionsManager's observers and posts `completion`.
  void Update(const Extension& extension,
              Combine combine,
              const PermissionSet& permissions,
              base::OnceClosure completion);

  content::BrowserContext* const context_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_PERMISSIONS_PERMISSIONS_UPDATER_H_
