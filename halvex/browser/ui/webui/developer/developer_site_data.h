// The sites block of the developer page: every host of the profile that
// holds browsing data, merged per host and port from the platform's
// sources, and the map from host and port to origin that the page's
// commands find an origin by again.
#ifndef HALVEX_BROWSER_UI_WEBUI_DEVELOPER_DEVELOPER_SITE_DATA_H_
#define HALVEX_BROWSER_UI_WEBUI_DEVELOPER_DEVELOPER_SITE_DATA_H_

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "halvex/browser/ui/webui/developer/developer.mojom.h"
#include "url/gurl.h"
#include "url/origin.h"

class Profile;

namespace halvex {

// host -> (port -> origin) as of the latest snapshot.
using DeveloperSiteMap = std::map<std::string, std::map<int, url::Origin>>;

// A local development host: "localhost", "*.localhost", "127.*", "[::1]"
// or "0.0.0.0", compared case for case.
bool IsLocalHost(std::string_view host);

// The scheme is exactly http or https (an opaque origin has none).
bool IsHttpOrHttps(const url::Origin& origin);

// A worker scope as the snapshot sends it (a path) resolved against
// `origin`; none unless it is a path ("/" first, not "//") whose URL is
// on that same origin.
std::optional<GURL> ResolveServiceWorkerScope(const url::Origin& origin,
                                              std::string_view scope);

// What one build gathers, per host and port.
struct DeveloperSiteTable {
  struct Port {
    url::Origin origin;
    std::vector<developer::mojom::ServiceWorkerPtr> service_workers;
    std::set<std::string> indexed_db_names;
    double local_storage_bytes = 0;
    double indexed_db_bytes = 0;
    double cache_storage_bytes = 0;
    double file_system_bytes = 0;
    std::vector<std::string> client_hints;
  };
  struct Host {
    int32_t cookie_count = 0;
    int32_t partitioned_cookie_count = 0;
    double hsts_expiry = 0;
    std::map<int, Port> ports;
  };

  DeveloperSiteTable();
  DeveloperSiteTable(DeveloperSiteTable&&);
  DeveloperSiteTable& operator=(DeveloperSiteTable&&);
  ~DeveloperSiteTable();

  // The entry of the origin's host and port (an opaque origin: empty host,
  // port 0), made when missing, holding `origin` from now on.
  Port& FindOrAddSiteOrigin(const url::Origin& origin);

  // Byte-wise host order.
  std::map<std::string, Host> hosts;
  // The version ids of the workers running now.
  std::set<int64_t> running_versions;
};

// The sites of `table` (kept when they have cookies, an HSTS entry or an
// origin), local hosts first, each group in byte-wise host order; `map`
// is cleared and filled with every host and port of the table.
std::vector<developer::mojom::SitePtr> AssembleDeveloperSites(
    DeveloperSiteTable& table,
    DeveloperSiteMap& map);

// Gathers the table of `profile` from the platform's sources and then its
// HSTS and quota answers; `done` runs once, on the calling sequence, when
// every answer is in. Answers that come after the profile's pages are gone
// only fill the table.
void GatherDeveloperSiteData(Profile* profile,
                             base::OnceCallback<void(DeveloperSiteTable)> done);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_DEVELOPER_DEVELOPER_SITE_DATA_H_
