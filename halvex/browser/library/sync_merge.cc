/*
 * Does the slow part of a merge away from the model: it compacts this device's log, replays
 * operations into a library and makes the JSON texts that the save after the adoption can use.
 * There are three paths, for a later read, for the first read of a folder and for a switch of
 * folder; each reads or checks the folder and returns that outcome in one struct with what was
 * made from it. In PrepareSyncMerge the order matters, since the replay depends on whether the
 * compaction is worth writing, and the texts depend on the replay.
 */
#include "halvex/browser/library/sync_merge.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/json/json_writer.h"
#include "halvex/browser/library/library_diff.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/op_compaction.h"

namespace halvex {

namespace {

// Notes the position map's JSON when the save after the adoption of the
// replay has no key to mend. The keys it would mend are found with a clock
// of no consequence and put back as they were.
void NoteSettledPositions(PreparedSyncMerge& prepared) {
  SyncClock clock(prepared.inputs.device_id);
  FormerPositions former;
  // No operations means that no key was mended, so the map's JSON is already what that save would
  // write. Otherwise the JSON stays unset and the keys the diff changed in prepared.positions are
  // undone from `former`.
  if (DiffSettledLibraryToOps(prepared.result.spaces, prepared.positions, clock,
                              &former)
          .empty()) {
    prepared.settled_positions_json = PositionsJson(prepared.positions);
  } else {
    RestorePositions(former, prepared.positions);
  }
}

// Notes library.json's text of the replayed library as the model has it
// after adopting it: its spaces bound as the model's spaces of the same ids
// were when the merge was posted, its active space kept when the replay
// holds it, else the first space. The replay's own bindings stay as they
// are: the model binds them again on adoption.
void NoteAdoptedLibraryText(PreparedSyncMerge& prepared) {
  std::vector<LibrarySpace>& spaces = prepared.result.spaces;
  if (spaces.empty()) {
    // The model adds a default space first.
    return;
  }
  const SyncMergeInputs& in = prepared.inputs;
  prepared.library_text = std::make_unique<AdoptedLibraryText>();
  AdoptedLibraryText& adopted = *prepared.library_text;
  adopted.space_profiles.reserve(spaces.size());
  bool has_active = false;
  for (const LibrarySpace& space : spaces) {
    // A space the model did not have when the merge was posted keeps the replay's binding.
    // space_profiles gets one entry per space in the same order, which the swaps below rely on.
    auto it = in.space_profiles.find(space.id);
    adopted.space_profiles.push_back(
        it != in.space_profiles.end() ? it->second : space.profile);
    has_active = has_active || space.id == in.active_space;
  }
  adopted.active_space = has_active ? in.active_space : spaces.front().id;
  // While the text is made, the spaces carry the model's bindings and adopted.space_profiles holds
  // the replay's; the second loop swaps them back. If the replay binds a space to "p1" and the
  // model to "p2", the text says "p2" and the space ends with "p1" again. A return between the
  // loops would leave the two mixed up.
  for (size_t i = 0; i < spaces.size(); ++i) {
    std::swap(spaces[i].profile, adopted.space_profiles[i]);
  }
  adopted.text =
      LibraryToText(spaces, adopted.active_space, prepared.result.profiles);
  for (size_t i = 0; i < spaces.size(); ++i) {
    std::swap(spaces[i].profile, adopted.space_profiles[i]);
  }
}

}  // namespace

AdoptedLibraryText::AdoptedLibraryText() = default;
AdoptedLibraryText::AdoptedLibraryText(AdoptedLibraryText&&) noexcept = default;
AdoptedLibraryText& AdoptedLibraryText::operator=(
    AdoptedLibraryText&&) noexcept = default;
AdoptedLibraryText::~AdoptedLibraryText() = default;

std::optional<std::string> PositionsJson(const PositionMap& positions) {
  std::string out;
  base::JSONStreamWriter writer(0, &out, kLibraryJsonMaxDepth);
  writer.BeginDict();
  for (const auto& [id, key] : positions) {
    writer.Key(id);
    writer.String(key);
  }
  writer.EndContainer();
  // A failed write gives no value, so a caller cannot take a partial text for the whole map.
  if (!writer.Finish()) {
    return std::nullopt;
  }
  return out;
}

// An operation with a missing or misshapen stamp counts as not this device's: for "dv_a", [7,
// "dv_a", 3] is its own, but [7, "dv_a"] and [7, 5, 3] are not. PrepareSyncMerge therefore keeps
// such operations in the replay when compacted ones replace this device's.
bool IsOwnOp(const SyncOp& op, std::string_view device_id) {
  const base::ListValue* stamp = op.FindList(kOpStampKey);
  if (!stamp || stamp->size() != 3) {
    return false;
  }
  const std::string* device = (*stamp)[1].GetIfString();
  return device && *device == device_id;
}

OwnLogCompaction::OwnLogCompaction() = default;
OwnLogCompaction::OwnLogCompaction(OwnLogCompaction&&) noexcept = default;
OwnLogCompaction& OwnLogCompaction::operator=(OwnLogCompaction&&) noexcept =
    default;
OwnLogCompaction::~OwnLogCompaction() = default;

OwnLogCompaction CompactOwnLogOps(const SyncOpList& ops,
                                  std::string_view device_id,
                                  int64_t cutoff_ms) {
  OwnLogCompaction compaction;
  // The compaction gets the operations of all devices, while the loop below counts only this
  // device's as the old log.
  compaction.kept = CompactOps(ops, device_id, cutoff_ms);
  for (const SyncOp& op : ops) {
    if (!IsOwnOp(op, device_id)) {
      continue;
    }
    ++compaction.old_lines;
    // The old size comes from writing each operation again, plus one byte for the end of its line:
    // two operations of 40 and 50 bytes give 2 lines and 92 bytes. One that cannot be written
    // counts as 1 byte.
    compaction.old_size += base::WriteJsonWithOptions(op, 0, kOpLineMaxDepth)
                               .value_or(std::string())
                               .size() +
                           1;
  }
  compaction.text = JoinOpLines(compaction.kept);
  compaction.worth_writing =
      IsCompactionWorthWriting(compaction.old_size, compaction.text.size());
  return compaction;
}

SyncMergeInputs::SyncMergeInputs() = default;
SyncMergeInputs::SyncMergeInputs(SyncMergeInputs&&) noexcept = default;
SyncMergeInputs& SyncMergeInputs::operator=(SyncMergeInputs&&) noexcept =
    default;
SyncMergeInputs::~SyncMergeInputs() = default;

PreparedSyncMerge::PreparedSyncMerge() = default;
PreparedSyncMerge::~PreparedSyncMerge() = default;

std::unique_ptr<PreparedSyncMerge> PrepareSyncMerge(
    const SyncFolderRead& read,
    SyncMergeInputs inputs,
    std::unique_ptr<OwnLogCompaction> compaction) {
  auto prepared = std::make_unique<PreparedSyncMerge>();
  // `inputs` is moved from here on; the code below reads the struct's own copy through `in`.
  prepared->inputs = std::move(inputs);
  prepared->compaction = std::move(compaction);
  const SyncMergeInputs& in = prepared->inputs;
  // An empty fingerprint is no proof that the folder is unchanged, so presence is noted even when
  // the last merged one is empty too. In that case the return further down still skips the replay.
  if (!in.checked_by_model &&
      (read.fingerprint != in.folder_fingerprint || read.fingerprint.empty())) {
    std::vector<const SyncOpList*> pending;
    for (const auto& unconfirmed : in.unconfirmed_ops) {
      pending.push_back(unconfirmed.get());
    }
    prepared->presence = NoteEntityPresence(read.ops, pending);
    prepared->has_presence = true;
  }
  // A compaction passed in is kept even when none is due, and is not made a second time.
  if (in.compaction_due && !prepared->compaction) {
    prepared->compaction = std::make_unique<OwnLogCompaction>(
        CompactOwnLogOps(read.ops, in.device_id, in.compaction_cutoff_ms));
  }
  if (read.fingerprint == in.folder_fingerprint && !in.checked_by_model) {
    return prepared;
  }
  // The operations in the order the model merges them: the read's (this
  // device's replaced by the compacted ones when those are written), then
  // the unconfirmed ones.
  const bool compacted =
      prepared->compaction && prepared->compaction->worth_writing;
  // Pointers spare copying the operations. They point into `read`, the compaction and the
  // unconfirmed lists, which must stay unchanged until the replay is done.
  std::vector<const SyncOp*> ops;
  size_t unconfirmed_count = 0;
  for (const auto& unconfirmed : in.unconfirmed_ops) {
    unconfirmed_count += unconfirmed->size();
  }
  // An upper bound: with a compaction in use, this device's operations in the read are counted
  // here but left out below.
  ops.reserve(read.ops.size() + unconfirmed_count +
              (compacted ? prepared->compaction->kept.size() : 0));
  int64_t max_time = 0;
  auto add = [&ops, &max_time](const SyncOp& op) {
    ops.push_back(&op);
    max_time = std::max(max_time, ParseOpStamp(op).time);
  };
  for (const SyncOp& op : read.ops) {
    if (!compacted || !IsOwnOp(op, in.device_id)) {
      add(op);
    }
  }
  if (compacted) {
    for (const SyncOp& op : prepared->compaction->kept) {
      add(op);
    }
  }
  // Taken before the unconfirmed operations are added, so it covers only the folder's: with 5 and
  // 9 in the read and 12 unconfirmed, it is 9. Without any operations it is 0.
  prepared->max_op_time = max_time;
  for (const auto& unconfirmed : in.unconfirmed_ops) {
    for (const SyncOp& op : *unconfirmed) {
      ops.push_back(&op);
    }
  }
  prepared->result = ReplayOpPointers(ops, prepared->positions);
  prepared->merged = true;
  NoteSettledPositions(*prepared);
  NoteAdoptedLibraryText(*prepared);
  return prepared;
}

PreparedSyncRead::PreparedSyncRead() = default;
PreparedSyncRead::PreparedSyncRead(PreparedSyncRead&&) noexcept = default;
PreparedSyncRead& PreparedSyncRead::operator=(PreparedSyncRead&&) noexcept =
    default;
PreparedSyncRead::~PreparedSyncRead() = default;

PreparedSyncRead ReadSyncFolderAndPrepareMerge(
    const base::FilePath& folder,
    const DeviceFileStamps& cached_stamps,
    const std::string& fingerprint,
    SyncMergeInputs inputs) {
  PreparedSyncRead prepared;
  // The read is stored in the result before the merge is prepared from it, because the presence
  // map holds views into its operations. For a missing or unchanged folder `merge` stays null and
  // the inputs go unused.
  prepared.read = ReadSyncFolder(folder, cached_stamps, fingerprint);
  if (prepared.read.exists && !prepared.read.unchanged) {
    prepared.merge = PrepareSyncMerge(prepared.read, std::move(inputs));
  }
  return prepared;
}

OpMaxima FindOpMaxima(const SyncOpList& ops, std::string_view device_id) {
  return OpMaxima{MaxOpTime(ops), MaxOwnOpSequence(ops, device_id)};
}

ReplayedFolderLibrary::ReplayedFolderLibrary() = default;
ReplayedFolderLibrary::ReplayedFolderLibrary(ReplayedFolderLibrary&&) noexcept =
    default;
ReplayedFolderLibrary& ReplayedFolderLibrary::operator=(
    ReplayedFolderLibrary&&) noexcept = default;
ReplayedFolderLibrary::~ReplayedFolderLibrary() = default;

std::unique_ptr<ReplayedFolderLibrary> ReplayFolderLibrary(
    const SyncOpList& ops) {
  auto replayed = std::make_unique<ReplayedFolderLibrary>();
  replayed->library = ReplayOps(ops, replayed->positions);
  // Copied right after the replay, so the merge base starts out equal to the library.
  replayed->base_spaces = replayed->library.spaces;
  replayed->base_profiles = replayed->library.profiles;
  return replayed;
}

PreparedFirstSyncRead::PreparedFirstSyncRead() = default;
PreparedFirstSyncRead::PreparedFirstSyncRead(PreparedFirstSyncRead&&) noexcept =
    default;
PreparedFirstSyncRead& PreparedFirstSyncRead::operator=(
    PreparedFirstSyncRead&&) noexcept = default;
PreparedFirstSyncRead::~PreparedFirstSyncRead() = default;

PreparedFirstSyncRead PrepareFirstSyncRead(SyncFolderRead read,
                                           FirstSyncInputs inputs) {
  PreparedFirstSyncRead prepared;
  prepared.inputs = std::move(inputs);
  // Moved into the result before anything is derived from it, so that the views in `presence`
  // refer to operations the result itself holds.
  prepared.read = std::move(read);
  const SyncFolderRead& r = prepared.read;
  if (!r.exists) {
    return prepared;
  }
  // At most one of the two is made: a library without a merge base, presence with one. Without a
  // merge base or any operations, neither is set.
  if (!prepared.inputs.has_merge_base) {
    if (!r.ops.empty()) {
      prepared.folder_library = ReplayFolderLibrary(r.ops);
    }
  } else {
    prepared.presence = NoteEntityPresence(r.ops, {});
    prepared.has_presence = true;
  }
  // Made for every folder that exists, without the wait for compaction_due that PrepareSyncMerge
  // has; worth_writing tells whether to use it.
  prepared.compaction = std::make_unique<OwnLogCompaction>(CompactOwnLogOps(
      r.ops, prepared.inputs.device_id, prepared.inputs.compaction_cutoff_ms));
  prepared.maxima = FindOpMaxima(r.ops, prepared.inputs.device_id);
  return prepared;
}

PreparedFirstSyncRead ReadSyncFolderAndPrepareFirstMerge(
    const base::FilePath& folder,
    const DeviceFileStamps& cached_stamps,
    const std::string& fingerprint,
    FirstSyncInputs inputs) {
  return PrepareFirstSyncRead(
      ReadSyncFolder(folder, cached_stamps, fingerprint), std::move(inputs));
}

PreparedFolderSwitch::PreparedFolderSwitch() = default;
PreparedFolderSwitch::PreparedFolderSwitch(PreparedFolderSwitch&&) noexcept =
    default;
PreparedFolderSwitch& PreparedFolderSwitch::operator=(
    PreparedFolderSwitch&&) noexcept = default;
PreparedFolderSwitch::~PreparedFolderSwitch() = default;

PreparedFolderSwitch CheckSyncFolderChoiceAndPrepare(
    const base::FilePath& library_path,
    const base::FilePath& folder,
    SyncFolderMode mode,
    const std::string& library_text) {
  PreparedFolderSwitch prepared;
  prepared.check =
      CheckSyncFolderChoice(library_path, folder, mode, library_text);
  const SyncFolderCheck& check = prepared.check;
  // With any other result the caller gets the check alone: no library is made and the maxima stay
  // 0.
  if (check.code != SyncFolderResult::kDone) {
    return prepared;
  }
  // Operations take precedence over the folder's library.json, which is parsed only when there are
  // none. has_parsed_library tells an empty library taken from the folder from none taken.
  if (!check.ops.empty()) {
    prepared.folder_library = ReplayFolderLibrary(check.ops);
  } else if (check.take_folder_library && check.library) {
    // The parser reports an active space, but the result does not pass it on.
    std::string ignored_active_space;
    prepared.parsed_spaces =
        ParseLibrarySpaces(*check.library, &ignored_active_space);
    prepared.parsed_profiles = ParseLibraryProfiles(*check.library);
    prepared.has_parsed_library = true;
  }
  prepared.maxima = FindOpMaxima(check.ops, check.device_id);
  return prepared;
}

}  // namespace halvex
