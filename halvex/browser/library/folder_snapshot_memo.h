// What this Mac last wrote to, or read from, the sync folder's
// library.json, kept as the hash of the text. A save whose text hashes the
// same leaves the file alone: every machine writes its own text there (its
// active space, its profile names), and a rewrite with nothing changed, at
// a restart say, only makes the file-syncing service keep conflict copies
// when two machines save close together.
#ifndef HALVEX_BROWSER_LIBRARY_FOLDER_SNAPSHOT_MEMO_H_
#define HALVEX_BROWSER_LIBRARY_FOLDER_SNAPSHOT_MEMO_H_

#include <mutex>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/memory/ref_counted.h"

namespace halvex {

// Shared by the library model's sequence, which reads it for sync_base.json
// and resets it when the folder changes, and its background runner, which
// writes the snapshot.
class FolderSnapshotMemo
    : public base::RefCountedThreadSafe<FolderSnapshotMemo> {
 public:
  FolderSnapshotMemo();
  FolderSnapshotMemo(const FolderSnapshotMemo&) = delete;
  FolderSnapshotMemo& operator=(const FolderSnapshotMemo&) = delete;

  // The hash (as LibraryTextHash gives it) of the text last written or
  // read, or "" when none is known.
  std::string hash() const;
  void set_hash(std::string hash);

  // Writes `text`, whose hash is `text_hash`, to `path`, the folder's
  // library.json, unless the file is there and `text` is the text last
  // written or read; `attempts` as WriteSnapshotWithRetries takes them.
  void WriteUnlessUnchanged(const base::FilePath& path,
                            std::string_view text,
                            const std::string& text_hash,
                            int attempts);

 private:
  friend class base::RefCountedThreadSafe<FolderSnapshotMemo>;
  ~FolderSnapshotMemo();

  mutable std::mutex lock_;
  std::string hash_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_FOLDER_SNAPSHOT_MEMO_H_
