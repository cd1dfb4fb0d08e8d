#include "content/public/browser/storage_partition.h"

#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace content {

StoragePartition::StoragePartition() = default;

StoragePartition::~StoragePartition() {
  if (browser_process_factory_) {
    browser_process_factory_->Disconnect();
  }
}

scoped_refptr<network::SharedURLLoaderFactory>
StoragePartition::GetURLLoaderFactoryForBrowserProcess() {
  if (!browser_process_factory_) {
    browser_process_factory_ =
        base::MakeRefCounted<network::SharedURLLoaderFactory>();
  }
  return browser_process_factory_;
}

}  // namespace content
