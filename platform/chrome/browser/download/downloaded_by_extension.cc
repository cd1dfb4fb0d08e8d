/*
 * Marks a download item with the id and name of an extension by hanging a small data object on it,
 * which Get later finds again.
 */
#include "chrome/browser/download/downloaded_by_extension.h"

#include <memory>

#include "components/download/public/common/download_item.h"

namespace {

// User data is looked up by the address of this array, not by its text.
const char kDownloadedByExtensionKey[] = "DownloadedByExtension";

}  // namespace

// static
DownloadedByExtension* DownloadedByExtension::Get(
    download::DownloadItem* item) {
  return item ? static_cast<DownloadedByExtension*>(
                    item->GetUserData(kDownloadedByExtensionKey))
              : nullptr;
}

// Must be created with new and not deleted by the caller: the constructor hands this object to the
// item, which destroys it. Unlike Get, it needs a non-null item.
DownloadedByExtension::DownloadedByExtension(download::DownloadItem* item,
                                             const std::string& id,
                                             const std::string& name)
    : id_(id), name_(name) {
  item->SetUserData(kDownloadedByExtensionKey,
                    std::unique_ptr<DownloadedByExtension>(this));
}

DownloadedByExtension::~DownloadedByExtension() = default;
