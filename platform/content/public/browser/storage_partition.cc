#include "content/public/browser/storage_partition.h"

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "content/browser/storage/partition_disk_store.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace content {

StoragePartition::StoragePartition(base::FilePath path)
    : path_(std::move(path)),
      disk_store_(base::MakeRefCounted<PartitionDiskStore>(path_)) {}

StoragePartition::~StoragePartition() {
  if (browser_process_factory_) {
    browser_process_factory_->Disconnect();
  }
  // The store goes on its own sequence, after the work queued before.
  if (disk_task_runner_) {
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
  }
  return browser_process_factory_;
}

const scoped_refptr<base::SequencedTaskRunner>&
StoragePartition::GetDiskTaskRunner() {
  if (!disk_task_runner_) {
    disk_task_runner_ = base::ThreadPool::CreateSequencedTaskRunner(
        {base::MayBlock(), base::TaskPriority::USER_VISIBLE,
         base::TaskShutdownBehavior::BLOCK_SHUTDOWN});
  }
  return disk_task_runner_;
}

}  // namespace content
