/*
 * Grants and revocations share one path, Update, and differ only in the set operation passed to
 * it.
 */
#include "chrome/browser/extensions/permissions/permissions_updater.h"

#include <utility>

#include "base/task/sequenced_task_runner.h"
#include "extensions/browser/extension_prefs.h"
#include "extensions/browser/permissions_manager.h"

namespace extensions {

PermissionsUpdater::PermissionsUpdater(content::BrowserContext* context)
    : context_(context) {}
PermissionsUpdater::~PermissionsUpdater() = default;

void PermissionsUpdater::GrantRuntimePermissions(
    const Extension& extension,
    const PermissionSet& permissions,
    base::OnceClosure completion) {
  Update(extension, PermissionSet::CreateUnion, permissions,
         std::move(completion));
}

void PermissionsUpdater::RevokeRuntimePermissions(
    const Extension& extension,
    const PermissionSet& permissions,
    base::OnceClosure completion) {
  // The difference depends on argument order: Update passes the stored grants first. With {tabs,
  // history} stored, revoking {history, bookmarks} leaves {tabs}.
  Update(extension, PermissionSet::CreateDifference, permissions,
         std::move(completion));
}

void PermissionsUpdater::Update(const Extension& extension,
                                Combine combine,
                                const PermissionSet& permissions,
                                base::OnceClosure completion) {
  ExtensionPrefs* prefs = ExtensionPrefs::Get(context_);
  // Stored before the notification, so observers that read the prefs see the new grants.
  prefs->SetRuntimeGrantedPermissions(
      extension.id(),
      combine(prefs->GetRuntimeGrantedPermissions(extension.id()),
              permissions));
  PermissionsManager::Get(context_)->NotifyExtensionPermissionsUpdated(
      extension.id());
  // Posted rather than run here, so the completion cannot re-enter the caller before this method
  // returns. A null completion is allowed. The caller needs a current default task runner.
  if (completion) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, std::move(completion));
  }
}

}  // namespace extensions
