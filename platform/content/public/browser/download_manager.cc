#include "content/public/browser/download_manager.h"

#include <memory>

#include "content/public/browser/browser_context.h"

namespace content {

namespace {
const int kDownloadManagerKey = 0;
}  // namespace

// static
DownloadManager* DownloadManager::GetForBrowserContext(
    BrowserContext* context) {
  if (DownloadManager* manager = GetForBrowserContextIfExists(context)) {
    return manager;
  }
  auto manager = std::make_unique<DownloadManager>();
  DownloadManager* raw = manager.get();
  context->SetUserData(&kDownloadManagerKey, std::move(manager));
  return raw;
}

// static
DownloadManager* DownloadManager::GetForBrowserContextIfExists(
    BrowserContext* context) {
  if (!context) {
    return nullptr;
  }
  return static_cast<DownloadManager*>(
      context->GetUserData(&kDownloadManagerKey));
}

DownloadManager::DownloadManager() = default;
DownloadManager::~DownloadManager() = default;

uint32_t DownloadManager::StartDownload(const GURL& url, bool transient) {
  const uint32_t id = next_id_++;
  downloads_[id] = Download{url, transient, State::kInProgress};
  return id;
}

void DownloadManager::CompleteDownload(uint32_t id) {
  Finish(id, State::kComplete);
}

void DownloadManager::CancelDownload(uint32_t id) {
  Finish(id, State::kCancelled);
}

int DownloadManager::InProgressCount() const {
  int count = 0;
  for (const auto& [id, download] : downloads_) {
    if (download.state == State::kInProgress) {
      ++count;
    }
  }
  return count;
}

int DownloadManager::BlockingShutdownCount() const {
  int count = 0;
  for (const auto& [id, download] : downloads_) {
    if (download.state == State::kInProgress && !download.transient) {
      ++count;
    }
  }
  return count;
}

void DownloadManager::Finish(uint32_t id, State state) {
  auto it = downloads_.find(id);
  if (it != downloads_.end() && it->second.state == State::kInProgress) {
    it->second.state = state;
  }
}

}  // namespace content
