// The local changes that the first read of the sync folder appends to this
// device's log, diffed on the library's background runner: the UI sequence
// takes a copy of the library and lends the merge base, the runner turns
// what changed into operations, and the model adopts them only while the
// library, the folder and the device are still those the copy was taken
// from.
#ifndef HALVEX_BROWSER_LIBRARY_FIRST_UPLOAD_H_
#define HALVEX_BROWSER_LIBRARY_FIRST_UPLOAD_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "halvex/browser/library/folder_loss.h"
#include "halvex/browser/library/library_records.h"
#include "halvex/browser/library/library_snapshot.h"
#include "halvex/browser/library/position_keys.h"
#include "halvex/browser/library/sync_merge.h"
#include "halvex/browser/library/sync_op.h"

namespace halvex {

// A merge base: the library as last merged, and its position keys.
struct MergeBase {
  MergeBase();
  MergeBase(const MergeBase&) = delete;
  MergeBase& operator=(const MergeBase&) = delete;
  MergeBase(MergeBase&&) noexcept;
  MergeBase& operator=(MergeBase&&) noexcept;
  ~MergeBase();

  std::vector<LibrarySpace> spaces;
  std::vector<LibraryProfile> profiles;
  PositionMap positions;
};

// A sync clock for `device_id` that starts after the stamps of a read.
std::unique_ptr<SyncClock> MakeSyncClock(const std::string& device_id,
                                         const OpMaxima& maxima);

// One diff of a first read's local changes: what it is made from, and what
// it makes.
struct FirstUpload {
  FirstUpload();
  FirstUpload(const FirstUpload&) = delete;
  FirstUpload& operator=(const FirstUpload&) = delete;
  ~FirstUpload();

  // The model when the library was taken: the diff holds while these do.
  base::FilePath folder;
  std::string device_id;
  bool has_merge_base = false;
  uint64_t change_stamp = 0;
  int64_t last_append_id = 0;

  // The first read, its loss checked: when `repair` is set, what the folder
  // lacks of the merge base (`missing`) is written back first.
  PreparedFirstSyncRead read;
  bool repair = false;
  MissingEntities missing;

  // The library as taken on the UI sequence, as a snapshot that DiffFirstUpload
  // turns into `spaces`, and the merge base it is diffed from, which the
  // model lends and does not change meanwhile.
  LibrarySnapshot snapshot;
  std::vector<LibrarySpace> spaces;
  std::vector<LibraryProfile> profiles;
  std::string active_space;
  std::shared_ptr<MergeBase> base;
  // library.json's text is made too when there are operations.
  bool make_library_text = false;

  // Made by DiffFirstUpload: the clock after the stamps it gave, the
  // operations (the repair first), the position keys after them and the
  // text of the library taken.
  std::unique_ptr<SyncClock> clock;
  SyncOpList ops;
  PositionMap positions;
  std::string library_text;
};

// Diffs `upload`'s library from its merge base, as a first read does; on
// the library's background runner. Reads the lent base without changing it.
std::unique_ptr<FirstUpload> DiffFirstUpload(
    std::unique_ptr<FirstUpload> upload);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_FIRST_UPLOAD_H_
