#include "extensions/browser/permissions_manager.h"

#include <memory>
#include <utility>

#include "content/public/browser/browser_context.h"
#include "url/gurl.h"

namespace extensions {

namespace {
const char kManagerKey[] = "PermissionsManager";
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
  auto manager = std::make_unique<PermissionsManager>();
  PermissionsManager* raw = manager.get();
  context->SetUserData(kManagerKey, std::move(manager));
  return raw;
}

PermissionsManager::PermissionsManager() = default;
PermissionsManager::~PermissionsManager() = default;

SiteInteraction PermissionsManager::GetSiteInteraction(
    const Extension& extension,
    const GURL& url) const {
  if (!extension.host_permissions().MatchesURL(url)) {
    return SiteInteraction::kNone;
  }
  if (!HasWithheldHostPermissions(extension.id())) {
    return SiteInteraction::kGranted;
  }
  auto granted = granted_origins_.find(extension.id());
  if (granted != granted_origins_.end() &&
      granted->second.count(url::Origin::Create(url).Serialize())) {
    return SiteInteraction::kGranted;
  }
  return SiteInteraction::kWithheld;
}

void PermissionsManager::SetWithholdHostPermissions(const ExtensionId& id,
                                                    bool withhold) {
  if (withhold) {
    withheld_.insert(id);
  } else {
    withheld_.erase(id);
  }
  NotifyUpdated(id);
}

bool PermissionsManager::HasWithheldHostPermissions(
    const ExtensionId& id) const {
  return withheld_.count(id) > 0;
}

void PermissionsManager::UpdateUserSiteAccess(const ExtensionId& id,
                                              const url::Origin& origin,
                                              UserSiteAccess access) {
  switch (access) {
    case UserSiteAccess::kOnClick:
      withheld_.insert(id);
      granted_origins_.erase(id);
      break;
    case UserSiteAccess::kOnSite:
      if (origin.opaque()) {
        return;
      }
      granted_origins_[id].insert(origin.Serialize());
      break;
    case UserSiteAccess::kOnAllSites:
      withheld_.erase(id);
      break;
  }
  NotifyUpdated(id);
}

void PermissionsManager::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void PermissionsManager::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void PermissionsManager::NotifyUpdated(const ExtensionId& id) {
  for (Observer& observer : observers_) {
    observer.OnExtensionPermissionsUpdated(id);
  }
}

}  // namespace extensions
