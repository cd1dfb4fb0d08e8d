// The network and storage state of a browser context that pages and the
// browser process load through. A context has one default partition, whose
// stores live in the context's folder (none for a context without one, or
// off the record: such a partition keeps nothing).
//
// Disk work runs on the partition's own blocking sequence; its answers
// come back on the sequence that asked.
#ifndef CONTENT_PUBLIC_BROWSER_STORAGE_PARTITION_H_
#define CONTENT_PUBLIC_BROWSER_STORAGE_PARTITION_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "content/public/browser/storage_usage_info.h"
#include "net/cookies/canonical_cookie.h"
#include "third_party/blink/public/common/storage_key/storage_key.h"
#include "url/gurl.h"

namespace base {
class SequencedTaskRunner;
}

namespace network {
class SharedURLLoaderFactory;
namespace mojom {
class CookieManager;
class NetworkContext;
}  // namespace mojom
}  // namespace network

namespace storage {
class QuotaManager;
namespace mojom {
class IndexedDBControl;
}
}  // namespace storage

namespace content {

class DOMStorageContext;
class ServiceWorkerContext;
class PartitionDiskStore;

class StoragePartition {
 public:
  // `path` is the folder of the partition's stores; empty keeps nothing.
  explicit StoragePartition(base::FilePath path = base::FilePath());
  StoragePartition(const StoragePartition&) = delete;
  StoragePartition& operator=(const StoragePartition&) = delete;
  // Loads started later through a factory handed out here fail.
  ~StoragePartition();

  // The platform's removal bits of ClearData.
  enum : uint32_t {
    REMOVE_DATA_MASK_COOKIES = 1 << 1,
    REMOVE_DATA_MASK_FILE_SYSTEMS = 1 << 2,
    REMOVE_DATA_MASK_INDEXEDDB = 1 << 3,
    REMOVE_DATA_MASK_LOCAL_STORAGE = 1 << 4,
    REMOVE_DATA_MASK_SERVICE_WORKERS = 1 << 7,
    REMOVE_DATA_MASK_CACHE_STORAGE = 1 << 8,
    REMOVE_DATA_MASK_ALL = 0xFFFFFFFF,
  };

  // Everything the partition keeps on disk, as the browsing-data model
  // reads it.
  struct StoredData {
    StoredData();
    StoredData(StoredData&&);
    StoredData& operator=(StoredData&&);
    ~StoredData();

    // Each key's usage of each kind of store, by kind, then key.
    std::vector<std::pair<StorageKind, StorageUsageInfo>> usage;
    std::vector<net::CanonicalCookie> cookies;
    // Why the cookies could not be read (they are then missing); empty
    // when they were.
    std::string cookie_error;
  };

  // The folder of the partition's stores; empty when it keeps nothing.
  const base::FilePath& GetPath() const { return path_; }

  // The factory for loads the browser process makes itself (not a page's).
  scoped_refptr<network::SharedURLLoaderFactory>
  GetURLLoaderFactoryForBrowserProcess();

  // Reads what the partition keeps; `callback` runs on this sequence.
  void GetStoredData(base::OnceCallback<void(StoredData)> callback);

  // Deletes the data of the kinds in `remove_mask` that `storage_key` kept
  // (every key's when it is opaque) and that changed from `begin` to `end`:
  // a key's store of a kind goes whole when it changed in the range.
  // Clearing service workers stops the running versions of the key (of
  // every key when it is opaque) at once.
  // Cookies go by the key's host: those whose domain, without a leading
  // ".", is the host of the key's origin, made in the range (every cookie
  // made in the range for an opaque key). `callback` runs on this sequence
  // once the files are gone.
  void ClearData(uint32_t remove_mask,
                 const blink::StorageKey& storage_key,
                 base::Time begin,
                 base::Time end,
                 base::OnceClosure callback);

  // Deletes the compiled code cached for every resource URL that
  // `url_matcher` accepts (every one when it is null) from `begin` to
  // `end`. The matcher runs on the partition's disk sequence, so it must
  // not touch state of the caller's.
  void ClearCodeCaches(base::Time begin,
                       base::Time end,
                       base::RepeatingCallback<bool(const GURL&)> url_matcher,
                       base::OnceClosure callback);

  DOMStorageContext* GetDOMStorageContext() { return dom_storage_.get(); }
  storage::mojom::IndexedDBControl& GetIndexedDBControl() {
    return *indexed_db_;
  }
  storage::QuotaManager* GetQuotaManager() { return quota_manager_.get(); }
  // The partition's network state; loads through the browser-process
  // factory tell it of their responses.
  network::mojom::NetworkContext* GetNetworkContext() {
    return network_context_.get();
  }
  network::mojom::CookieManager* GetCookieManagerForBrowserProcess();
  ServiceWorkerContext* GetServiceWorkerContext() {
    return service_workers_.get();
  }

  // Deletes the stored cookie equivalent to `cookie`; `callback` gets
  // whether one was deleted.
  void DeleteCookie(const net::CanonicalCookie& cookie,
                    base::OnceCallback<void(bool)> callback);

  // The content layer's own access to the stores: the store, and the
  // sequence it may only be used on (made on first use).
  const scoped_refptr<PartitionDiskStore>& disk_store() const {
    return disk_store_;
  }
  const scoped_refptr<base::SequencedTaskRunner>& GetDiskTaskRunner();

 private:
  const base::FilePath path_;
  scoped_refptr<network::SharedURLLoaderFactory> browser_process_factory_;
  scoped_refptr<PartitionDiskStore> disk_store_;
  scoped_refptr<base::SequencedTaskRunner> disk_task_runner_;
  std::unique_ptr<DOMStorageContext> dom_storage_;
  std::unique_ptr<storage::mojom::IndexedDBControl> indexed_db_;
  std::unique_ptr<storage::QuotaManager> quota_manager_;
  std::unique_ptr<ServiceWorkerContext> service_workers_;
  std::unique_ptr<network::mojom::NetworkContext> network_context_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_STORAGE_PARTITION_H_
