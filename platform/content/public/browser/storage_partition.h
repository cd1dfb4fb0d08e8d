// The network and storage state of a browser context that pages and the
// browser process load through. A context has one default partition, whose
// stores live in the context's folder (none for a context without one, or
// off the record: such a partition keeps nothing).
//
// Disk work runs on the partition's own blocking sequence; its answers
// come back on the sequence that asked.
#ifndef CONTENT_PUBLIC_BROWSER_STORAGE_PARTITION_H_
#define CONTENT_PUBLIC_BROWSER_STORAGE_PARTITION_H_

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"

namespace base {
class SequencedTaskRunner;
}

namespace network {
class SharedURLLoaderFactory;
}

namespace content {

class PartitionDiskStore;

class StoragePartition {
 public:
  // `path` is the folder of the partition's stores; empty keeps nothing.
  explicit StoragePartition(base::FilePath path = base::FilePath());
  StoragePartition(const StoragePartition&) = delete;
  StoragePartition& operator=(const StoragePartition&) = delete;
  // Loads started later through a factory handed out here fail.
  ~StoragePartition();

  // The folder of the partition's stores; empty when it keeps nothing.
  const base::FilePath& GetPath() const { return path_; }

  // The factory for loads the browser process makes itself (not a page's).
  scoped_refptr<network::SharedURLLoaderFactory>
  GetURLLoaderFactoryForBrowserProcess();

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
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_STORAGE_PARTITION_H_
