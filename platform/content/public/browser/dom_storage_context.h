// The local storage of a partition, as the browser process sees it.
#ifndef CONTENT_PUBLIC_BROWSER_DOM_STORAGE_CONTEXT_H_
#define CONTENT_PUBLIC_BROWSER_DOM_STORAGE_CONTEXT_H_

#include <vector>

#include "base/functional/callback.h"
#include "content/public/browser/storage_usage_info.h"

namespace content {

class StoragePartition;

class DOMStorageContext {
 public:
  using GetLocalStorageUsageCallback =
      base::OnceCallback<void(const std::vector<StorageUsageInfo>&)>;

  explicit DOMStorageContext(StoragePartition* partition);
  DOMStorageContext(const DOMStorageContext&) = delete;
  DOMStorageContext& operator=(const DOMStorageContext&) = delete;
  ~DOMStorageContext();

  // One entry per storage key with a local-storage area: the bytes of the
  // area on disk and when it last changed, by key. Answers on this
  // sequence.
  void GetLocalStorageUsage(GetLocalStorageUsageCallback callback);
  // Deletes the key's area; `callback` runs here once it is gone.
  void DeleteLocalStorage(const blink::StorageKey& storage_key,
                          base::OnceClosure callback);

 private:
  StoragePartition* const partition_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_DOM_STORAGE_CONTEXT_H_
