/*
 * Ties together the storage services of one partition and runs its disk work. Each request that
 * touches the disk store is posted to one sequenced runner, so a read queued after a clearing sees
 * its result, and the answer comes back on the sequence that asked. The tasks hold their own
 * reference to the store and no pointer to the partition, so work already queued can finish after
 * the partition is gone.
 */
#include "content/public/browser/storage_partition.h"

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "content/browser/storage/partition_disk_store.h"
#include "content/public/browser/dom_storage_context.h"
#include "content/public/browser/indexed_db_control.h"
#include "content/public/browser/network_context.h"
#include "content/public/browser/quota_manager.h"
#include "content/public/browser/service_worker_context.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace content {

namespace {

// Cookies have no row here, because they are not a StorageKind; ClearOnDisk tests their bit
// separately.
constexpr std::pair<uint32_t, StorageKind> kMaskKinds[] = {
    {StoragePartition::REMOVE_DATA_MASK_LOCAL_STORAGE,
     StorageKind::kLocalStorage},
    {StoragePartition::REMOVE_DATA_MASK_INDEXEDDB, StorageKind::kIndexedDb},
    {StoragePartition::REMOVE_DATA_MASK_CACHE_STORAGE,
     StorageKind::kCacheStorage},
    {StoragePartition::REMOVE_DATA_MASK_FILE_SYSTEMS, StorageKind::kFileSystem},
    {StoragePartition::REMOVE_DATA_MASK_SERVICE_WORKERS,
     StorageKind::kServiceWorker},
};

// The order here is the order in which the kinds appear in StoredData::usage.
constexpr StorageKind kAllKinds[] = {
    StorageKind::kLocalStorage, StorageKind::kIndexedDb,
    StorageKind::kCacheStorage, StorageKind::kFileSystem,
    StorageKind::kServiceWorker};

// Runs on the disk sequence. Usage and cookies are read independently: when the cookies cannot be
// read, the usage gathered before is still returned, with the store's error text in cookie_error.
StoragePartition::StoredData ReadStoredData(
    scoped_refptr<PartitionDiskStore> store) {
  StoragePartition::StoredData data;
  for (const StorageKind kind : kAllKinds) {
    for (StorageUsageInfo& usage : store->GetUsage(kind)) {
      data.usage.emplace_back(kind, std::move(usage));
    }
  }
  std::optional<std::vector<net::CanonicalCookie>> cookies =
      store->GetAllCookies(&data.cookie_error);
  if (cookies) {
    data.cookies = std::move(*cookies);
  }
  return data;
}

// Runs on the disk sequence and takes the mask bit by bit: local storage plus cookies, for
// example, makes one DeleteKeyData call and then one DeleteCookies call. A failure to delete
// cookies is only logged, so the caller is not told.
void ClearOnDisk(scoped_refptr<PartitionDiskStore> store,
                 uint32_t remove_mask,
                 const blink::StorageKey& key,
                 base::Time begin,
                 base::Time end) {
  for (const auto& [bit, kind] : kMaskKinds) {
    if (remove_mask & bit) {
      store->DeleteKeyData(kind, key, begin, end);
    }
  }
  if (remove_mask & StoragePartition::REMOVE_DATA_MASK_COOKIES) {
    const bool all = key.origin().opaque();
    const std::string host = key.origin().host();
    std::string error;
    if (!store->DeleteCookies(
            [all, &host](const net::CanonicalCookie& cookie) {
              return all || cookie.DomainWithoutDot() == host;
            },
            begin, end, &error)) {
      LOG(ERROR) << "Cookies: not cleared: " << error;
    }
  }
}

}  // namespace

StoragePartition::StoredData::StoredData() = default;
StoragePartition::StoredData::StoredData(StoredData&&) = default;
StoragePartition::StoredData& StoragePartition::StoredData::operator=(
    StoredData&&) = default;
StoragePartition::StoredData::~StoredData() = default;

// Members are initialised in the order they are declared, so path_ has to stay declared before
// disk_store_, which is built from it.
StoragePartition::StoragePartition(base::FilePath path)
    : path_(std::move(path)),
      disk_store_(base::MakeRefCounted<PartitionDiskStore>(path_)),
      dom_storage_(std::make_unique<DOMStorageContext>(this)),
      indexed_db_(std::make_unique<storage::mojom::IndexedDBControl>(this)),
      quota_manager_(std::make_unique<storage::QuotaManager>(this)),
      service_workers_(std::make_unique<ServiceWorkerContext>(this)),
      network_context_(std::make_unique<network::mojom::NetworkContext>(this)) {
}

