// The state of one browsing session of the content layer: a profile, or
// its off-the-record counterpart. The services of a context are attached to
// it as user data.
#ifndef CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_
#define CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/supports_user_data.h"

namespace content {

class DownloadManager;
class DownloadManagerDelegate;
class StoragePartition;
class ZoomLevelDelegate;

class BrowserContext : public base::SupportsUserData {
 public:
  BrowserContext();
  BrowserContext(const BrowserContext&) = delete;
  BrowserContext& operator=(const BrowserContext&) = delete;
  ~BrowserContext() override;

  // The folder of the context's files.
  virtual base::FilePath GetPath() const = 0;
  virtual bool IsOffTheRecord() const = 0;

  // The context's download manager, made on first use.
  DownloadManager* GetDownloadManager();

  // What the embedder decides for the context's downloads; null (the
  // default) leaves every choice to the download manager.
  virtual DownloadManagerDelegate* GetDownloadManagerDelegate();

  // The context's default storage partition, made on first use and gone
  // with the context.
  StoragePartition* GetDefaultStoragePartition();

  // What keeps the zoom levels of the context's host zoom map; null (the
  // default) when nothing keeps them.
  virtual std::unique_ptr<ZoomLevelDelegate> CreateZoomLevelDelegate();

  // A random text that names this context for the life of the process.
  const std::string& UniqueId() const { return unique_id_; }

 private:
  const std::string unique_id_;
  std::unique_ptr<StoragePartition> default_storage_partition_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_
