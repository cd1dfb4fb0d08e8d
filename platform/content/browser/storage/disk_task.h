// Runs work on a partition's disk store, on the store's blocking sequence,
// with the answer on the calling sequence. The work holds the store, not
// the partition, so it may finish after the partition is gone.
#ifndef CONTENT_BROWSER_STORAGE_DISK_TASK_H_
#define CONTENT_BROWSER_STORAGE_DISK_TASK_H_

#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "content/browser/storage/partition_disk_store.h"
#include "content/public/browser/storage_partition.h"

namespace content {

template <typename Result>
void PostToDiskStore(StoragePartition* partition,
                     base::OnceCallback<Result(PartitionDiskStore*)> task,
                     base::OnceCallback<void(Result)> reply) {
  partition->GetDiskTaskRunner()->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(
          [](scoped_refptr<PartitionDiskStore> store,
             base::OnceCallback<Result(PartitionDiskStore*)> task) {
            return std::move(task).Run(store.get());
          },
          partition->disk_store(), std::move(task)),
      std::move(reply));
}

}  // namespace content

#endif  // CONTENT_BROWSER_STORAGE_DISK_TASK_H_
