// What one storage key keeps in one kind of the partition's stores.
#ifndef CONTENT_PUBLIC_BROWSER_STORAGE_USAGE_INFO_H_
#define CONTENT_PUBLIC_BROWSER_STORAGE_USAGE_INFO_H_

#include <cstdint>

#include "base/time/time.h"
#include "third_party/blink/public/common/storage_key/storage_key.h"

namespace content {

// The kinds of per-key stores of a partition.
enum class StorageKind {
  kLocalStorage,
  kIndexedDb,
  kCacheStorage,
  kFileSystem,
  kServiceWorker,
};

struct StorageUsageInfo {
  blink::StorageKey storage_key;
  // Bytes of the key's data files of the kind.
  int64_t total_size_bytes = 0;
  // The latest change of any of them.
  base::Time last_modified;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_STORAGE_USAGE_INFO_H_
