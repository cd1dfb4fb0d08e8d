// The IndexedDB databases of a partition, as the browser process lists
// them: per origin, its storage keys, each key's buckets and each bucket's
// databases.
#ifndef CONTENT_PUBLIC_BROWSER_INDEXED_DB_CONTROL_H_
#define CONTENT_PUBLIC_BROWSER_INDEXED_DB_CONTROL_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/time/time.h"
#include "third_party/blink/public/common/storage_key/storage_key.h"
#include "url/origin.h"

namespace content {
class StoragePartition;
}

namespace storage::mojom {

struct IdbDatabaseMetadata {
  std::u16string name;
  // Bytes on disk.
  int64_t size = 0;
  base::Time last_modified;
};

struct IdbBucketMetadata {
  std::string name;
  int64_t size = 0;
  base::Time last_modified;
  std::vector<IdbDatabaseMetadata> databases;
};

struct IdbStorageKeyMetadata {
  blink::StorageKey storage_key;
  int64_t size = 0;
  base::Time last_modified;
  std::vector<IdbBucketMetadata> buckets;
};

struct IdbOriginMetadata {
  url::Origin origin;
  int64_t size = 0;
  base::Time last_modified;
  std::vector<IdbStorageKeyMetadata> storage_keys;
};

class IndexedDBControl {
 public:
  // `incognito` is true for a partition that keeps nothing on disk.
  using GetAllBucketsDetailsCallback =
      base::OnceCallback<void(bool incognito,
                              std::vector<IdbOriginMetadata> origins)>;

  explicit IndexedDBControl(content::StoragePartition* partition);
  IndexedDBControl(const IndexedDBControl&) = delete;
  IndexedDBControl& operator=(const IndexedDBControl&) = delete;
  ~IndexedDBControl();

  // Every origin with databases, by origin, its keys, buckets and
  // databases in order; answers on this sequence. A database that does not
  // read back is left out (logged).
  void GetAllBucketsDetails(GetAllBucketsDetailsCallback callback);

 private:
  content::StoragePartition* const partition_;
};

}  // namespace storage::mojom

#endif  // CONTENT_PUBLIC_BROWSER_INDEXED_DB_CONTROL_H_
