// Which extension started a download, kept on the download item.
#ifndef CHROME_BROWSER_DOWNLOAD_DOWNLOADED_BY_EXTENSION_H_
#define CHROME_BROWSER_DOWNLOAD_DOWNLOADED_BY_EXTENSION_H_

#include <string>

#include "base/supports_user_data.h"

namespace download {
class DownloadItem;
}

class DownloadedByExtension : public base::SupportsUserData::Data {
 public:
  // The data of `item`, or null when no extension started it.
  static DownloadedByExtension* Get(download::DownloadItem* item);

  // Attaches itself to `item`, which owns it from then on.
  DownloadedByExtension(download::DownloadItem* item,
                        const std::string& id,
                        const std::string& name);
  DownloadedByExtension(const DownloadedByExtension&) = delete;
  DownloadedByExtension& operator=(const DownloadedByExtension&) = delete;
  ~DownloadedByExtension() override;

  const std::string& id() const { return id_; }
  const std::string& name() const { return name_; }

 private:
  const std::string id_;
  const std::string name_;
};

#endif  // CHROME_BROWSER_DOWNLOAD_DOWNLOADED_BY_EXTENSION_H_
