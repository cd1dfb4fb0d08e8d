/*
 * Keeps the downloads of one browser context in a map by id and owns them; the context owns the
 * manager in turn, as user data made on first request. New downloads go through CreateItem and
 * AddDownloadItem, which stores the item and then tells the observers, and RemoveDownload takes an
 * item out again. Shutdown does its work once, from the destructor at the latest, and no download
 * is accepted after it.
 */
#include "content/public/browser/download_manager.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "base/task/thread_pool.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/download_item_utils.h"
#include "content/public/browser/download_manager_delegate.h"

namespace content {

namespace {

// The address serves as the user data key; the value is not read.
const int kDownloadManagerKey = 0;

// Kinds of files that run code when opened.
constexpr std::array<std::string_view, 14> kDangerousExtensions = {
    ".app", ".bat", ".cmd", ".command", ".dmg", ".exe", ".jar",
    ".msi", ".pkg", ".ps1", ".scr",     ".sh",  ".vbs", ".workflow"};

}  // namespace

DownloadManager* BrowserContext::GetDownloadManager() {
  return DownloadManager::GetForBrowserContext(this);
}

// static
DownloadManager* DownloadManager::GetForBrowserContext(
    BrowserContext* context) {
  if (DownloadManager* manager = GetForBrowserContextIfExists(context)) {
    return manager;
  }
  auto manager = std::make_unique<DownloadManager>(context);
  DownloadManager* raw = manager.get();
  // The context takes ownership here, so the raw pointer returned is good for as long as this
  // entry stays.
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

DownloadManager::DownloadManager(BrowserContext* context) : context_(context) {}

DownloadManager::~DownloadManager() {
  Shutdown();
}

void DownloadManager::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void DownloadManager::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

// The order of choice is the directory from SetDownloadDirectory, the delegate's, then Downloads
// under the context's path. An empty one passes to the next: a context path of /p gives
// /p/Downloads, and an empty path gives an empty result.
base::FilePath DownloadManager::GetDownloadDirectory() const {
  if (!download_directory_.empty() || !context_) {
    return download_directory_;
  }
  if (DownloadManagerDelegate* delegate =
          context_->GetDownloadManagerDelegate()) {
    base::FilePath chosen = delegate->GetDefaultDownloadDirectory();
    if (!chosen.empty()) {
      return chosen;
    }
  }
  if (context_->GetPath().empty()) {
    return base::FilePath();
  }
  return context_->GetPath().Append("Downloads");
}

void DownloadManager::SetDownloadDirectory(const base::FilePath& directory) {
  download_directory_ = directory;
}

void DownloadManager::DownloadUrl(
    std::unique_ptr<download::DownloadUrlParameters> params) {
  if (shut_down_) {
    return;
  }
  download::DownloadItemImpl* item = CreateItem(
      params->url(), params->download_source(), params->is_transient());
  item->Start();
}

void DownloadManager::GetAllDownloads(DownloadVector* downloads) const {
  for (const auto& [id, item] : downloads_) {
    downloads->push_back(item.get());
  }
}

download::DownloadItem* DownloadManager::GetDownload(uint32_t id) const {
  auto it = downloads_.find(id);
  return it == downloads_.end() ? nullptr : it->second.get();
}

download::DownloadItem* DownloadManager::GetDownloadByGuid(
    const std::string& guid) const {
  for (const auto& [id, item] : downloads_) {
    if (item->GetGuid() == guid) {
      return item.get();
    }
  }
  return nullptr;
}

void DownloadManager::CheckForHistoryFilesRemoval() {
  std::vector<std::pair<uint32_t, base::FilePath>> files;
  // A copy of ids and paths goes to the thread pool, since checking files may block; the items
  // themselves stay on this sequence.
  for (const auto& [id, item] : downloads_) {
    if (item->GetState() == download::DownloadItem::COMPLETE &&
        !item->GetFileExternallyRemoved()) {
      files.emplace_back(id, item->GetTargetFilePath());
    }
  }
  if (files.empty()) {
    return;
  }
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock(), base::TaskPriority::BEST_EFFORT},
      base::BindOnce(
          [](std::vector<std::pair<uint32_t, base::FilePath>> files) {
            std::vector<uint32_t> gone;
            for (const auto& [id, path] : files) {
              if (path.empty() || !base::PathExists(path)) {
                gone.push_back(id);
              }
            }
            return gone;
          },
          std::move(files)),
      base::BindOnce(
          [](base::WeakPtr<DownloadManager> manager,
             std::vector<uint32_t> gone) {
            // The weak pointer is null if the manager was destroyed while the files were checked;
            // then each lookup gives null and nothing happens.
            for (uint32_t id : gone) {
              // An item removed meanwhile is not there any more.
              download::DownloadItem* item =
                  manager ? manager->GetDownload(id) : nullptr;
              if (item) {
                item->OnDownloadedFileRemoved();
              }
            }
          },
          weak_factory_.GetWeakPtr()));
}

