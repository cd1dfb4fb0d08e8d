/*
 * Turns the gathered table into the list of sites sent to the page, and fills the map through
 * which later commands find an origin again. Sources add their data through FindOrAddSiteOrigin,
 * which merges it by host and port; AssembleDeveloperSites then runs once on the finished table,
 * as it moves parts out of it. The scope resolver serves the way back, turning a path from the
 * page into a URL on a known origin.
 */
#include "halvex/browser/ui/webui/developer/developer_site_data.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/barrier_closure.h"
#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "chrome/browser/profiles/profile.h"

namespace halvex {

namespace mojom = developer::mojom;

bool IsLocalHost(std::string_view host) {
  return host == "localhost" || base::EndsWith(host, ".localhost") ||
         base::StartsWith(host, "127.") || host == "[::1]" || host == "0.0.0.0";
}

bool IsHttpOrHttps(const url::Origin& origin) {
  return !origin.opaque() &&
         (origin.scheme() == "http" || origin.scheme() == "https");
}

std::optional<GURL> ResolveServiceWorkerScope(const url::Origin& origin,
                                              std::string_view scope) {
  // Only a path: "//host/", "/\host/" or "https://host/" would resolve
  // to another origin while the storage key stays this site's.
  if (!IsHttpOrHttps(origin) || scope.empty() || scope.front() != '/' ||
      (scope.size() > 1 && (scope[1] == '/' || scope[1] == '\\'))) {
    return std::nullopt;
  }
  const GURL url = origin.GetURL().Resolve(scope);
  // Checked again after parsing, because the parser can change the text: it strips tabs, so a
  // slash, a tab and "/host/" pass the test above yet resolve to another host.
  if (!url.is_valid() || !url::Origin::Create(url).IsSameOriginWith(origin)) {
    return std::nullopt;
  }
  return url;
}

DeveloperSiteTable::DeveloperSiteTable() = default;
DeveloperSiteTable::DeveloperSiteTable(DeveloperSiteTable&&) = default;
DeveloperSiteTable& DeveloperSiteTable::operator=(DeveloperSiteTable&&) =
    default;
DeveloperSiteTable::~DeveloperSiteTable() = default;

// The returned reference survives later additions, since std::map doesn't move its entries.
DeveloperSiteTable::Port& DeveloperSiteTable::FindOrAddSiteOrigin(
    const url::Origin& origin) {
  const std::string host = origin.opaque() ? std::string() : origin.host();
  const int port = origin.opaque() ? 0 : origin.port();
  Port& entry = hosts[host].ports[port];
  entry.origin = origin;
  return entry;
}

std::vector<mojom::SitePtr> AssembleDeveloperSites(DeveloperSiteTable& table,
                                                   DeveloperSiteMap& map) {
  map.clear();
  std::vector<mojom::SitePtr> sites;
  for (auto& [host, entry] : table.hosts) {
    auto site = mojom::Site::New();
    site->host = host;
    site->is_local = IsLocalHost(host);
    site->cookie_count = entry.cookie_count;
    site->partitioned_cookie_count = entry.partitioned_cookie_count;
    site->hsts_expiry = entry.hsts_expiry;
    // Filled before the filter below, so the map can hold a host that the list leaves out.
    std::map<int, url::Origin>& ports = map[host];
    for (auto& [port, data] : entry.ports) {
      ports[port] = data.origin;
      for (mojom::ServiceWorkerPtr& worker : data.service_workers) {
        // Whether a worker runs is settled only here, by version id, so sources may fill workers
        // and running_versions in either order.
        worker->running = table.running_versions.count(worker->version_id) > 0;
      }
      auto origin = mojom::SiteOrigin::New();
      origin->port = port;
      origin->service_workers = std::move(data.service_workers);
      origin->indexed_db_names.assign(data.indexed_db_names.begin(),
                                      data.indexed_db_names.end());
      origin->indexed_db_bytes = data.indexed_db_bytes;
      origin->local_storage_bytes = data.local_storage_bytes;
      origin->cache_storage_bytes = data.cache_storage_bytes;
      origin->file_system_bytes = data.file_system_bytes;
      origin->client_hints = std::move(data.client_hints);
      site->origins.push_back(std::move(origin));
    }
    if (site->cookie_count != 0 || site->hsts_expiry != 0 ||
        !site->origins.empty()) {
      sites.push_back(std::move(site));
    }
  }
  // Stability keeps the table's host order inside each group: a.test, localhost, z.test becomes
  // localhost, a.test, z.test.
  std::stable_sort(sites.begin(), sites.end(),
                   [](const mojom::SitePtr& a, const mojom::SitePtr& b) {
                     return a->is_local && !b->is_local;
                   });
  return sites;
}

}  // namespace halvex
