// The browser context and the tab of a download item, attached to it as
// user data by the download manager.
#ifndef CONTENT_PUBLIC_BROWSER_DOWNLOAD_ITEM_UTILS_H_
#define CONTENT_PUBLIC_BROWSER_DOWNLOAD_ITEM_UTILS_H_

namespace download {
class DownloadItem;
}

namespace content {

class BrowserContext;
class WebContents;

class DownloadItemUtils {
 public:
  DownloadItemUtils() = delete;

  // Null when the item has none.
  static BrowserContext* GetBrowserContext(
      const download::DownloadItem* download);
  // The tab that started the download; null when none, or when it is gone.
  static WebContents* GetWebContents(const download::DownloadItem* download);

  static void AttachInfo(download::DownloadItem* download,
                         BrowserContext* context,
                         WebContents* web_contents);
  static void AttachInfoForTesting(download::DownloadItem* download,
                                   BrowserContext* context,
                                   WebContents* web_contents) {
    AttachInfo(download, context, web_contents);
  }
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_DOWNLOAD_ITEM_UTILS_H_
