// The quota-managed usage of a partition's storage keys: IndexedDB, Cache
// Storage, file systems and service workers.
#ifndef CONTENT_PUBLIC_BROWSER_QUOTA_MANAGER_H_
#define CONTENT_PUBLIC_BROWSER_QUOTA_MANAGER_H_

#include <cstdint>
#include <memory>

#include "base/functional/callback.h"
#include "third_party/blink/public/common/storage_key/storage_key.h"

namespace content {
class StoragePartition;
}

namespace blink::mojom {

// Bytes per kind of quota-managed storage.
struct UsageBreakdown {
  int64_t fileSystem = 0;
  int64_t webSql = 0;
  int64_t indexedDatabase = 0;
  int64_t serviceWorkerCache = 0;
  int64_t serviceWorker = 0;
  int64_t backgroundFetch = 0;
};
using UsageBreakdownPtr = std::unique_ptr<UsageBreakdown>;

}  // namespace blink::mojom

namespace storage {

class QuotaManager {
 public:
  // The total, and the breakdown (null for an opaque key).
  using UsageWithBreakdownCallback =
      base::OnceCallback<void(int64_t usage,
                              blink::mojom::UsageBreakdownPtr breakdown)>;

  explicit QuotaManager(content::StoragePartition* partition);
  QuotaManager(const QuotaManager&) = delete;
  QuotaManager& operator=(const QuotaManager&) = delete;
  ~QuotaManager();

  // Measures the key's stores on disk; answers on this sequence.
  void GetStorageKeyUsageWithBreakdown(const blink::StorageKey& storage_key,
                                       UsageWithBreakdownCallback callback);

 private:
  content::StoragePartition* const partition_;
};

}  // namespace storage

#endif  // CONTENT_PUBLIC_BROWSER_QUOTA_MANAGER_H_
