// The developer page's commands on the site data of the latest snapshot.
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/barrier_closure.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/time/time.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/devtools/devtools_window.h"
#include "chrome/browser/profiles/profile.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "content/public/browser/devtools_agent_host.h"
#include "content/public/browser/network_context.h"
#include "content/public/browser/service_worker_context.h"
#include "content/public/browser/storage_partition.h"
#include "halvex/browser/ui/webui/developer/developer_page_handler.h"
#include "net/cookies/canonical_cookie.h"
#include "third_party/blink/public/common/storage_key/storage_key.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace halvex {

namespace mojom = developer::mojom;

// Looks up the host, then the port, and a miss in either gives null, which callers take as a
// command to ignore. The result points into site_map_, so it is good only while that entry stays
// there.
const url::Origin* DeveloperPageHandler::FindOrigin(const std::string& site,
                                                    int32_t port) const {
  auto host = site_map_.find(site);
  if (host == site_map_.end()) {
    return nullptr;
  }
  auto origin = host->second.find(port);
  return origin == host->second.end() ? nullptr : &origin->second;
}

// Cookies and dynamic network data belong to the host, storage to a host and port: a site with
// ports 3000 and 8080 gets two ClearStorage calls but one call for each network kind. The calls
// only start the work; none waits for the one before.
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
  network::mojom::NetworkContext* network =
      profile_->GetDefaultStoragePartition()->GetNetworkContext();
  // The lambda is there to swallow the bool reply, which a plain closure can't accept; the page
  // refreshes whichever value comes.
  if (kind == mojom::NetworkDataKind::kDynamicData) {
    network->DeleteDynamicDataForHost(
        site, base::BindOnce(
                  [](base::RepeatingClosure refresh, bool) { refresh.Run(); },
                  RefreshClosure()));
    return;
  }
  // Cookies take two steps: fetch the partition's whole jar, then let DeleteCookiesOf pick the
  // site's. The weak pointer drops the reply if the handler has gone by then.
  network->GetCookieManager()->GetAllCookies(
      base::BindOnce(&DeveloperPageHandler::DeleteCookiesOf,
                     weak_factory_.GetWeakPtr(), site));
}

void DeveloperPageHandler::DeleteCookiesOf(
    const std::string& site,
    const std::vector<net::CanonicalCookie>& cookies) {
  std::vector<const net::CanonicalCookie*> selected;
  for (const net::CanonicalCookie& cookie : cookies) {
    std::string_view domain = cookie.Domain();
    if (!domain.empty() && domain.front() == '.') {
      domain.remove_prefix(1);
    }
    if (domain == site) {
      selected.push_back(&cookie);
    }
  }
  // Joins the separate replies into one refresh: with three cookies selected, the third reply
  // triggers it. With none selected the count is zero and the barrier runs the refresh right away.
  base::RepeatingClosure arrived =
      base::BarrierClosure(selected.size(), RefreshClosure());
  network::mojom::CookieManager* manager =
      profile_->GetDefaultStoragePartition()
          ->GetNetworkContext()
          ->GetCookieManager();
  for (const net::CanonicalCookie* cookie : selected) {
    manager->DeleteCanonicalCookie(
        *cookie, base::BindOnce([](base::RepeatingClosure arrived,
                                   bool) { arrived.Run(); },
                                arrived));
  }
}

// Cookies are masked out because they belong to the host and not to a port; ClearNetworkData
// handles them. The range from Time() to Time::Max() sets no age limit.
void DeveloperPageHandler::ClearStorage(const std::string& site, int32_t port) {
  const url::Origin* found = FindOrigin(site, port);
  if (!found) {
    return;
  }
  const url::Origin origin = *found;
  content::StoragePartition* partition = profile_->GetDefaultStoragePartition();
  // The partition's stores, its HTTP cache and its code cache; the client
  // hints go at once.
  base::RepeatingClosure arrived = base::BarrierClosure(3, RefreshClosure());
  partition->ClearData(~static_cast<uint32_t>(
                           content::StoragePartition::REMOVE_DATA_MASK_COOKIES),
                       blink::StorageKey::CreateFirstParty(origin),
                       base::Time(), base::Time::Max(), arrived);
  // Code cache entries are picked by resource URL, so the filter compares scheme, host and port:
  // clearing port 3000 leaves a script from port 8080 cached.
  partition->ClearCodeCaches(
      base::Time(), base::Time::Max(),
      base::BindRepeating(
          [](const url::Origin& origin, const GURL& url) {
            return url::Origin::Create(url).IsSameOriginWith(origin);
          },
          origin),
      arrived);
  RemoveClientHints(origin);
}

// Writing an empty value is how a website setting is deleted. No callback is involved, so callers
// decide themselves when to refresh. Without a settings map for the profile, nothing happens.
void DeveloperPageHandler::RemoveClientHints(const url::Origin& origin) {
  const GURL url = origin.GetURL();
  if (HostContentSettingsMap* map =
          HostContentSettingsMapFactory::GetForProfile(profile_)) {
    map->SetWebsiteSettingDefaultScope(
        url, url, ContentSettingsType::CLIENT_HINTS, base::Value());
  }
}

