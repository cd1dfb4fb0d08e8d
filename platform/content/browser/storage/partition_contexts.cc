// The partition's views of its stores for the browser process: local
// storage usage, the IndexedDB listing and the quota usage of a key.

#include <map>
#include <utility>

#include "base/functional/bind.h"
#include "content/browser/storage/disk_task.h"
#include "content/browser/storage/partition_disk_store.h"
#include "content/public/browser/dom_storage_context.h"
#include "content/public/browser/indexed_db_control.h"
#include "content/public/browser/quota_manager.h"
#include "content/public/browser/storage_partition.h"

namespace content {

DOMStorageContext::DOMStorageContext(StoragePartition* partition)
    : partition_(partition) {}

DOMStorageContext::~DOMStorageContext() = default;

// Both closures go to the disk task: the first works on the store, and its result feeds the
// second, which owns the caller's callback until it runs.
void DOMStorageContext::GetLocalStorageUsage(
    GetLocalStorageUsageCallback callback) {
  PostToDiskStore<std::vector<StorageUsageInfo>>(
      partition_, base::BindOnce([](PartitionDiskStore* store) {
        return store->GetUsage(StorageKind::kLocalStorage);
      }),
      base::BindOnce(
          [](GetLocalStorageUsageCallback callback,
             std::vector<StorageUsageInfo> usage) {
            std::move(callback).Run(usage);
          },
          std::move(callback)));
}

void DOMStorageContext::DeleteLocalStorage(const blink::StorageKey& storage_key,
                                           base::OnceClosure callback) {
  // PartitionDiskStore::DeleteKeyData matches all stored keys when given an opaque one, so this
  // return has to come before the call to ClearData. The callback still runs, at once, so the
  // caller isn't left waiting.
  if (storage_key.origin().opaque()) {
    // An opaque key has no area; it never stands for all of them here.
    std::move(callback).Run();
    return;
  }
  // Min to Max spans the whole time range, so the age of the data excludes nothing.
  partition_->ClearData(StoragePartition::REMOVE_DATA_MASK_LOCAL_STORAGE,
                        storage_key, base::Time::Min(), base::Time::Max(),
                        std::move(callback));
}

}  // namespace content

namespace storage::mojom {

namespace {

// Called once each for the origin, the key and the bucket of a database, so the three levels add
// up from the same figures.
void AddUp(int64_t size,
           base::Time modified,
           int64_t* total,
           base::Time* latest) {
  *total += size;
  *latest = std::max(*latest, modified);
}

// Builds the tree of origin, key, bucket and database in one pass, comparing each database only
// with the last key and bucket added. This relies on the order GetIndexedDbDatabases returns.
// Sizes 10 and 5 in bucket "a", then 7 in "b", give one key of 22 with buckets of 15 and 7; in the
// order a, b, a the bucket "a" would be listed twice.
std::vector<IdbOriginMetadata> GroupDatabases(
    std::vector<content::StoredIndexedDb> databases) {
  // Databases come by key, then bucket; keys group under their origin.
  std::map<std::string, IdbOriginMetadata> origins;
  for (content::StoredIndexedDb& database : databases) {
    // The map brings together keys of one origin even when they aren't neighbours in the input,
    // and it makes the entry on first sight.
    IdbOriginMetadata& origin = origins[database.key.origin().Serialize()];
    origin.origin = database.key.origin();
    AddUp(database.size, database.last_modified, &origin.size,
          &origin.last_modified);
    if (origin.storage_keys.empty() ||
        origin.storage_keys.back().storage_key != database.key) {
      origin.storage_keys.emplace_back();
      origin.storage_keys.back().storage_key = database.key;
    }
    // Taken only after a possible emplace_back, since growing the vector would leave an earlier
    // reference dangling.
    IdbStorageKeyMetadata& key = origin.storage_keys.back();
    AddUp(database.size, database.last_modified, &key.size, &key.last_modified);
    // Looks only at the buckets of the current key, so buckets of the same name under two keys
    // stay apart.
    if (key.buckets.empty() || key.buckets.back().name != database.bucket) {
      key.buckets.emplace_back();
      key.buckets.back().name = database.bucket;
    }
    IdbBucketMetadata& bucket = key.buckets.back();
    AddUp(database.size, database.last_modified, &bucket.size,
          &bucket.last_modified);
    // The name can be moved out because `databases` was taken by value and nothing reads this
    // element again.
    bucket.databases.push_back(IdbDatabaseMetadata{
        std::move(database.name), database.size, database.last_modified});
  }
  std::vector<IdbOriginMetadata> list;
  list.reserve(origins.size());
  // The serialized origin served for grouping and decides the order of the list; it isn't passed
  // on.
  for (auto& [text, origin] : origins) {
    list.push_back(std::move(origin));
  }
  return list;
}

}  // namespace

IndexedDBControl::IndexedDBControl(content::StoragePartition* partition)
    : partition_(partition) {}

IndexedDBControl::~IndexedDBControl() = default;

void IndexedDBControl::GetAllBucketsDetails(
    GetAllBucketsDetailsCallback callback) {
  // Whether the partition path is empty is read now, while binding, and travels with the reply as
  // the incognito flag.
  content::PostToDiskStore<std::vector<IdbOriginMetadata>>(
      partition_, base::BindOnce([](content::PartitionDiskStore* store) {
        return GroupDatabases(store->GetIndexedDbDatabases());
      }),
      base::BindOnce(
          [](bool incognito, GetAllBucketsDetailsCallback callback,
             std::vector<IdbOriginMetadata> origins) {
            std::move(callback).Run(incognito, std::move(origins));
          },
          partition_->GetPath().empty(), std::move(callback)));
}

}  // namespace storage::mojom

