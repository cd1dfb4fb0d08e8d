// Gathering the developer page's site table from the profile's default
// storage partition: its browsing-data model, local storage and IndexedDB,
// counted by one barrier, then the quota breakdown of every origin,
// counted by a second one.
#include <memory>
#include <utility>

#include "base/barrier_closure.h"
#include "base/functional/bind.h"
#include "base/memory/ref_counted.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/profiles/profile.h"
#include "components/browsing_data/content/browsing_data_model.h"
#include "content/public/browser/dom_storage_context.h"
#include "content/public/browser/indexed_db_control.h"
#include "content/public/browser/quota_manager.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/storage_usage_info.h"
#include "halvex/browser/ui/webui/developer/developer_site_data.h"
#include "third_party/blink/public/common/storage_key/storage_key.h"

namespace halvex {

namespace {

// What one build shares between its callbacks; freed with the last.
struct Gathering : base::RefCounted<Gathering> {
  DeveloperSiteTable table;
  base::OnceCallback<void(DeveloperSiteTable)> done;

 private:
  friend class base::RefCounted<Gathering>;
  ~Gathering() = default;
};

bool IsSameSiteHttpKey(const blink::StorageKey& key) {
  return key.ancestor_chain_bit() ==
             blink::mojom::AncestorChainBit::kSameSite &&
         IsHttpOrHttps(key.origin());
}

void AddModel(scoped_refptr<Gathering> gathering,
              base::OnceClosure arrived,
              std::unique_ptr<BrowsingDataModel> model) {
  for (const BrowsingDataModel::BrowsingDataEntryView& entry : *model) {
    if (const auto* cookie =
            std::get_if<net::CanonicalCookie>(&entry.data_key)) {
      std::string host = cookie->Domain();
      if (!host.empty() && host.front() == '.') {
        host.erase(0, 1);
      }
      DeveloperSiteTable::Host& item = gathering->table.hosts[host];
      ++item.cookie_count;
      if (cookie->IsPartitioned()) {
        ++item.partitioned_cookie_count;
      }
    } else if (const auto* key =
                   std::get_if<blink::StorageKey>(&entry.data_key)) {
      // A key of a frame embedded on another site is left out, as in
      // every source.
      if (IsSameSiteHttpKey(*key)) {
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
          gathering->table.FindOrAddSiteOrigin(origin.origin)
              .indexed_db_names.insert(base::UTF16ToUTF8(database.name));
        }
      }
    }
  }
  std::move(arrived).Run();
}

void AddQuota(scoped_refptr<Gathering> gathering,
              std::string host,
              int port,
              base::OnceClosure arrived,
              int64_t usage,
              blink::mojom::UsageBreakdownPtr breakdown) {
  if (breakdown) {
    DeveloperSiteTable::Port& entry = gathering->table.hosts[host].ports[port];
    entry.indexed_db_bytes = static_cast<double>(breakdown->indexedDatabase);
    entry.cache_storage_bytes =
        static_cast<double>(breakdown->serviceWorkerCache);
    entry.file_system_bytes = static_cast<double>(breakdown->fileSystem);
  }
  std::move(arrived).Run();
}

void Finish(scoped_refptr<Gathering> gathering) {
  std::move(gathering->done).Run(std::move(gathering->table));
}

// Step 2: the quota breakdown of every origin gathered.
void QueryUsage(content::StoragePartition* partition,
                scoped_refptr<Gathering> gathering) {
  size_t origins = 0;
  for (const auto& [host, entry] : gathering->table.hosts) {
    origins += entry.ports.size();
  }
  base::RepeatingClosure arrived =
      base::BarrierClosure(origins, base::BindOnce(&Finish, gathering));
  if (origins == 0) {
    return;
  }
  storage::QuotaManager* quota = partition->GetQuotaManager();
  for (const auto& [host, entry] : gathering->table.hosts) {
    for (const auto& [port, data] : entry.ports) {
      quota->GetStorageKeyUsageWithBreakdown(
          blink::StorageKey::CreateFirstParty(data.origin),
          base::BindOnce(&AddQuota, gathering, host, port, arrived));
    }
  }
}

}  // namespace

void GatherDeveloperSiteData(
    Profile* profile,
    base::OnceCallback<void(DeveloperSiteTable)> done) {
  content::StoragePartition* partition = profile->GetDefaultStoragePartition();
  auto gathering = base::MakeRefCounted<Gathering>();
  gathering->done = std::move(done);
  // Step 1: every source answers once; then step 2.
  base::RepeatingClosure arrived = base::BarrierClosure(
      3, base::BindOnce(&QueryUsage, partition, gathering));
  BrowsingDataModel::BuildFromDisk(
      profile, base::BindOnce(&AddModel, gathering, arrived));
  partition->GetDOMStorageContext()->GetLocalStorageUsage(
      base::BindOnce(&AddLocalStorage, gathering, arrived));
  partition->GetIndexedDBControl().GetAllBucketsDetails(
      base::BindOnce(&AddIndexedDb, gathering, arrived));
}

}  // namespace halvex
