// The downloads of one browser context. No transfer runs here: a download
// is started, then finished or cancelled by its caller; the manager counts
// the ones still running.
#ifndef CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_H_
#define CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_H_

#include <cstdint>
#include <map>

#include "base/supports_user_data.h"
#include "url/gurl.h"

namespace content {

class BrowserContext;

class DownloadManager : public base::SupportsUserData::Data {
 public:
  enum class State { kInProgress, kComplete, kCancelled };

  // |context|'s manager, made on first use.
  static DownloadManager* GetForBrowserContext(BrowserContext* context);
  // Null when |context| has none yet.
  static DownloadManager* GetForBrowserContextIfExists(BrowserContext* context);

  DownloadManager();
  ~DownloadManager() override;

  // Starts a download of |url|; a transient one (saved for the page's own
  // use) never holds the browser back from quitting. Returns its id.
  uint32_t StartDownload(const GURL& url, bool transient = false);
  // A download that is not running any more is left as it is.
  void CompleteDownload(uint32_t id);
  void CancelDownload(uint32_t id);

  int InProgressCount() const;
  // The running downloads that would be lost if the browser quit now.
  int BlockingShutdownCount() const;

 private:
  struct Download {
    GURL url;
    bool transient = false;
    State state = State::kInProgress;
  };
  void Finish(uint32_t id, State state);

  std::map<uint32_t, Download> downloads_;
  uint32_t next_id_ = 1;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_DOWNLOAD_MANAGER_H_
