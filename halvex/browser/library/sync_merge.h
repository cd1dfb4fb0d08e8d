// The heavy half of a merge of the sync folder's logs, prepared on the
// library's background runner right after the read: what the logs hold of
// each entity (for the folder-loss check), the compaction of this device's
// log and the replay of every operation. The model adopts the result on the
// UI sequence when what it was prepared from still holds there.
#ifndef HALVEX_BROWSER_LIBRARY_SYNC_MERGE_H_
#define HALVEX_BROWSER_LIBRARY_SYNC_MERGE_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "halvex/browser/library/device_snapshot_read.h"
#include "halvex/browser/library/folder_loss.h"
#include "halvex/browser/library/op_replay.h"
#include "halvex/browser/library/position_keys.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/library/sync_folder_switch.h"
#include "halvex/browser/library/sync_op.h"

namespace halvex {

// True when the operation's stamp names `device_id` (a "c" of exactly three
// elements whose second is that string).
bool IsOwnOp(const SyncOp& op, std::string_view device_id);

// This device's operations among a read's, compacted.
struct OwnLogCompaction {
  OwnLogCompaction();
  OwnLogCompaction(OwnLogCompaction&&) noexcept;
  OwnLogCompaction& operator=(OwnLogCompaction&&) noexcept;
  ~OwnLogCompaction();

  // The operations kept, and the log text they make.
  SyncOpList kept;
  std::string text;
  // The log as read: its lines and bytes.
  uint64_t old_lines = 0;
  uint64_t old_size = 0;
  // The compacted log is enough shorter to replace the one in the folder.
  bool worth_writing = false;
};

// Compacts the operations of `device_id` among `ops` (settled at `cutoff_ms`)
// and measures the log before and after.
OwnLogCompaction CompactOwnLogOps(const SyncOpList& ops,
                                  std::string_view device_id,
                                  int64_t cutoff_ms);

// What the preparation takes of the model when the read is posted.
struct SyncMergeInputs {
  SyncMergeInputs();
  SyncMergeInputs(SyncMergeInputs&&) noexcept;
  SyncMergeInputs& operator=(SyncMergeInputs&&) noexcept;
  ~SyncMergeInputs();

  base::FilePath folder;
  std::string device_id;
  // The fingerprint of the folder as last merged.
  std::string folder_fingerprint;
  // This device's log is compacted, with operations of other devices
  // stamped at or before `compaction_cutoff_ms` as evidence.
  bool compaction_due = false;
  int64_t compaction_cutoff_ms = 0;
  // The number of the last append posted, and the operations of the
  // appends not yet confirmed (those in flight first, then those that
  // failed), shared with the model, which does not change them.
  int64_t last_append_id = 0;
  std::vector<std::shared_ptr<const SyncOpList>> unconfirmed_ops;
  // The model checked the read for loss and appended what it had to: the
  // read is replayed whatever its fingerprint, without noting what it
  // holds.
  bool checked_by_model = false;
  // The active space and each space's device-local profile binding, by
  // space id: what the library the replay makes is given on adoption.
  std::string active_space;
  std::map<std::string, std::string, std::less<>> space_profiles;
};

// library.json's text of a replayed library as the model has it right after
// adopting it: each space bound to `space_profiles` (in the order of the
// spaces), `active_space` active. Empty when the library is nested too
// deeply to be written.
struct AdoptedLibraryText {
  AdoptedLibraryText();
  AdoptedLibraryText(AdoptedLibraryText&&) noexcept;
  AdoptedLibraryText& operator=(AdoptedLibraryText&&) noexcept;
  ~AdoptedLibraryText();

  std::string text;
  std::string active_space;
  std::vector<std::string> space_profiles;
};

// The prepared merge of one read.
struct PreparedSyncMerge {
  PreparedSyncMerge();
  PreparedSyncMerge(const PreparedSyncMerge&) = delete;
  PreparedSyncMerge& operator=(const PreparedSyncMerge&) = delete;
  ~PreparedSyncMerge();

  SyncMergeInputs inputs;
  // What the read's operations and the unconfirmed ones hold of each entity;
  // set when the read's fingerprint differs from the one last merged or is
  // empty. Its ids are views into those operations: the read must outlive
  // it.
  bool has_presence = false;
  EntityPresenceMap presence;
  // Set when compaction was due.
  std::unique_ptr<OwnLogCompaction> compaction;
  // The replay of the read's operations (compacted when that is worth
  // writing) and the unconfirmed ones; set when the read's fingerprint
  // differs from the one last merged.
  bool merged = false;
  int64_t max_op_time = 0;
  ReplayResult result;
  PositionMap positions;
  // With `result`: the JSON of `positions` when the save after the adoption
  // has no key to mend, and then writes it as it is.
  std::optional<std::string> settled_positions_json;
  // With `result`, when it holds a space: library.json's text after the
  // adoption, for the save right after it.
  std::unique_ptr<AdoptedLibraryText> library_text;
};

// The position map as compact JSON: an object of its members in key order.
std::optional<std::string> PositionsJson(const PositionMap& positions);

// Prepares the merge of `read` (which is left as it is) from `inputs`. A
// `compaction` made already replaces the one made when due.
std::unique_ptr<PreparedSyncMerge> PrepareSyncMerge(
    const SyncFolderRead& read,
    SyncMergeInputs inputs,
    std::unique_ptr<OwnLogCompaction> compaction = nullptr);

// A read of the sync folder with its merge prepared; none when the folder
// is missing or unchanged.
struct PreparedSyncRead {
  PreparedSyncRead();
  PreparedSyncRead(PreparedSyncRead&&) noexcept;
  PreparedSyncRead& operator=(PreparedSyncRead&&) noexcept;
  ~PreparedSyncRead();

