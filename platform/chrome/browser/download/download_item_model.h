// The download UI's view of one download item: its texts and the commands
// that act on it.
#ifndef CHROME_BROWSER_DOWNLOAD_DOWNLOAD_ITEM_MODEL_H_
#define CHROME_BROWSER_DOWNLOAD_DOWNLOAD_ITEM_MODEL_H_

#include <cstddef>
#include <string>

#include "chrome/browser/download/download_commands.h"

namespace download {
class DownloadItem;
}

class DownloadItemModel {
 public:
  explicit DownloadItemModel(download::DownloadItem* download);
  DownloadItemModel(const DownloadItemModel&) = delete;
  DownloadItemModel& operator=(const DownloadItemModel&) = delete;
  ~DownloadItemModel();

  download::DownloadItem* download() const { return download_; }

  // "Failed - " and why, for an interrupted download.
  std::u16string GetInterruptDescription() const;
  // The question shown for a file that waits for review, naming
  // |filename|; |offset| receives where the name starts in it.
  std::u16string GetWarningText(const std::u16string& filename,
                                size_t* offset) const;

  void ExecuteCommand(DownloadCommands* commands,
                      DownloadCommands::Command command);

 private:
  download::DownloadItem* const download_;
};

#endif  // CHROME_BROWSER_DOWNLOAD_DOWNLOAD_ITEM_MODEL_H_
