// The developer page's commands on the site data of the latest snapshot.
#include <optional>
#include <utility>

#include "base/functional/bind.h"
#include "halvex/browser/ui/webui/developer/developer_page_handler.h"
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

// Until the profile's storage partition offers its per-site stores, the
// site map stays empty and every command below finds no target, which
// does nothing, as for any site, port or scope the snapshot never listed.
void DeveloperPageHandler::ClearSiteData(const std::string& site) {
  auto host = site_map_.find(site);
  if (host == site_map_.end()) {
    return;
  }
  for (const auto& [port, origin] : host->second) {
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
  Refresh();
}

void DeveloperPageHandler::ClearStorage(const std::string& site,
                                        int32_t port) {
  if (!FindOrigin(site, port)) {
    return;
  }
  Refresh();
}

void DeveloperPageHandler::ClearStorageType(const std::string& site,
                                            int32_t port,
                                            mojom::StorageType type) {
  if (!FindOrigin(site, port)) {
    return;
  }
  Refresh();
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