StoragePartition::~StoragePartition() {
  if (browser_process_factory_) {
    browser_process_factory_->Disconnect();
  }
  // The store goes on its own sequence, after the work queued before.
  if (disk_task_runner_) {
    // The empty task exists only to carry this reference to the disk sequence, where it is
    // dropped. With no runner made, the store is released along with the other members.
    disk_task_runner_->PostTask(
        FROM_HERE, base::BindOnce([](scoped_refptr<PartitionDiskStore>) {},
                                  std::move(disk_store_)));
  }
}

scoped_refptr<network::SharedURLLoaderFactory>
StoragePartition::GetURLLoaderFactoryForBrowserProcess() {
  if (!browser_process_factory_) {
    browser_process_factory_ =
        base::MakeRefCounted<network::SharedURLLoaderFactory>();
    // The first call fixes the sequence on which responses are reported. It must be the one the
    // network context lives on, since its weak pointer may only be checked there; once the context
    // is gone, reports are dropped.
    browser_process_factory_->SetResponseObserver(
        base::SequencedTaskRunner::GetCurrentDefault(),
        base::BindRepeating(&network::mojom::NetworkContext::OnResponse,
                            network_context_->GetWeakPtr()));
  }
  return browser_process_factory_;
}

network::mojom::CookieManager*
StoragePartition::GetCookieManagerForBrowserProcess() {
  return network_context_->GetCookieManager();
}

const scoped_refptr<base::SequencedTaskRunner>&
StoragePartition::GetDiskTaskRunner() {
  if (!disk_task_runner_) {
    // Made on first use. BLOCK_SHUTDOWN lets deletions queued before shutdown finish before the
    // process exits.
    disk_task_runner_ = base::ThreadPool::CreateSequencedTaskRunner(
        {base::MayBlock(), base::TaskPriority::USER_VISIBLE,
         base::TaskShutdownBehavior::BLOCK_SHUTDOWN});
  }
  return disk_task_runner_;
}

}  // namespace content

namespace content {

void StoragePartition::GetStoredData(
    base::OnceCallback<void(StoredData)> callback) {
  GetDiskTaskRunner()->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&ReadStoredData, disk_store_),
      std::move(callback));
}

void StoragePartition::ClearData(uint32_t remove_mask,
                                 const blink::StorageKey& storage_key,
                                 base::Time begin,
                                 base::Time end,
                                 base::OnceClosure callback) {
  // Workers are stopped here, before the disk task is queued, so that none is listed as running
  // while its registration is being deleted.
  if (remove_mask & REMOVE_DATA_MASK_SERVICE_WORKERS) {
    service_workers_->StopAllServiceWorkersForStorageKey(storage_key);
  }
  GetDiskTaskRunner()->PostTaskAndReply(
      FROM_HERE,
      base::BindOnce(&ClearOnDisk, disk_store_, remove_mask, storage_key, begin,
                     end),
      std::move(callback));
}

// The matcher is run on the disk sequence, not the caller's, so whatever it is bound to must be
// usable there. A null matcher reaches the store as an empty function.
void StoragePartition::ClearCodeCaches(
    base::Time begin,
    base::Time end,
    base::RepeatingCallback<bool(const GURL&)> url_matcher,
    base::OnceClosure callback) {
  GetDiskTaskRunner()->PostTaskAndReply(
      FROM_HERE,
      base::BindOnce(
          [](scoped_refptr<PartitionDiskStore> store, base::Time begin,
             base::Time end,
             base::RepeatingCallback<bool(const GURL&)> url_matcher) {
            std::function<bool(const GURL&)> matches;
            if (url_matcher) {
              matches = [&url_matcher](const GURL& url) {
                return url_matcher.Run(url);
              };
            }
            store->DeleteCodeCaches(matches, begin, end);
          },
          disk_store_, begin, end, std::move(url_matcher)),
      std::move(callback));
}

// The cookie is copied into the task, so the caller's may go away at once. The time range is left
// open, so age does not matter.
void StoragePartition::DeleteCookie(const net::CanonicalCookie& cookie,
                                    base::OnceCallback<void(bool)> callback) {
  GetDiskTaskRunner()->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(
          [](scoped_refptr<PartitionDiskStore> store,
             const net::CanonicalCookie& cookie) {
            std::string error;
            std::optional<int> deleted = store->DeleteCookies(
                [&cookie](const net::CanonicalCookie& stored) {
                  return stored.IsEquivalent(cookie);
                },
                base::Time::Min(), base::Time::Max(), &error);
            LOG_IF(ERROR, !deleted) << "Cookies: not deleted: " << error;
            // A count of 1 gives true and 0 gives false; a failed deletion has no count and also
            // gives false, after being logged.
            return deleted.value_or(0) > 0;
          },
          disk_store_, cookie),
      std::move(callback));
}

}  // namespace content
