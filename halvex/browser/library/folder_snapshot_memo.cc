#include "halvex/browser/library/folder_snapshot_memo.h"

#include <utility>

#include "base/files/file_util.h"
#include "halvex/browser/library/library_files.h"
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

bool FolderSnapshotMemo::WriteUnlessUnchanged(const base::FilePath& path,
                                              std::string_view text,
                                              int attempts) {
  std::string text_hash = LibraryTextHash(text);
  if (text_hash == hash() && SnapshotIsThere(path)) {
    return true;
  }
  if (!WriteSnapshotWithRetries(path, text, attempts)) {
    return false;
  }
  set_hash(std::move(text_hash));
  return true;
}

}  // namespace halvex
