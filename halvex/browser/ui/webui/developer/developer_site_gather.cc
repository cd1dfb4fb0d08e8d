// Gathering the developer page's site table from the profile's default
// storage partition: its browsing-data model, local storage, IndexedDB and
// service workers, and the profile's stored client hints, counted by one
// barrier, then the HSTS state of every
// host and the quota breakdown of every origin, counted by a second one.
#include <memory>
#include <utility>

#include "base/barrier_closure.h"
#include "base/functional/bind.h"
#include "base/memory/ref_counted.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "components/browsing_data/content/browsing_data_model.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/content_settings/core/common/content_settings.h"
#include "content/public/browser/dom_storage_context.h"
#include "content/public/browser/indexed_db_control.h"
#include "content/public/browser/network_context.h"
#include "content/public/browser/quota_manager.h"
#include "content/public/browser/service_worker_context.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/storage_usage_info.h"
#include "halvex/browser/ui/webui/developer/developer_site_data.h"
#include "services/network/public/cpp/client_hints.h"
#include "third_party/blink/public/common/storage_key/storage_key.h"

namespace halvex {

namespace {

// What one build shares between its callbacks; freed with the last.
struct Gathering : base::RefCounted<Gathering> {
  DeveloperSiteTable table;
  base::OnceCallback<void(DeveloperSiteTable)> done;

