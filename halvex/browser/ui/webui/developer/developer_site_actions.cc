// The developer page's commands on the site data of the latest snapshot.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/barrier_closure.h"
#include "base/functional/bind.h"
#include "base/time/time.h"
#include "chrome/browser/profiles/profile.h"
#include "content/public/browser/storage_partition.h"
#include "halvex/browser/ui/webui/developer/developer_page_handler.h"
#include "net/cookies/canonical_cookie.h"
#include "third_party/blink/public/common/storage_key/storage_key.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace halvex {

namespace mojom = developer::mojom;

const url::Origin* DeveloperPageHandler::FindOrigin(const std::string& site,
                                                    int32_t port) const {
  auto host = site_map_.find(site);
  if (host == site_map_.end()) {
    return nullptr;
  }
  auto origin = host->second.find(port);
  return origin == host->second.end() ? nullptr : &origin->second;
}

void DeveloperPageHandler::ClearSiteData(const std::string& site) {
  auto host = site_map_.find(site);
  if (host == site_map_.end()) {
    return;
  }
  // The ports first: a command may change the map on a later push only.
  std::vector<int> ports;
  for (const auto& [port, origin] : host->second) {
    ports.push_back(port);
  }
  for (int port : ports) {
    ClearStorage(site, port);
  }
  ClearNetworkData(site, mojom::NetworkDataKind::kCookies);
  ClearNetworkData(site, mojom::NetworkDataKind::kDynamicData);
}

void DeveloperPageHandler::ClearNetworkData(const std::string& site,
                                            mojom::NetworkDataKind kind) {
  if (!site_map_.count(site)) {
    return;
  }
  content::StoragePartition* partition = profile_->GetDefaultStoragePartition();
  if (kind == mojom::NetworkDataKind::kDynamicData) {
    // The partition keeps no dynamic network state of a host yet: there
    // is nothing to delete, and the page shows the state as it is.
    Refresh();
    return;
  }
  partition->GetStoredData(base::BindOnce(
      [](base::WeakPtr<DeveloperPageHandler> handler, std::string site,
         content::StoragePartition::StoredData data) {
        if (!handler) {
          return;
        }
        std::vector<net::CanonicalCookie> selected;
        for (net::CanonicalCookie& cookie : data.cookies) {
          std::string_view domain = cookie.Domain();
          if (!domain.empty() && domain.front() == '.') {
            domain.remove_prefix(1);
          }
          if (domain == site) {
            selected.push_back(std::move(cookie));
          }
        }
        base::RepeatingClosure arrived =
            base::BarrierClosure(selected.size(), handler->RefreshClosure());
        content::StoragePartition* partition =
            handler->profile_->GetDefaultStoragePartition();
        for (const net::CanonicalCookie& cookie : selected) {
          partition->DeleteCookie(
              cookie, base::BindOnce([](base::OnceClosure arrived,
                                        bool) { std::move(arrived).Run(); },
                                     arrived));
        }
      },
      weak_factory_.GetWeakPtr(), site));
}

void DeveloperPageHandler::ClearStorage(const std::string& site, int32_t port) {
  const url::Origin* found = FindOrigin(site, port);
  if (!found) {
    return;
  }
  const url::Origin origin = *found;
  content::StoragePartition* partition = profile_->GetDefaultStoragePartition();
  // The partition's stores and its code cache. (The profile keeps no HTTP
  // cache or client hints of its own to clear.)
  base::RepeatingClosure arrived = base::BarrierClosure(2, RefreshClosure());
  partition->ClearData(~static_cast<uint32_t>(
                           content::StoragePartition::REMOVE_DATA_MASK_COOKIES),
                       blink::StorageKey::CreateFirstParty(origin),
                       base::Time(), base::Time::Max(), arrived);
  partition->ClearCodeCaches(
      base::Time(), base::Time::Max(),
      base::BindRepeating(
          [](const url::Origin& origin, const GURL& url) {
            return url::Origin::Create(url).IsSameOriginWith(origin);
          },
          origin),
      arrived);
}

void DeveloperPageHandler::ClearStorageType(const std::string& site,
                                            int32_t port,
                                            mojom::StorageType type) {
  const url::Origin* origin = FindOrigin(site, port);
  if (!origin) {
    return;
  }
  uint32_t mask = 0;
  switch (type) {
    case mojom::StorageType::kLocalStorage:
      mask = content::StoragePartition::REMOVE_DATA_MASK_LOCAL_STORAGE;
      break;
    case mojom::StorageType::kIndexedDb:
      mask = content::StoragePartition::REMOVE_DATA_MASK_INDEXEDDB;
      break;
    case mojom::StorageType::kCacheStorage:
      mask = content::StoragePartition::REMOVE_DATA_MASK_CACHE_STORAGE;
      break;
    case mojom::StorageType::kFileSystems:
      mask = content::StoragePartition::REMOVE_DATA_MASK_FILE_SYSTEMS;
      break;
    case mojom::StorageType::kClientHints:
      // Nothing waits on the platform: the page refreshes at once.
      Refresh();
      return;
  }
  profile_->GetDefaultStoragePartition()->ClearData(
      mask, blink::StorageKey::CreateFirstParty(*origin), base::Time(),
      base::Time::Max(),
      base::BindOnce(&DeveloperPageHandler::Refresh,
                     weak_factory_.GetWeakPtr()));
}

void DeveloperPageHandler::UnregisterServiceWorker(const std::string& site,
                                                   int32_t port,
                                                   const std::string& scope) {
  const url::Origin* origin = FindOrigin(site, port);
  if (!origin || !ResolveServiceWorkerScope(*origin, scope)) {
    return;
  }
  Refresh();
}

void DeveloperPageHandler::SetServiceWorkerRunning(const std::string& site,
                                                   int32_t port,
                                                   const std::string& scope,
                                                   bool running) {
  const url::Origin* origin = FindOrigin(site, port);
  if (!origin || (running && !ResolveServiceWorkerScope(*origin, scope))) {
    return;
  }
  Refresh();
}

void DeveloperPageHandler::InspectServiceWorker(const std::string& site,
                                                int32_t port,
                                                const std::string& scope) {
  const url::Origin* origin = FindOrigin(site, port);
  if (!origin || !ResolveServiceWorkerScope(*origin, scope)) {
    return;
  }
}

base::RepeatingClosure DeveloperPageHandler::RefreshClosure() {
  return base::BindRepeating(&DeveloperPageHandler::Refresh,
                             weak_factory_.GetWeakPtr());
}

}  // namespace halvex