namespace storage {

QuotaManager::QuotaManager(content::StoragePartition* partition)
    : partition_(partition) {}

QuotaManager::~QuotaManager() = default;

// The key is bound into the task, so the caller's reference need not outlive this call.
void QuotaManager::GetStorageKeyUsageWithBreakdown(
    const blink::StorageKey& storage_key,
    UsageWithBreakdownCallback callback) {
  content::PostToDiskStore<blink::mojom::UsageBreakdownPtr>(
      partition_,
      base::BindOnce(
          [](const blink::StorageKey& key, content::PartitionDiskStore* store)
              -> blink::mojom::UsageBreakdownPtr {
            // Null tells the caller that there is no such key to measure, whereas a key without
            // data gets a breakdown.
            if (key.origin().opaque()) {
              return nullptr;
            }
            // Four kinds are measured here. Local storage is not among them and so is missing from
            // the total; GetLocalStorageUsage reports it.
            auto breakdown = std::make_unique<blink::mojom::UsageBreakdown>();
            breakdown->indexedDatabase =
                store->GetKeyUsage(content::StorageKind::kIndexedDb, key)
                    .total_size_bytes;
            breakdown->serviceWorkerCache =
                store->GetKeyUsage(content::StorageKind::kCacheStorage, key)
                    .total_size_bytes;
            breakdown->fileSystem =
                store->GetKeyUsage(content::StorageKind::kFileSystem, key)
                    .total_size_bytes;
            breakdown->serviceWorker =
                store->GetKeyUsage(content::StorageKind::kServiceWorker, key)
                    .total_size_bytes;
            return breakdown;
          },
          storage_key),
      base::BindOnce(
          [](UsageWithBreakdownCallback callback,
             blink::mojom::UsageBreakdownPtr breakdown) {
            // The sum needs its own statement before the move below, as arguments are evaluated in
            // no fixed order. With 100 bytes in IndexedDB, 20 in the cache and the other fields
            // zero it is 120; a null breakdown counts as 0.
            const int64_t usage =
                breakdown
                    ? breakdown->fileSystem + breakdown->webSql +
                          breakdown->indexedDatabase +
                          breakdown->serviceWorkerCache +
                          breakdown->serviceWorker + breakdown->backgroundFetch
                    : 0;
            std::move(callback).Run(usage, std::move(breakdown));
          },
          std::move(callback)));
}

}  // namespace storage
