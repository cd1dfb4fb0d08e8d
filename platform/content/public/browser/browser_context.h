// The state of one browsing session of the content layer: a profile, or
// its off-the-record counterpart. The services of a context are attached to
// it as user data.
#ifndef CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_
#define CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_

#include "base/files/file_path.h"
#include "base/supports_user_data.h"

namespace content {

class DownloadManager;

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
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_
