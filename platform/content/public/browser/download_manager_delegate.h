// What the embedder decides for a browser context's downloads.
#ifndef CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_DELEGATE_H_
#define CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_DELEGATE_H_

#include "base/files/file_path.h"

namespace content {

class DownloadManagerDelegate {
 public:
  virtual ~DownloadManagerDelegate() = default;
  // The folder new downloads go to; empty leaves the manager's default.
  virtual base::FilePath GetDefaultDownloadDirectory() = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_DELEGATE_H_
