/*
 * Answers where an extension may run by comparing the hosts it declares with the settings kept in
 * ExtensionPrefs, and changes those settings on the user's behalf. There is one manager per
 * browser context, made on the first Get and owned by that context. Nothing is cached here, so
 * each query reads the stored state afresh. The methods that edit grants read the stored set,
 * build a changed copy through WithoutHosts or a union, and store it whole. Observers are told
 * after the store, so that one which queries the manager from its callback sees the new state.
 */
#include "extensions/browser/permissions_manager.h"

#include <memory>
#include <utility>

#include "content/public/browser/browser_context.h"
#include "extensions/browser/extension_prefs.h"
#include "url/gurl.h"

namespace extensions {

namespace {

const char kManagerKey[] = "PermissionsManager";

// `permissions` without the host patterns `drop` accepts.
template <typename Drop>
PermissionSet WithoutHosts(const PermissionSet& permissions, Drop drop) {
  // Both host lists go through the same filter, because a grant left in either one could still
  // give access. The API permissions are passed on untouched.
  auto keep = [&](const URLPatternSet& hosts) {
    URLPatternSet kept;
    for (const URLPattern& pattern : hosts.patterns()) {
      if (!drop(pattern)) {
        kept.Add(pattern);
      }
    }
    return kept;
  };
  return PermissionSet(permissions.apis(), keep(permissions.explicit_hosts()),
                       keep(permissions.scriptable_hosts()));
}

}  // namespace

// static
PermissionsManager* PermissionsManager::Get(content::BrowserContext* context) {
  if (!context) {
    return nullptr;
  }
  if (auto* manager =
          static_cast<PermissionsManager*>(context->GetUserData(kManagerKey))) {
    return manager;
  }
  // The raw pointer is taken before the move, since the unique_ptr is empty once the context owns
  // the manager. Callers borrow the result and must not delete it.
  auto manager = std::make_unique<PermissionsManager>(context);
  PermissionsManager* raw = manager.get();
  context->SetUserData(kManagerKey, std::move(manager));
  return raw;
}

PermissionsManager::PermissionsManager(content::BrowserContext* context)
    : context_(context) {}
PermissionsManager::~PermissionsManager() = default;

SiteInteraction PermissionsManager::GetSiteInteraction(
    const Extension& extension,
    const GURL& url) const {
  // The declared hosts are tested first, so a page outside them gives kNone whatever the settings
  // say.
  if (!extension.host_permissions().MatchesURL(url)) {
    return SiteInteraction::kNone;
  }
  if (!HasWithheldHostPermissions(extension.id())) {
    return SiteInteraction::kGranted;
  }
  if (ExtensionPrefs::Get(context_)
          ->GetRuntimeGrantedPermissions(extension.id())
          .effective_hosts()
          .MatchesURL(url)) {
    return SiteInteraction::kGranted;
  }
  return SiteInteraction::kWithheld;
}

void PermissionsManager::SetWithholdHostPermissions(const ExtensionId& id,
                                                    bool withhold) {
  // Only the flag changes. Stored grants stay, so sites granted earlier still count when
  // withholding is turned on again.
  ExtensionPrefs::Get(context_)->SetWithholdingPermissions(id, withhold);
  NotifyExtensionPermissionsUpdated(id);
}

bool PermissionsManager::HasWithheldHostPermissions(
    const ExtensionId& id) const {
  return ExtensionPrefs::Get(context_)->GetWithholdingPermissions(id);
}

void PermissionsManager::UpdateUserSiteAccess(const ExtensionId& id,
                                              const url::Origin& origin,
                                              UserSiteAccess access) {
  ExtensionPrefs* prefs = ExtensionPrefs::Get(context_);
  switch (access) {
    case UserSiteAccess::kOnClick: {
      prefs->SetWithholdingPermissions(id, true);
      // A filter that accepts every pattern empties both host lists, while API permissions granted
      // at run time survive.
      prefs->SetRuntimeGrantedPermissions(
          id, WithoutHosts(prefs->GetRuntimeGrantedPermissions(id),
                           [](const URLPattern&) { return true; }));
      break;
    }
    case UserSiteAccess::kOnSite: {
      URLPattern pattern;
      // An opaque origin has no host to build a pattern from. Leaving by return rather than break
      // also skips the notification, as nothing was stored.
      if (origin.opaque() ||
          !URLPattern::Parse(origin.scheme() + "://" + origin.host() + "/*",
                             &pattern)) {
        return;
      }
      URLPatternSet hosts;
      hosts.Add(pattern);
      // The union keeps the sites granted before. The pattern goes in as both an explicit and a
      // scriptable host.
      prefs->SetRuntimeGrantedPermissions(
          id,
          PermissionSet::CreateUnion(prefs->GetRuntimeGrantedPermissions(id),
                                     PermissionSet({}, hosts, hosts)));
      break;
    }
    case UserSiteAccess::kOnAllSites:
      prefs->SetWithholdingPermissions(id, false);
      break;
  }
  NotifyExtensionPermissionsUpdated(id);
}

bool PermissionsManager::CanAffectExtension(const Extension& extension) const {
  switch (extension.location()) {
    case mojom::ManifestLocation::kComponent:
    case mojom::ManifestLocation::kExternalComponent:
    case mojom::ManifestLocation::kExternalPolicy:
    case mojom::ManifestLocation::kExternalPolicyDownload:
      return false;
    default:
      break;
  }
  // This rests on what the extension declares, not on the stored flag or grants, so the answer
  // does not change as the user edits site access.
  return !extension.host_permissions().is_empty() ||
         !extension.optional_host_permissions().is_empty() ||
         extension.HasAPIPermission("activeTab");
}

bool PermissionsManager::HasBroadGrantedHostPermissions(
    const Extension& extension) const {
  return ExtensionPrefs::Get(context_)
      ->GetRuntimeGrantedPermissions(extension.id())
      .HasEffectiveAccessToAllHosts();
}

void PermissionsManager::RemoveBroadGrantedHostPermissions(
    const Extension& extension) {
  ExtensionPrefs* prefs = ExtensionPrefs::Get(context_);
  prefs->SetRuntimeGrantedPermissions(
      extension.id(),
      WithoutHosts(prefs->GetRuntimeGrantedPermissions(extension.id()),
                   [](const URLPattern& p) { return p.MatchesAllHosts(); }));
  NotifyExtensionPermissionsUpdated(extension.id());
}

void PermissionsManager::RemoveAllGrantedHostPermissions(
    const Extension& extension) {
  ExtensionPrefs* prefs = ExtensionPrefs::Get(context_);
  prefs->SetRuntimeGrantedPermissions(
      extension.id(),
      WithoutHosts(prefs->GetRuntimeGrantedPermissions(extension.id()),
                   [](const URLPattern&) { return true; }));
  NotifyExtensionPermissionsUpdated(extension.id());
}

PermissionSet PermissionsManager::GetRevokablePermissions(
    const Extension& extension) const {
  return ExtensionPrefs::Get(context_)->GetRuntimeGrantedPermissions(
      extension.id());
}

PermissionSet PermissionsManager::GetWithheldPermissions(
    const Extension& extension) const {
  if (!HasWithheldHostPermissions(extension.id())) {
    return PermissionSet();
  }
  const URLPatternSet granted =
      ExtensionPrefs::Get(context_)
          ->GetRuntimeGrantedPermissions(extension.id())
          .effective_hosts();
  URLPatternSet withheld;
  for (const URLPattern& pattern : extension.host_permissions().patterns()) {
    bool covered = false;
    for (const URLPattern& grant : granted.patterns()) {
      covered = covered || grant.Contains(pattern);
    }
    if (!covered) {
      withheld.Add(pattern);
    }
  }
  return PermissionSet({}, withheld, {});
}

void PermissionsManager::AddObserver(Observer* observer) {
  // The list does not own its observers, so each must be removed before it is destroyed.
  observers_.AddObserver(observer);
}

void PermissionsManager::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void PermissionsManager::NotifyExtensionPermissionsUpdated(
    const ExtensionId& id) {
  for (Observer& observer : observers_) {
    observer.OnExtensionPermissionsUpdated(id);
  }
}

}  // namespace extensions
