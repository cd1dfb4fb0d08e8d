/*
 * Checks the data rules behind the developer page without a profile or a storage partition. Tables
 * are filled by hand through FindOrAddSiteOrigin and the hosts map, then handed to
 * AssembleDeveloperSites, which gives back the ordered sites and also rewrites the
 * host-to-port-to-origin map passed as its second argument. The remaining tests pin the helpers
 * around it: which hosts count as local, which origins are http or https, and which worker scopes
 * may become a URL again.
 */
#include "halvex/browser/ui/webui/developer/developer_site_data.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace halvex {
namespace {

namespace mojom = developer::mojom;

url::Origin O(const std::string& url) {
  return url::Origin::Create(GURL(url));
}

mojom::ServiceWorkerPtr Worker(const std::string& scope,
                               const std::string& script,
                               int32_t version_id,
                               bool running) {
  auto worker = mojom::ServiceWorker::New();
  worker->scope = scope;
  worker->script = script;
  worker->version_id = version_id;
  worker->running = running;
  return worker;
}

std::vector<std::string> Hosts(const std::vector<mojom::SitePtr>& sites) {
  std::vector<std::string> hosts;
  for (const mojom::SitePtr& site : sites) {
    hosts.push_back(site->host);
  }
  return hosts;
}

TEST(DeveloperSiteDataTest, LocalHostsAreTheDevelopmentOnes) {
  struct Case {
    const char* host;
    bool local;
  } cases[] = {
      {"localhost", true},
      {"app.localhost", true},
      {"127.0.0.1", true},
      {"127.8.9.10", true},
      {"[::1]", true},
      {"0.0.0.0", true},
      {"localhost.example", false},
      {"10.0.0.1", false},
      {"LOCALHOST", false},
      {"::1", false},
      {"127", false},
      {"", false},
      {"xlocalhost", false},
      {"0.0.0.1", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLocalHost(c.host), c.local) << c.host;
  }
}

TEST(DeveloperSiteDataTest, AssemblyPutsLocalSitesFirstInHostOrder) {
  DeveloperSiteTable table;
  for (const char* url :
       {"https://zeta.example", "http://localhost:3000", "https://alpha.test",
        "http://127.0.0.1:8080", "http://app.localhost", "http://[::1]:5173"}) {
    table.FindOrAddSiteOrigin(O(url));
  }
  // A host with cookies only, one with nothing left to show.
  table.hosts["cookies.example"].cookie_count = 2;
  // Indexing alone creates the entry. The host must be missing from the list below and still be
  // present in the map.
  table.hosts["empty.example"];
  DeveloperSiteMap map;
  map["stale.example"][1] = O("https://stale.example:1");
  const std::vector<mojom::SitePtr> sites = AssembleDeveloperSites(table, map);
  EXPECT_EQ(Hosts(sites),
            (std::vector<std::string>{"127.0.0.1", "[::1]", "app.localhost",
                                      "localhost", "alpha.test",
                                      "cookies.example", "zeta.example"}));
  EXPECT_TRUE(sites[0]->is_local);
  EXPECT_FALSE(sites[4]->is_local);
  EXPECT_TRUE(sites[5]->origins.empty());
  // The map holds what this table holds, the empty host too, nothing older.
  EXPECT_EQ(map.count("stale.example"), 0u);
  EXPECT_EQ(map.count("empty.example"), 1u);
  EXPECT_EQ(map["localhost"][3000], O("http://localhost:3000"));
  EXPECT_EQ(map["[::1]"].count(5173), 1u);
}

TEST(DeveloperSiteDataTest, OnePortHoldsBothSchemesAndTheLastOriginStored) {
  DeveloperSiteTable table;
  // Entries are keyed by host and port without the scheme, so the https call that follows reaches
  // this same entry and the 5 bytes stay on it.
  table.FindOrAddSiteOrigin(O("http://dev.test:8443")).local_storage_bytes = 5;
  table.FindOrAddSiteOrigin(O("https://dev.test:8443")).indexed_db_names = {
      "b", "a"};
  table.FindOrAddSiteOrigin(O("https://dev.test:9000"));
  auto& port = table.FindOrAddSiteOrigin(O("https://dev.test:8443"));
  port.indexed_db_names.insert("a");
  port.service_workers.push_back(Worker("/", "/sw.js", 7, false));
  port.service_workers.push_back(Worker("/app/", "/a.js", 8, true));
  // Version 7 was gathered as stopped and 8 as running; this set says the opposite of both, so the
  // flags must come out swapped.
  table.running_versions = {7};
  DeveloperSiteMap map;
  const std::vector<mojom::SitePtr> sites = AssembleDeveloperSites(table, map);
  ASSERT_EQ(sites.size(), 1u);
  ASSERT_EQ(sites[0]->origins.size(), 2u);
  const mojom::SiteOriginPtr& first = sites[0]->origins[0];
  EXPECT_EQ(first->port, 8443);
  EXPECT_EQ(first->local_storage_bytes, 5);
  EXPECT_EQ(first->indexed_db_names, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(first->service_workers.size(), 2u);
  // Running is what the running set says, not what was gathered.
  EXPECT_TRUE(first->service_workers[0]->running);
  EXPECT_FALSE(first->service_workers[1]->running);
  EXPECT_EQ(sites[0]->origins[1]->port, 9000);
  EXPECT_EQ(map["dev.test"][8443].scheme(), "https");
}

TEST(DeveloperSiteDataTest, AnOpaqueOriginHasAnEmptyHostAndPortZero) {
  DeveloperSiteTable table;
  table.FindOrAddSiteOrigin(url::Origin());
  ASSERT_EQ(table.hosts.count(""), 1u);
  EXPECT_EQ(table.hosts[""].ports.count(0), 1u);
  EXPECT_FALSE(IsHttpOrHttps(url::Origin()));
  EXPECT_FALSE(IsHttpOrHttps(O("file:///x")));
  EXPECT_TRUE(IsHttpOrHttps(O("http://a.test")));
}

TEST(DeveloperSiteDataTest, AWorkerScopeResolvesOnlyOnItsOwnOrigin) {
  const url::Origin origin = O("http://localhost:3000");
  // A scope must begin with a single slash and stay on the origin. A backslash counts as a slash
  // in http URLs, so /\evil/ would name another host just as //evil/ does. A full URL is refused
  // even when it names the same origin.
  struct Case {
    const char* scope;
    const char* url;  // "" when refused
  } cases[] = {
      {"/", "http://localhost:3000/"},
      {"/app/", "http://localhost:3000/app/"},
      {"/a/../b?x#y", "http://localhost:3000/b?x#y"},
      {"//evil/", ""},
      {"//evil", ""},
      {"/\\evil/", ""},
      {"https://evil/", ""},
      {"http://localhost:3000/", ""},
      {"../x", ""},
      {"x", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scope);
    std::optional<GURL> url = ResolveServiceWorkerScope(origin, c.scope);
    EXPECT_EQ(url ? url->spec() : "", c.url);
  }
  // Ten mebibytes of path may be refused or resolved; what is ruled out is a result on another
  // origin.
  const std::string huge = "/" + std::string(10 * 1024 * 1024, 'a');
  std::optional<GURL> url = ResolveServiceWorkerScope(origin, huge);
  EXPECT_TRUE(!url || url::Origin::Create(*url) == origin);
  EXPECT_FALSE(ResolveServiceWorkerScope(url::Origin(), "/"));
}

}  // namespace
}  // namespace halvex