  SyncFolderRead read;
  std::unique_ptr<PreparedSyncMerge> merge;
};

// ReadSyncFolder, then PrepareSyncMerge. On the library's background runner.
PreparedSyncRead ReadSyncFolderAndPrepareMerge(
    const base::FilePath& folder,
    const DeviceFileStamps& cached_stamps,
    const std::string& fingerprint,
    SyncMergeInputs inputs);

// The largest stamp time of `ops` and the largest sequence of `device_id`
// among them, as a sync clock starts from.
struct OpMaxima {
  int64_t time = 0;
  int64_t own_sequence = 0;
};
OpMaxima FindOpMaxima(const SyncOpList& ops, std::string_view device_id);

// The library a folder's operations make alone, with copies of its lists to
// serve as the merge base.
struct ReplayedFolderLibrary {
  ReplayedFolderLibrary();
  ReplayedFolderLibrary(ReplayedFolderLibrary&&) noexcept;
  ReplayedFolderLibrary& operator=(ReplayedFolderLibrary&&) noexcept;
  ~ReplayedFolderLibrary();

  ReplayResult library;
  PositionMap positions;
  std::vector<LibrarySpace> base_spaces;
  std::vector<LibraryProfile> base_profiles;
};
std::unique_ptr<ReplayedFolderLibrary> ReplayFolderLibrary(
    const SyncOpList& ops);

// What the first read of a folder (sync still off) takes of the model when
// it is posted.
struct FirstSyncInputs {
  base::FilePath folder;
  std::string device_id;
  bool has_merge_base = false;
  int64_t compaction_cutoff_ms = 0;
};

// The first read of the folder with the heavy half of its merge done.
struct PreparedFirstSyncRead {
  PreparedFirstSyncRead();
  PreparedFirstSyncRead(PreparedFirstSyncRead&&) noexcept;
  PreparedFirstSyncRead& operator=(PreparedFirstSyncRead&&) noexcept;
  ~PreparedFirstSyncRead();

  FirstSyncInputs inputs;
  SyncFolderRead read;
  // Without a merge base: the library the read's operations make; set when
  // there are any.
  std::unique_ptr<ReplayedFolderLibrary> folder_library;
  // With a merge base: what the read's operations hold of each entity
  // (views into them).
  bool has_presence = false;
  EntityPresenceMap presence;
  // This device's log compacted, and the maxima of the read's operations.
  std::unique_ptr<OwnLogCompaction> compaction;
  OpMaxima maxima;
};

// Prepares the first read `read` from `inputs`; nothing when the folder is
// missing.
PreparedFirstSyncRead PrepareFirstSyncRead(SyncFolderRead read,
                                           FirstSyncInputs inputs);

// ReadSyncFolder, then PrepareFirstSyncRead. On the library's background
// runner.
PreparedFirstSyncRead ReadSyncFolderAndPrepareFirstMerge(
    const base::FilePath& folder,
    const DeviceFileStamps& cached_stamps,
    const std::string& fingerprint,
    FirstSyncInputs inputs);

// A folder examined for a switch, with the library it brings made.
struct PreparedFolderSwitch {
  PreparedFolderSwitch();
  PreparedFolderSwitch(PreparedFolderSwitch&&) noexcept;
  PreparedFolderSwitch& operator=(PreparedFolderSwitch&&) noexcept;
  ~PreparedFolderSwitch();

  SyncFolderCheck check;
  // When the switch happens: the replay of the folder's operations, if any;
  // otherwise the lists of its library.json, when that one is taken.
  std::unique_ptr<ReplayedFolderLibrary> folder_library;
  bool has_parsed_library = false;
  std::vector<LibrarySpace> parsed_spaces;
  std::vector<LibraryProfile> parsed_profiles;
  OpMaxima maxima;
};

// CheckSyncFolderChoice, then the library the folder brings. On the
// library's background runner.
PreparedFolderSwitch CheckSyncFolderChoiceAndPrepare(
    const base::FilePath& library_path,
    const base::FilePath& folder,
    SyncFolderMode mode,
    const std::string& library_text);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_SYNC_MERGE_H_
