/*
 * Gives each context a random id at construction and its default storage partition on first
 * request.
 */
#include "content/public/browser/browser_context.h"

#include "base/uuid.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/zoom_level_delegate.h"

namespace content {

BrowserContext::BrowserContext()
    : unique_id_(base::Uuid::GenerateRandomV4().AsLowercaseString()) {}

BrowserContext::~BrowserContext() = default;

StoragePartition* BrowserContext::GetDefaultStoragePartition() {
  if (!default_storage_partition_) {
    // An off-the-record context passes an empty path instead of its folder. IsOffTheRecord and
    // GetPath are pure virtual, so this cannot move into the constructor.
    default_storage_partition_ = std::make_unique<StoragePartition>(
        IsOffTheRecord() ? base::FilePath() : GetPath());
  }
  return default_storage_partition_.get();
}

std::unique_ptr<ZoomLevelDelegate> BrowserContext::CreateZoomLevelDelegate() {
  return nullptr;
}

}  // namespace content
