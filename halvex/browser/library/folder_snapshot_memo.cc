#include "halvex/browser/library/folder_snapshot_memo.h"

#include <utility>

#include "base/files/file_util.h"
#include "halvex/browser/library/sync_folder.h"

namespace halvex {

namespace {

// Whether the folder holds a library.json at `path`: a regular file, or the
// placeholder of one the service has not downloaded. A link there is
// replaced by the next write, and a missing file is written again.
bool SnapshotIsThere(const base::FilePath& path) {
  if (base::PathExists(PlaceholderPath(path))) {
    return true;
  }
  return !base::IsLink(path) && base::PathExists(path) &&
         !base::DirectoryExists(path);
}

}  // namespace

FolderSnapshotMemo::FolderSnapshotMemo() = default;
FolderSnapshotMemo::~FolderSnapshotMemo() = default;

std::string FolderSnapshotMemo::hash() const {
  std::lock_guard<std::mutex> guard(lock_);
  return hash_;
}

void FolderSnapshotMemo::set_hash(std::string hash) {
  std::lock_guard<std::mutex> guard(lock_);
  hash_ = std::move(hash);
}

void FolderSnapshotMemo::WriteUnlessUnchanged(const base::FilePath& path,
                                              std::string_view text,
                                              const std::string& text_hash,
                                              int attempts) {
  if (text_hash == hash() && SnapshotIsThere(path)) {
    return;
  }
  if (WriteSnapshotWithRetries(path, text, attempts)) {
    set_hash(text_hash);
  }
}

}  // namespace halvex
