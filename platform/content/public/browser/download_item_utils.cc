/*
 * Stores a browser context and a tab on a download item as one user data entry, which the item
 * owns; AttachInfo writes it and the two getters read it through GetInfo.
 */
#include "content/public/browser/download_item_utils.h"

#include <memory>

#include "base/memory/weak_ptr.h"
#include "components/download/public/common/download_item.h"
#include "content/public/browser/web_contents.h"

namespace content {

namespace {

// The address serves as the user data key; the value is not read.
const int kInfoKey = 0;

struct DownloadItemInfo : public base::SupportsUserData::Data {
  BrowserContext* context = nullptr;
  // Weak because the tab may go away before the download item does; the getter then returns null.
  base::WeakPtr<WebContents> web_contents;
};

const DownloadItemInfo* GetInfo(const download::DownloadItem* download) {
  // Null for a null item and for one without info, so the getters need just one check. The cast
  // holds because AttachInfo is what writes under this file-local key.
  return download ? static_cast<const DownloadItemInfo*>(
                        download->GetUserData(&kInfoKey))
                  : nullptr;
}

}  // namespace

// static
BrowserContext* DownloadItemUtils::GetBrowserContext(
    const download::DownloadItem* download) {
  const DownloadItemInfo* info = GetInfo(download);
  return info ? info->context : nullptr;
}

// static
WebContents* DownloadItemUtils::GetWebContents(
    const download::DownloadItem* download) {
  const DownloadItemInfo* info = GetInfo(download);
  return info ? info->web_contents.get() : nullptr;
}

// static
void DownloadItemUtils::AttachInfo(download::DownloadItem* download,
                                   BrowserContext* context,
                                   WebContents* web_contents) {
  auto info = std::make_unique<DownloadItemInfo>();
  info->context = context;
  if (web_contents) {
    info->web_contents = web_contents->GetWeakPtr();
  }
  download->SetUserData(&kInfoKey, std::move(info));
}

}  // namespace content
