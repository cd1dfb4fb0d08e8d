// The network and storage state of a browser context that pages and the
// browser process load through. A context has one default partition.
#ifndef CONTENT_PUBLIC_BROWSER_STORAGE_PARTITION_H_
#define CONTENT_PUBLIC_BROWSER_STORAGE_PARTITION_H_

#include "base/memory/scoped_refptr.h"

namespace network {
class SharedURLLoaderFactory;
}

namespace content {

class StoragePartition {
 public:
  StoragePartition();
  StoragePartition(const StoragePartition&) = delete;
  StoragePartition& operator=(const StoragePartition&) = delete;
  // Loads started later through a factory handed out here fail.
  ~StoragePartition();

  // The factory for loads the browser process makes itself (not a page's).
  scoped_refptr<network::SharedURLLoaderFactory>
  GetURLLoaderFactoryForBrowserProcess();

 private:
  scoped_refptr<network::SharedURLLoaderFactory> browser_process_factory_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_STORAGE_PARTITION_H_