download::DownloadItem* DownloadManager::AddDownloadItem(
    std::unique_ptr<download::DownloadItem> item) {
  if (shut_down_) {
    return nullptr;
  }
  download::DownloadItem* raw = item.get();
  const uint32_t id = raw->GetId();
  // Moves next_id_ past the id of an item that brings its own: with next_id_ at 5, adding id 9
  // makes it 10, while adding id 3 leaves it at 5.
  next_id_ = std::max(next_id_, id + 1);
  raw->SetOwner(this);
  // Info attached earlier is kept; otherwise the item gets this context and no tab.
  if (!DownloadItemUtils::GetBrowserContext(raw)) {
    DownloadItemUtils::AttachInfo(raw, context_, nullptr);
  }
  // Stored before the observers run, so a lookup from OnDownloadCreated finds the item.
  downloads_[id] = std::move(item);
  for (Observer& observer : observers_) {
    observer.OnDownloadCreated(this, raw);
  }
  return raw;
}

uint32_t DownloadManager::GetNextId() {
  // Reserves nothing: the id is used up when an item is added, and two calls in a row return the
  // same number.
  return next_id_;
}

void DownloadManager::NotifyInitialized() {
  if (initialized_ || shut_down_) {
    return;
  }
  initialized_ = true;
  for (Observer& observer : observers_) {
    observer.OnManagerInitialized();
  }
}

void DownloadManager::Shutdown() {
  if (shut_down_) {
    return;
  }
  // Set first, so that an observer that calls Shutdown again or starts a download from
  // ManagerGoingDown is turned away.
  shut_down_ = true;
  for (Observer& observer : observers_) {
    observer.ManagerGoingDown(this);
  }
  // By id: an item's observers may remove items meanwhile.
  std::vector<uint32_t> ids;
  for (const auto& [id, item] : downloads_) {
    ids.push_back(id);
  }
  for (uint32_t id : ids) {
    download::DownloadItem* item = GetDownload(id);
    if (item && item->GetState() == download::DownloadItem::IN_PROGRESS) {
      item->Cancel(/*user_cancel=*/false);
    }
  }
  // Running items were cancelled above while the map still held them; the items left are destroyed
  // now.
  downloads_.clear();
}

uint32_t DownloadManager::StartDownload(const GURL& url, bool transient) {
  if (shut_down_) {
    return 0;
  }
  // Read before CreateItem, which moves next_id_ on: with next_id_ at 7, the item gets 7, 7 is
  // returned and next_id_ becomes 8. A return of 0 means the manager was shut down.
  const uint32_t id = next_id_;
  download::DownloadItemImpl* item =
      CreateItem(url, download::DownloadSource::UNKNOWN, transient);
  // Start is not called here, unlike in DownloadUrl; the caller finishes the item through
  // CompleteDownload.
  item->MarkExternallyDriven();
  return id;
}

void DownloadManager::CompleteDownload(uint32_t id) {
  // The cast is unchecked: the id must belong to a DownloadItemImpl, as those from StartDownload
  // do. An unknown id does nothing.
  if (auto* item = static_cast<download::DownloadItemImpl*>(GetDownload(id))) {
    item->CompleteExternally();
  }
}

void DownloadManager::CancelDownload(uint32_t id) {
  if (download::DownloadItem* item = GetDownload(id)) {
    if (item->GetState() == download::DownloadItem::IN_PROGRESS) {
      item->Cancel(/*user_cancel=*/true);
    }
  }
}

int DownloadManager::InProgressCount() const {
  int count = 0;
  for (const auto& [id, item] : downloads_) {
    if (item->GetState() == download::DownloadItem::IN_PROGRESS) {
      ++count;
    }
  }
  return count;
}

int DownloadManager::BlockingShutdownCount() const {
  int count = 0;
  for (const auto& [id, item] : downloads_) {
    // Transient downloads are left out: with two running, one of them transient, this gives 1 and
    // InProgressCount gives 2.
    if (item->GetState() == download::DownloadItem::IN_PROGRESS &&
        !item->IsTransient()) {
      ++count;
    }
  }
  return count;
}

void DownloadManager::RemoveDownload(download::DownloadItem* download) {
  auto it = downloads_.find(download->GetId());
  // The pointer is compared too, so an item that merely shares its id with the stored one removes
  // nothing.
  if (it != downloads_.end() && it->second.get() == download) {
    // Destroyed after it left the map, so that observers it calls see the
    // manager without it.
    std::unique_ptr<download::DownloadItem> removed = std::move(it->second);
    downloads_.erase(it);
  }
}

download::DownloadDangerType DownloadManager::DangerTypeForTarget(
    const base::FilePath& target) {
  // Only the last extension counts, in lower case: Setup.EXE is dangerous, tool.exe.txt is not.
  const std::string extension = base::ToLowerASCII(target.FinalExtension());
  for (std::string_view dangerous : kDangerousExtensions) {
    if (extension == dangerous) {
      return download::DOWNLOAD_DANGER_TYPE_DANGEROUS_FILE;
    }
  }
  return download::DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS;
}

// Callers must check shut_down_ first: after shutdown AddDownloadItem destroys the item, and the
// raw pointer returned here would dangle.
download::DownloadItemImpl* DownloadManager::CreateItem(
    const GURL& url,
    download::DownloadSource source,
    bool transient) {
  auto item = std::make_unique<download::DownloadItemImpl>(
      this, next_id_, url, GetDownloadDirectory(), source, transient);
  download::DownloadItemImpl* raw = item.get();
  AddDownloadItem(std::move(item));
  return raw;
}

}  // namespace content