// Each storage case picks a single mask, so the other kinds stay untouched. Client hints live in
// the profile's content settings, not in the partition, so that case returns before ClearData.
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
      RemoveClientHints(*origin);
      Refresh();
      return;
  }
  profile_->GetDefaultStoragePartition()->ClearData(
      mask, blink::StorageKey::CreateFirstParty(*origin), base::Time(),
      base::Time::Max(),
      base::BindOnce(&DeveloperPageHandler::Refresh,
                     weak_factory_.GetWeakPtr()));
}

// `origin` may be dereferenced after the scope check because a null origin yields no scope. An
// unusable scope such as "//host/" ends the command without a refresh; once the request is sent,
// either reply refreshes the page.
void DeveloperPageHandler::UnregisterServiceWorker(const std::string& site,
                                                   int32_t port,
                                                   const std::string& scope) {
  const url::Origin* origin = FindOrigin(site, port);
  std::optional<GURL> scope_url =
      origin ? ResolveServiceWorkerScope(*origin, scope) : std::nullopt;
  if (!scope_url) {
    return;
  }
  profile_->GetDefaultStoragePartition()
      ->GetServiceWorkerContext()
      ->UnregisterServiceWorker(
          *scope_url, blink::StorageKey::CreateFirstParty(*origin),
          base::BindOnce(
              [](base::RepeatingClosure refresh, bool) { refresh.Run(); },
              RefreshClosure()));
}

// A start needs a valid scope, while a stop needs only the origin and never reads `scope`.
void DeveloperPageHandler::SetServiceWorkerRunning(const std::string& site,
                                                   int32_t port,
                                                   const std::string& scope,
                                                   bool running) {
  const url::Origin* origin = FindOrigin(site, port);
  if (!origin) {
    return;
  }
  content::ServiceWorkerContext* workers =
      profile_->GetDefaultStoragePartition()->GetServiceWorkerContext();
  const blink::StorageKey key = blink::StorageKey::CreateFirstParty(*origin);
  if (!running) {
    // Every worker of the origin, whichever scope was named.
    workers->StopAllServiceWorkersForStorageKey(key);
    // The stop call above takes no callback, so there is no reply to wait for.
    Refresh();
    return;
  }
  std::optional<GURL> scope_url = ResolveServiceWorkerScope(*origin, scope);
  if (!scope_url) {
    return;
  }
  // Success and failure callbacks take different arguments, so each has its own lambda to discard
  // them. Both refresh, so the page is also brought up to date after a failed start.
  workers->StartWorkerForScope(
      *scope_url, key,
      base::BindOnce([](base::RepeatingClosure refresh, int64_t, int,
                        int) { refresh.Run(); },
                     RefreshClosure()),
      base::BindOnce([](base::RepeatingClosure refresh, int) { refresh.Run(); },
                     RefreshClosure()));
}

// DevTools attaches to a running worker, so this starts the one for the scope and opens the window
// from the success callback, which receives the process and thread ids. When the start fails, no
// window opens and no refresh follows.
void DeveloperPageHandler::InspectServiceWorker(const std::string& site,
                                                int32_t port,
                                                const std::string& scope) {
  const url::Origin* origin = FindOrigin(site, port);
  std::optional<GURL> scope_url =
      origin ? ResolveServiceWorkerScope(*origin, scope) : std::nullopt;
  if (!scope_url) {
    return;
  }
  profile_->GetDefaultStoragePartition()
      ->GetServiceWorkerContext()
      ->StartWorkerForScope(
          *scope_url, blink::StorageKey::CreateFirstParty(*origin),
          base::BindOnce(&DeveloperPageHandler::OnWorkerStartedForInspection,
                         weak_factory_.GetWeakPtr()),
          base::DoNothing());
}

void DeveloperPageHandler::OnWorkerStartedForInspection(int64_t version_id,
                                                        int process_id,
                                                        int thread_id) {
  scoped_refptr<content::DevToolsAgentHost> agent =
      profile_->GetDefaultStoragePartition()
          ->GetServiceWorkerContext()
          ->GetDevToolsAgentHostForWorker(process_id, thread_id);
  // Without an agent no window opens, but the refresh still runs, since the start may have changed
  // what the page shows.
  if (agent) {
    DevToolsWindow::OpenDevToolsWindowForTarget(
        profile_,
        {DevToolsTarget::Kind::kServiceWorker, agent->GetURL(), agent->GetId()},
        DevToolsOpenedByAction::kInspectLink);
  }
  Refresh();
}

// The weak pointer turns the closure into a no-op once the handler is gone, so platform calls may
// hold it longer than the page lives.
base::RepeatingClosure DeveloperPageHandler::RefreshClosure() {
  return base::BindRepeating(&DeveloperPageHandler::Refresh,
                             weak_factory_.GetWeakPtr());
}

}  // namespace halvex