 private:
  // The count is not thread-safe, so the callbacks holding a reference must all run on one
  // sequence.
  friend class base::RefCounted<Gathering>;
  ~Gathering() = default;
};

// The ancestor bit tells whether a frame above the key's origin belongs to another site: storage
// of a.test embedded in b.test is refused, that of a.test opened by itself is accepted. Table
// entries carry no embedding site, so without this test both would be mixed in one entry.
bool IsSameSiteHttpKey(const blink::StorageKey& key) {
  return key.ancestor_chain_bit() ==
             blink::mojom::AncestorChainBit::kSameSite &&
         IsHttpOrHttps(key.origin());
}

// Cookies are counted on the host, since they are not bound to a port, while storage keys lead to
// a host and port entry. As in the other callbacks, arrived must run on every path, or the barrier
// never opens and done is never called.
void AddModel(scoped_refptr<Gathering> gathering,
              base::OnceClosure arrived,
              std::unique_ptr<BrowsingDataModel> model) {
  for (const BrowsingDataModel::BrowsingDataEntryView& entry : *model) {
    if (const auto* cookie =
            std::get_if<net::CanonicalCookie>(&entry.data_key)) {
      std::string host = cookie->Domain();
      // A domain cookie's Domain() starts with a dot and a host-only cookie's does not. Dropping
      // it files .dev.test and dev.test under one host.
      if (!host.empty() && host.front() == '.') {
        host.erase(0, 1);
      }
      DeveloperSiteTable::Host& item = gathering->table.hosts[host];
      ++item.cookie_count;
      // A partitioned cookie is in both counts: three cookies of which one is partitioned give 3
      // and 1.
      if (cookie->IsPartitioned()) {
        ++item.partitioned_cookie_count;
      }
    } else if (const auto* key =
                   std::get_if<blink::StorageKey>(&entry.data_key)) {
      // A key of a frame embedded on another site is left out, as in
      // every source.
      if (IsSameSiteHttpKey(*key)) {
        // The entry itself is what counts here, as it makes step 2 ask for this origin's usage.
        gathering->table.FindOrAddSiteOrigin(key->origin());
      }
    }
  }
  std::move(arrived).Run();
}

void AddLocalStorage(scoped_refptr<Gathering> gathering,
                     base::OnceClosure arrived,
                     const std::vector<content::StorageUsageInfo>& areas) {
  for (const content::StorageUsageInfo& area : areas) {
    if (IsSameSiteHttpKey(area.storage_key)) {
      gathering->table.FindOrAddSiteOrigin(area.storage_key.origin())
          .local_storage_bytes += static_cast<double>(area.total_size_bytes);
    }
  }
  std::move(arrived).Run();
}

void AddIndexedDb(scoped_refptr<Gathering> gathering,
                  base::OnceClosure arrived,
                  bool incognito,
                  std::vector<storage::mojom::IdbOriginMetadata> origins) {
  for (const storage::mojom::IdbOriginMetadata& origin : origins) {
    if (!IsHttpOrHttps(origin.origin)) {
      continue;
    }
    for (const auto& key : origin.storage_keys) {
      for (const auto& bucket : key.buckets) {
        for (const auto& database : bucket.databases) {
          // Reached once per database, so an origin whose buckets are all empty gets no entry from
          // this source. The names form a set, and a repeated name shows once.
          gathering->table.FindOrAddSiteOrigin(origin.origin)
              .indexed_db_names.insert(base::UTF16ToUTF8(database.name));
        }
      }
    }
  }
  std::move(arrived).Run();
}

void AddServiceWorkers(
    scoped_refptr<Gathering> gathering,
    base::OnceClosure arrived,
    const std::vector<content::ServiceWorkerRegistrationInfo>& registrations) {
  for (const content::ServiceWorkerRegistrationInfo& registration :
       registrations) {
    if (!IsSameSiteHttpKey(registration.key)) {
      continue;
    }
    auto worker = developer::mojom::ServiceWorker::New();
    worker->scope = registration.scope.path();
    worker->script = registration.script_url.path();
    // The page carries the low 32 bits.
    worker->version_id = static_cast<int32_t>(
        static_cast<uint32_t>(registration.version_id & 0xFFFFFFFF));
    // The value does not reach the page: AssembleDeveloperSites sets the flag from
    // running_versions.
    worker->running = false;
    gathering->table.FindOrAddSiteOrigin(registration.key.origin())
        .service_workers.push_back(std::move(worker));
  }
  std::move(arrived).Run();
}

// The client hints stored per origin: the header names of the known hint
// numbers of each setting's "client_hints" list.
void AddClientHints(Profile* profile, DeveloperSiteTable& table) {
  HostContentSettingsMap* map =
      HostContentSettingsMapFactory::GetForProfile(profile);
  if (!map) {
    return;
  }
  for (const ContentSettingPatternSource& setting :
       map->GetSettingsForOneType(ContentSettingsType::CLIENT_HINTS)) {
    const GURL url(setting.primary_pattern.ToString());
    const base::Value::List* hints =
        setting.setting_value.is_dict()
            ? setting.setting_value.GetDict().FindList("client_hints")
            : nullptr;
    if (!hints || !url.is_valid()) {
      continue;
    }
    const url::Origin origin = url::Origin::Create(url);
    if (!IsHttpOrHttps(origin)) {
      continue;
    }
    // The entry is made before the hints are read, so an origin whose list yields no names still
    // enters the table and is counted in step 2.
    DeveloperSiteTable::Port& entry = table.FindOrAddSiteOrigin(origin);
    for (const base::Value& hint : *hints) {
      if (!hint.is_int()) {
        continue;
      }
      const std::string_view name = network::FindClientHintName(hint.GetInt());
      if (!name.empty()) {
        entry.client_hints.emplace_back(name);
      }
    }
  }
}

void AddHsts(scoped_refptr<Gathering> gathering,
             std::string host,
             base::OnceClosure arrived,
             base::Value::Dict state) {
  // The expiry arrives in seconds since the Unix epoch and is stored in milliseconds: 1700000000
  // becomes 1700000000000. A host without the key keeps its hsts_expiry as it was, and its answer
  // still counts.
  if (std::optional<double> expiry = state.FindDouble("dynamic_sts_expiry")) {
    gathering->table.hosts[host].hsts_expiry = *expiry * 1000;
  }
  std::move(arrived).Run();
}

void AddQuota(scoped_refptr<Gathering> gathering,
              std::string host,
              int port,
              base::OnceClosure arrived,
              int64_t usage,
              blink::mojom::UsageBreakdownPtr breakdown) {
  // With no breakdown the three sizes keep their earlier values. The entry is looked up again by
  // host and port, which the callback carries as its own copies, instead of through a reference
  // held across the wait.
  if (breakdown) {
    DeveloperSiteTable::Port& entry = gathering->table.hosts[host].ports[port];
    entry.indexed_db_bytes = static_cast<double>(breakdown->indexedDatabase);
    entry.cache_storage_bytes =
        static_cast<double>(breakdown->serviceWorkerCache);
    entry.file_system_bytes = static_cast<double>(breakdown->fileSystem);
  }
  std::move(arrived).Run();
}

// Run once, by the second barrier. The table is moved out, so no callback may use it after this
// point.
void Finish(scoped_refptr<Gathering> gathering) {
  std::move(gathering->done).Run(std::move(gathering->table));
}

// Step 2: the HSTS state of every host and the quota breakdown of every
// origin gathered.
void QueryUsage(content::StoragePartition* partition,
                scoped_refptr<Gathering> gathering) {
  // One answer per host for HSTS and one per port for quota: localhost with ports 3000 and 5173
  // plus a host with cookies only gives 2 + 2 = 4. The number must match the calls made below
  // exactly, or Finish runs too early or not at all.
  size_t answers = gathering->table.hosts.size();
  for (const auto& [host, entry] : gathering->table.hosts) {
    answers += entry.ports.size();
  }
  base::RepeatingClosure arrived =
      base::BarrierClosure(answers, base::BindOnce(&Finish, gathering));
  // A barrier over zero runs its closure while it is being built, so Finish has already handed
  // over the empty table here.
  if (answers == 0) {
    return;
  }
  storage::QuotaManager* quota = partition->GetQuotaManager();
  // The callbacks write to hosts and ports that already exist. Adding entries from here on would
  // upset both the count and these loops.
  for (const auto& [host, entry] : gathering->table.hosts) {
    partition->GetNetworkContext()->GetHSTSState(
        host, base::BindOnce(&AddHsts, gathering, host, arrived));
  }
  for (const auto& [host, entry] : gathering->table.hosts) {
    for (const auto& [port, data] : entry.ports) {
      // A first-party key is the key of the origin opened as a top-level page, the kind that
      // IsSameSiteHttpKey accepts.
      quota->GetStorageKeyUsageWithBreakdown(
          blink::StorageKey::CreateFirstParty(data.origin),
          base::BindOnce(&AddQuota, gathering, host, port, arrived));
    }
  }
}

}  // namespace

// Each source writes into one shared table, and done receives it by move at the end. HSTS and
// quota wait for step 1 because they are asked per host and per origin, and the set of those is
// not settled until every source has reported.
void GatherDeveloperSiteData(
    Profile* profile,
    base::OnceCallback<void(DeveloperSiteTable)> done) {
  content::StoragePartition* partition = profile->GetDefaultStoragePartition();
  auto gathering = base::MakeRefCounted<Gathering>();
  gathering->done = std::move(done);
  // Step 1: every source answers once; then step 2.
  base::RepeatingClosure arrived = base::BarrierClosure(
      5, base::BindOnce(&QueryUsage, partition, gathering));
  // The barrier's 5 stands for the four asynchronous calls below and the client hints at the end.
  // A new source must raise it, or QueryUsage starts before the last answer is in.
  BrowsingDataModel::BuildFromDisk(
      profile, base::BindOnce(&AddModel, gathering, arrived));
  partition->GetDOMStorageContext()->GetLocalStorageUsage(
      base::BindOnce(&AddLocalStorage, gathering, arrived));
  partition->GetIndexedDBControl().GetAllBucketsDetails(
      base::BindOnce(&AddIndexedDb, gathering, arrived));
  content::ServiceWorkerContext* workers = partition->GetServiceWorkerContext();
  // Read directly, with no barrier slot. The set is a picture of this moment: a worker that starts
  // or stops during the gathering keeps the state it had here.
  for (const auto& [version_id, info] :
       workers->GetRunningServiceWorkerInfos()) {
    gathering->table.running_versions.insert(version_id);
  }
  workers->GetAllRegistrations(
      base::BindOnce(&AddServiceWorkers, gathering, arrived));
  // The fifth source answers at once.
  AddClientHints(profile, gathering->table);
  // Counted only after the hints are stored, so step 2 cannot begin without their origins.
  arrived.Run();
}

}  // namespace halvex
