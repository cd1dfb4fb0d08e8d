// The commands a download's menu and buttons run through its model.
#ifndef CHROME_BROWSER_DOWNLOAD_DOWNLOAD_COMMANDS_H_
#define CHROME_BROWSER_DOWNLOAD_DOWNLOAD_COMMANDS_H_

class DownloadItemModel;

class DownloadCommands {
 public:
  enum Command {
    // Deletes a file that waits for review and drops the download.
    DISCARD = 7,
    // Keeps a file that waits for review.
    KEEP = 8,
  };

  explicit DownloadCommands(DownloadItemModel* model);
  DownloadCommands(const DownloadCommands&) = delete;
  DownloadCommands& operator=(const DownloadCommands&) = delete;

  DownloadItemModel* model() const { return model_; }

 private:
  DownloadItemModel* const model_;
};

#endif  // CHROME_BROWSER_DOWNLOAD_DOWNLOAD_COMMANDS_H_
