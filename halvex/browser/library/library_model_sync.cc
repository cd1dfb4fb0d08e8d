// The library model's sync cycle: the sync steps of a save, the 5 s read of
// the sync folder and its merge, the compaction of this device's log and
// the switching of the sync folder.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/time/time.h"
#include "base/types/cxx23_to_underlying.h"
#include "halvex/browser/library/device_snapshot_read.h"
#include "halvex/browser/library/first_upload.h"
#include "halvex/browser/library/folder_loss.h"
#include "halvex/browser/library/library_diff.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/op_replay.h"
#include "halvex/browser/library/position_keys.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/library/sync_folder_switch.h"
#include "halvex/browser/library/sync_merge.h"
#include "halvex/browser/library/sync_switches.h"

namespace halvex {

namespace {

constexpr base::TimeDelta kMaxCompactionInterval = base::Hours(1);

// The source location of a post: the operation that posts it, as the task
// runner's traces show it.
base::Location PostedBy(const char* operation,
                        const char* file = __builtin_FILE(),
                        int line = __builtin_LINE()) {
  return base::Location(operation, file, line);
}

void WriteBackup(const base::FilePath& path, const std::string& text) {
  if (base::ImportantFileWriter::WriteFileAtomically(path, text)) {
    LogLibraryBackup("replacing this Mac's library with the folder's", path);
  }
}

// Writes the backup of a library the folder's replaced.
void WriteLibraryBackup(const base::FilePath& path,
                        const std::vector<LibrarySpace>& spaces,
                        const std::string& active_space,
                        const std::vector<LibraryProfile>& profiles) {
  std::string text =
      LibraryObjectToText(SerializeLibrary(spaces, active_space, profiles));
  if (text.empty()) {
    LogLibraryTooDeepToWrite(path);
    return;
  }
  WriteBackup(path, text);
}

// PrepareSyncMerge of `read`, which it takes, on the background runner.
PreparedSyncRead PrepareMergeOf(SyncFolderRead read,
                                SyncMergeInputs inputs,
                                std::unique_ptr<OwnLogCompaction> compaction) {
  PreparedSyncRead prepared;
  prepared.read = std::move(read);
  prepared.merge =
      PrepareSyncMerge(prepared.read, std::move(inputs), std::move(compaction));
  return prepared;
}

void WriteCompactedLog(const base::FilePath& path, const std::string& text) {
  ReplaceOpLog(path, text);
}

// Destroys what it is given: bound to a task, on the runner of that task.
template <typename... Values>
void Discard(Values...) {}

// Copies the device-local profile binding of each space of `from` into the
// space with the same id in `to`.
void KeepProfileBindings(const std::vector<LibrarySpace>& from,
                         std::vector<LibrarySpace>& to) {
  for (LibrarySpace& space : to) {
    auto it = std::find_if(from.begin(), from.end(),
                           [&](const auto& old) { return old.id == space.id; });
    if (it != from.end()) {
      space.profile = it->profile;
    }
  }
}

}  // namespace

base::TimeDelta GetSyncSettleTime() {
  constexpr base::TimeDelta kDefault = base::Seconds(86400);
#if !defined(HALVEX_SYNC_SETTLE_FOR_TESTING)
  return kDefault;
#else
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    return kDefault;
  }
  const base::CommandLine* command_line =
      base::CommandLine::ForCurrentProcess();
  if (!command_line->HasSwitch(switches::kHalvexSyncSettleSeconds)) {
    return kDefault;
  }
  int seconds = 0;
  if (!base::StringToInt(
          command_line->GetSwitchValueASCII(switches::kHalvexSyncSettleSeconds),
          &seconds) ||
      seconds < 0) {
    return kDefault;
  }
  return base::Seconds(seconds);
#endif
}

void LibraryModel::SetDeviceTabsSyncClient(DeviceTabsSyncClient* client) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  device_tabs_ = client;
}

bool LibraryModel::IsCompactionDue() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return base::Time::Now() - last_compaction_ >=
         std::min(GetSyncSettleTime(), kMaxCompactionInterval);
}

size_t LibraryModel::unconfirmed_op_count_for_testing() const {
  return append_queue_.unconfirmed_op_count();
}

void LibraryModel::OnSyncReadForTesting(SyncFolderRead read) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  OnSyncRead(appends_posted_, std::move(read), nullptr,
             /*diff_first_upload_here=*/true);
}

PreparedSyncRead LibraryModel::PrepareSyncReadForTesting(
    SyncFolderRead read) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  PreparedSyncRead prepared;
  prepared.read = std::move(read);
  if (sync_enabled_ && prepared.read.exists && !prepared.read.unchanged) {
    prepared.merge = PrepareSyncMerge(prepared.read, MakeSyncMergeInputs());
  }
  return prepared;
}

void LibraryModel::OnPreparedSyncReadForTesting(PreparedSyncRead prepared) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  OnPreparedSyncRead(appends_posted_, std::move(prepared));
}

PreparedFirstSyncRead LibraryModel::PrepareFirstSyncReadForTesting(
    SyncFolderRead read) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return PrepareFirstSyncRead(std::move(read), MakeFirstSyncInputs());
}

void LibraryModel::OnPreparedFirstSyncReadForTesting(
    PreparedFirstSyncRead prepared) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  OnPreparedFirstSyncRead(std::move(prepared));
}

std::unique_ptr<FirstUpload>
LibraryModel::OnPreparedFirstSyncReadKeepingUploadForTesting(
    PreparedFirstSyncRead prepared) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::unique_ptr<FirstUpload> upload;
  if (!sync_enabled_ && BeginSyncRead(prepared.read)) {
    upload = OnFirstSyncRead(std::move(prepared));
  }
  first_upload_in_flight_ = upload != nullptr;
  return upload;
}

void LibraryModel::OnFirstUploadDiffedForTesting(
    std::unique_ptr<FirstUpload> upload) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  OnFirstUploadDiffed(std::move(upload));
}

// --- turning sync on and saving with it ------------------------------------

void LibraryModel::EnableSync(std::unique_ptr<SyncClock> clock) {
  sync_clock_ = std::move(clock);
  snapshot_path_ = sync_folder_.Append(kSyncLibraryFileName);
  sync_enabled_ = true;
  sync_folder_missing_ = false;
  StartSyncTimer();
  LOG(INFO) << "halvex: syncing the library with " << sync_folder_.value();
}

namespace {

// The compact form of JSON text that the platform's writer pretty-printed:
// the same tokens without the whitespace it put between them.
std::string CompactPrettyJson(std::string_view pretty) {
  std::string out;
  out.reserve(pretty.size());
  bool in_string = false;
  bool escaped = false;
  for (char c : pretty) {
    if (in_string) {
      out.push_back(c);
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      continue;
    }
    in_string = c == '"';
    out.push_back(c);
  }
  return out;
}

// sync_base.json around the merge base's library object and position map,
// given as compact JSON text: members in key order, written compact.
std::string MergeBaseText(std::string_view library_json,
                          const std::optional<std::string>& positions_json,
                          const std::string& text_hash,
                          const std::string& snapshot_hash) {
  if (library_json.empty() || !positions_json) {
    return std::string();
  }
  std::string out = "{\"library\":";
  out.append(library_json);
  out += ",\"local\":\"" + text_hash + "\",\"positions\":";
  out += *positions_json;
  // The hash of the folder's library.json as this Mac last wrote or read
  // it, so that the first save after a restart does not rewrite it either.
  if (!snapshot_hash.empty()) {
    out += ",\"" + std::string(kSyncBaseSnapshotKey) + "\":\"" + snapshot_hash +
           "\"";
  }
  out += "}";
  return out;
}

// Writes the folder's snapshot of the library (`text`) and returns the text
// of sync_base.json holding that library with `positions_json`: the first
// step of a save's writes on the background runner.
std::string WriteSnapshotAndMakeMergeBaseText(
    const base::FilePath& snapshot_path,
    const std::optional<std::string>& positions_json,
    int attempts,
    const scoped_refptr<FolderSnapshotMemo>& memo,
    const std::string& text) {
  // One hash of the text serves the snapshot's check and the merge base.
  const std::string text_hash = LibraryTextHash(text);
  memo->WriteUnlessUnchanged(snapshot_path, text, text_hash, attempts);
  return MergeBaseText(CompactPrettyJson(text), positions_json, text_hash,
                       memo->hash());
}

// sync_base.json holding the library of `spaces`, `active_space` and
// `profiles` with `positions`, naming library.json's `text`.
std::string MakeMergeBaseTextOf(const std::vector<LibrarySpace>& spaces,
                                const std::string& active_space,
                                const std::vector<LibraryProfile>& profiles,
                                const PositionMap& positions,
                                const std::string& text,
                                const std::string& snapshot_hash) {
  return MergeBaseText(base::WriteJsonWithOptions(
                           SerializeLibrary(spaces, active_space, profiles), 0,
                           kLibraryJsonMaxDepth - 1)
                           .value_or(std::string()),
                       PositionsJson(positions), LibraryTextHash(text),
                       snapshot_hash);
}

}  // namespace

std::string LibraryModel::MakeMergeBaseText(
    const std::vector<LibrarySpace>& spaces,
    const std::vector<LibraryProfile>& profiles,
    const std::map<std::string, std::string>& positions,
    const std::string& text) const {
  return MakeMergeBaseTextOf(spaces, active_space_, profiles, positions, text,
                             folder_snapshot_memo_->hash());
}

void LibraryModel::SaveWithSync(std::string text, int write_attempts) {
  if (!sync_enabled_) {
    // The first read of the folder is still to come. The merge base stays
    // the one last merged, and sync_base.json goes on naming this
    // library.json, so that the first read, after a restart too, appends
    // these changes instead of taking the folder's library for a stale one.
    std::string base_text = MakeMergeBaseTextBeforeSync(text);
    PostLibraryAndMergeBaseWrite(std::move(text), std::move(base_text),
                                 std::string(), write_attempts);
    merge_base_on_disk_ = true;
    return;
  }
  // The merge base is kept as it was before this diff when an append follows
  // and none is outstanding: the diff notes the keys it replaces, so that
  // the position map is copied only then.
  const bool confirmed = !append_queue_.has_unconfirmed();
  // Right after a merge the merge base is the replayed library, in which no
  // id repeats; while the library still equals it, the diff has only keys
  // to mend.
  const bool settled =
      saving_merged_library_ &&
      (change_stamp_ == adopted_stamp_ ||
       (spaces_ == base_spaces_ && profiles_ == base_profiles_));
  // The merge found no key to mend: there is nothing to diff, and the
  // position map's JSON was made with it.
  std::optional<std::string> positions_json;
  if (settled && settled_positions_json_) {
    positions_json = std::move(settled_positions_json_);
  }
  FormerPositions former_positions;
  bool base_lists_moved = false;
  SyncOpList ops =
      positions_json ? SyncOpList()
      : settled
          ? DiffSettledLibraryToOps(spaces_, positions_, *sync_clock_,
                                    &former_positions)
          : DiffLibraryToOps(base_spaces_, base_profiles_, spaces_, profiles_,
                             positions_, *sync_clock_, &former_positions);
  if (!positions_json) {
    positions_json = PositionsJson(positions_);
  }
  if (!ops.empty() || append_queue_.has_failed()) {
    std::unique_ptr<MergeBase> prior;
    if (confirmed) {
      prior = std::make_unique<MergeBase>();
      prior->positions = positions_;
      RestorePositions(former_positions, prior->positions);
    }
    base_lists_moved = prior != nullptr;
    KeepUnconfirmedBase(std::move(prior));
    WriteMergeBaseBeforeFirstAppend(text);
    PostOpAppend(std::move(ops), /*count_in_appends_posted=*/true, "Save");
  }
  // Lists equal to the library need no copy, unless they moved over to the
  // unconfirmed merge base.
  if (!settled || base_lists_moved) {
    base_spaces_ = spaces_;
    base_profiles_ = profiles_;
  }

  std::string fallback_text;
  if (unconfirmed_base_) {
    fallback_text = MakeMergeBaseText(unconfirmed_base_->spaces,
                                      unconfirmed_base_->profiles,
                                      unconfirmed_base_->positions, text);
  }
  // The folder's snapshot, then library.json and the merge base, which is
  // the library just serialized: its text is reused, made compact on the
  // background runner.
  append_queue_.PostLibraryAndMergeBaseWrite(
      PostedBy("Save"), library_path_, std::move(text),
      base::BindOnce(&WriteSnapshotAndMakeMergeBaseText, snapshot_path_,
                     std::move(positions_json), write_attempts,
                     folder_snapshot_memo_),
      std::move(fallback_text),
      base::BindOnce(&LibraryModel::OnLibraryWritten,
                     weak_factory_.GetWeakPtr(), ++saves_posted_),
      write_attempts);
}

std::optional<std::string> LibraryModel::TakeAdoptedLibraryText() {
  std::unique_ptr<AdoptedLibraryText> adopted =
      std::move(adopted_library_text_);
  // It was made for the library adopted, its spaces bound as they were then:
  // it holds while nothing changed since (what Normalize changes included)
  // and the same space is active.
  if (!adopted) {
    return std::nullopt;
  }
  if (!saving_merged_library_ || change_stamp_ != adopted_stamp_ ||
      active_space_ != adopted->active_space) {
    // The text is destroyed off this sequence.
    task_runner_->PostTask(
        PostedBy("Save"),
        base::BindOnce(&Discard<std::unique_ptr<AdoptedLibraryText>>,
                       std::move(adopted)));
    return std::nullopt;
  }
  return std::move(adopted->text);
}

std::string LibraryModel::MakeMergeBaseTextBeforeSync(
    const std::string& text) const {
  // While a first upload is diffed, the merge base it diffs from is lent to
  // it; it is read here, as it is there, and changed by neither.
  if (first_upload_base_) {
    return MakeMergeBaseText(first_upload_base_->spaces,
                             first_upload_base_->profiles,
                             first_upload_base_->positions, text);
  }
  return MakeMergeBaseText(base_spaces_, base_profiles_, positions_, text);
}

void LibraryModel::PostLibraryAndMergeBaseWrite(std::string text,
                                                std::string base_text,
                                                std::string fallback_text,
                                                int write_attempts) {
  append_queue_.PostLibraryAndMergeBaseWrite(
      PostedBy("Save"), library_path_, std::move(text), std::move(base_text),
      std::move(fallback_text),
      base::BindOnce(&LibraryModel::OnLibraryWritten,
                     weak_factory_.GetWeakPtr(), ++saves_posted_),
      write_attempts);
}

void LibraryModel::WriteMergeBaseBeforeFirstAppend(std::string text) {
  if (merge_base_on_disk_ || !unconfirmed_base_ || text.empty()) {
    return;
  }
  std::string base_text =
      MakeMergeBaseText(unconfirmed_base_->spaces, unconfirmed_base_->profiles,
                        unconfirmed_base_->positions, text);
  PostLibraryAndMergeBaseWrite(std::move(text), std::move(base_text),
                               std::string(), /*write_attempts=*/1);
  merge_base_on_disk_ = true;
}

std::unique_ptr<MergeBase> LibraryModel::SnapshotBaseIfConfirmed() const {
  if (append_queue_.has_unconfirmed()) {
    return nullptr;
  }
  // The diff changes only the positions; the base lists are taken as they
  // are when an append follows.
  auto base = std::make_unique<MergeBase>();
  base->positions = positions_;
  return base;
}

void LibraryModel::KeepUnconfirmedBase(std::unique_ptr<MergeBase> prior) {
  if (prior) {
    // The base lists are replaced right after; they move over.
    prior->spaces = std::move(base_spaces_);
    prior->profiles = std::move(base_profiles_);
    unconfirmed_base_ = std::move(prior);
  }
}

void LibraryModel::PostOpAppend(SyncOpList ops,
                                bool count_in_appends_posted,
                                const char* from) {
  if (append_queue_.Post(OpLogPath(sync_folder_, device_id_), std::move(ops),
                         PostedBy(from)) &&
      count_in_appends_posted) {
    ++appends_posted_;
  }
}

void LibraryModel::OnAllOpsAppended(bool carried_failed) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!unconfirmed_base_) {
    return;
  }
  // A first upload's base holds a whole library: destroyed off this
  // sequence.
  task_runner_->PostTask(
      PostedBy("OnAllOpsAppended"),
      base::BindOnce(&Discard<std::shared_ptr<const MergeBase>>,
                     std::move(unconfirmed_base_)));
  if (carried_failed) {
    // Operations of an earlier failed append are in the log now; record
    // the merge base that includes them.
    Save();
  }
}

void LibraryModel::ResetOpAppends() {
  append_queue_.Reset();
  unconfirmed_base_.reset();
  // The merge base on disk, if any, is the old folder's.
  merge_base_on_disk_ = false;
  folder_loss_logged_ = false;
}

// --- the read --------------------------------------------------------------

void LibraryModel::SyncNow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!loaded_ || sync_folder_.empty() || switching_folder_ ||
      batch_depth_ > 0) {
    return;
  }
  // A pending save goes first, so that its file tasks are queued ahead of
  // the read of the folder; so does a save whose write failed, unless its
  // retry is scheduled.
  if (save_timer_.IsRunning() ||
      (save_failed_ && !save_retry_timer_.IsRunning())) {
    Save();
  }
  if (sync_enabled_ && append_queue_.has_failed()) {
    PostOpAppend(SyncOpList(), /*count_in_appends_posted=*/true, "SyncNow");
  }
  if (first_upload_base_) {
    // The first read's local changes are being diffed; once they changed
    // in a batch, they are diffed again now.
    if (parked_first_upload_ && !first_upload_in_flight_) {
      PostFirstUpload(RetakeFirstUpload(std::move(parked_first_upload_)));
    }
    return;
  }
  DeviceFileStamps stamps;
  if (device_tabs_) {
    stamps = device_tabs_->GetCachedFileStamps(sync_folder_);
  }
  std::string fingerprint;
  if (sync_enabled_ && !folder_fingerprint_.empty() && !IsCompactionDue()) {
    fingerprint = folder_fingerprint_;
  }
  if (!sync_enabled_) {
    // The first read turns sync on. The folder's library and this device's
    // compacted log are made right after the read; the reply checks the
    // folder for loss, appends the local changes and posts the merge.
    task_runner_->PostTaskAndReplyWithResult(
        PostedBy("SyncNow"),
        base::BindOnce(&ReadSyncFolderAndPrepareFirstMerge, sync_folder_,
                       std::move(stamps), std::move(fingerprint),
                       MakeFirstSyncInputs()),
        base::BindOnce(&LibraryModel::OnPreparedFirstSyncRead,
                       weak_factory_.GetWeakPtr()));
    return;
  }
  // Later reads are merged on the background runner, right after the read;
  // the reply adopts the result.
  task_runner_->PostTaskAndReplyWithResult(
      PostedBy("SyncNow"),
      base::BindOnce(&ReadSyncFolderAndPrepareMerge, sync_folder_,
                     std::move(stamps), std::move(fingerprint),
                     MakeSyncMergeInputs()),
      base::BindOnce(&LibraryModel::OnPreparedSyncRead,
                     weak_factory_.GetWeakPtr(), appends_posted_));
}

FirstSyncInputs LibraryModel::MakeFirstSyncInputs() const {
  FirstSyncInputs inputs;
  inputs.folder = sync_folder_;
  inputs.device_id = device_id_;
  inputs.has_merge_base = has_merge_base_;
  inputs.compaction_cutoff_ms =
      (base::Time::Now() - GetSyncSettleTime()).InMillisecondsSinceUnixEpoch();
  return inputs;
}

SyncMergeInputs LibraryModel::MakeSyncMergeInputs() const {
  SyncMergeInputs inputs;
  inputs.folder = sync_folder_;
  inputs.device_id = device_id_;
  inputs.folder_fingerprint = folder_fingerprint_;
  inputs.compaction_due = IsCompactionDue();
  inputs.compaction_cutoff_ms =
      (base::Time::Now() - GetSyncSettleTime()).InMillisecondsSinceUnixEpoch();
  inputs.last_append_id = append_queue_.last_append_id();
  inputs.unconfirmed_ops = append_queue_.SharedUnconfirmedOps();
  inputs.active_space = active_space_;
  for (const LibrarySpace& space : spaces_) {
    inputs.space_profiles.emplace(space.id, space.profile);
  }
  return inputs;
}

bool LibraryModel::PreparedMergeApplies(const PreparedSyncMerge& merge) const {
  const SyncMergeInputs& inputs = merge.inputs;
  // An append confirmed since is in the read, and one that failed since
  // still holds the operations merged; one posted since is not merged.
  return inputs.folder == sync_folder_ && inputs.device_id == device_id_ &&
         inputs.folder_fingerprint == folder_fingerprint_ &&
         inputs.compaction_due == IsCompactionDue() &&
         inputs.last_append_id == append_queue_.last_append_id();
}

void LibraryModel::OnPreparedSyncRead(int64_t appends_at_post,
                                      PreparedSyncRead prepared) {
  OnSyncRead(appends_at_post, std::move(prepared.read),
             std::move(prepared.merge));
}

LibraryModel::FolderLoss LibraryModel::CheckFolderLoss(
    const SyncFolderRead& read,
    const EntityPresenceMap* presence,
    MissingEntities& missing) {
  missing = presence
                ? FindMissingEntities(*presence, base_spaces_, base_profiles_)
                : FindMissingEntities(read.ops, append_queue_.UnconfirmedOps(),
                                      base_spaces_, base_profiles_);
  if (missing.empty()) {
    folder_loss_logged_ = false;
    return FolderLoss::kNone;
  }
  if (read.placeholder_count > 0 || read.unread_count > 0) {
    if (!folder_loss_logged_) {
      LOG(WARNING) << "halvex: the sync folder's logs lack " << missing.size()
                   << " item(s) merged before while "
                   << read.placeholder_count + read.unread_count
                   << " log(s) are not downloaded or cannot be read; keeping "
                      "the local library until they are";
      folder_loss_logged_ = true;
    }
    return FolderLoss::kWaiting;
  }
  LOG(WARNING) << "halvex: the sync folder has lost " << missing.size()
               << " item(s) of the library merged before; keeping the local "
                  "library and writing them to the folder again";
  folder_loss_logged_ = false;
  return FolderLoss::kLost;
}

bool LibraryModel::BeginSyncRead(SyncFolderRead& read) {
  // A read of a folder left since it was posted is dropped, whichever path
  // merges it.
  if (sync_folder_.empty() || switching_folder_ ||
      read.folder != sync_folder_) {
    return false;
  }
  if (!read.exists) {
    if (device_tabs_) {
      device_tabs_->MarkFolderUnavailable();
    }
    if (sync_enabled_ || sync_folder_missing_) {
      return false;
    }
    LOG(ERROR) << "halvex: the sync folder " << sync_folder_.value()
               << " does not exist; sync starts when it does";
    sync_folder_missing_ = true;
    NotifyLibraryChanged();
    return false;
  }
  if (device_tabs_ && read.snapshots.folder == sync_folder_) {
    device_tabs_->OnSnapshotsRead(std::move(read.snapshots));
  }
  if (read.placeholder_count != sync_placeholder_count_ ||
      read.file_count != sync_file_count_) {
    sync_placeholder_count_ = read.placeholder_count;
    sync_file_count_ = read.file_count;
    NotifyLibraryChanged();
  }
  return true;
}

void LibraryModel::OnSyncRead(int64_t appends_at_post,
                              SyncFolderRead read,
                              std::unique_ptr<PreparedSyncMerge> merge,
                              bool diff_first_upload_here) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!BeginSyncRead(read)) {
    task_runner_->PostTask(
        PostedBy("OnSyncRead"),
        base::BindOnce(&Discard<SyncOpList, std::unique_ptr<PreparedSyncMerge>>,
                       std::move(read.ops), std::move(merge)));
    return;
  }
  if (sync_enabled_) {
    OnSteadySyncRead(appends_at_post, std::move(read), std::move(merge));
    return;
  }
  // A merge prepared before sync was turned off and on again is stale.
  task_runner_->PostTask(
      PostedBy("OnSyncRead"),
      base::BindOnce(&Discard<std::unique_ptr<PreparedSyncMerge>>,
                     std::move(merge)));
  std::unique_ptr<FirstUpload> upload = OnFirstSyncRead(
      PrepareFirstSyncRead(std::move(read), MakeFirstSyncInputs()));
  if (diff_first_upload_here) {
    DiffFirstUploadHere(std::move(upload));
  } else {
    PostFirstUpload(std::move(upload));
  }
}

void LibraryModel::OnPreparedFirstSyncRead(PreparedFirstSyncRead prepared) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const FirstSyncInputs& inputs = prepared.inputs;
  // A read of a folder left since, or one that another first read already
  // answered, is not merged; the folder is read again.
  const bool stale = inputs.folder != sync_folder_ ||
                     inputs.device_id != device_id_ ||
                     inputs.has_merge_base != has_merge_base_ || sync_enabled_;
  if (stale || !BeginSyncRead(prepared.read)) {
    task_runner_->PostTask(
        PostedBy("OnSyncRead"),
        base::BindOnce(&Discard<PreparedFirstSyncRead>, std::move(prepared)));
    if (stale) {
      SyncNow();
    }
    return;
  }
  PostFirstUpload(OnFirstSyncRead(std::move(prepared)));
}

std::unique_ptr<FirstUpload> LibraryModel::OnFirstSyncRead(
    PreparedFirstSyncRead prepared) {
  if (first_upload_base_) {
    // Another first read's local changes are being appended.
    task_runner_->PostTask(
        PostedBy("OnSyncRead"),
        base::BindOnce(&Discard<PreparedFirstSyncRead>, std::move(prepared)));
    return nullptr;
  }
  SyncFolderRead& read = prepared.read;
  // The library was replaced by the folder's, which the merge base equals.
  bool settled = false;
  if (!has_merge_base_ && prepared.folder_library) {
    ReplayedFolderLibrary& folder = *prepared.folder_library;
    if (folder.library.spaces.empty() && !spaces_.empty()) {
      // Nothing of the folder's would be left but an empty default space:
      // keep the local library and append all of it.
      LOG(WARNING) << "halvex: the sync folder's operations leave no space; "
                      "keeping the local library";
      base_spaces_.clear();
      base_profiles_.clear();
      positions_.clear();
    } else {
      KeepProfileBindings(spaces_, folder.library.spaces);
      KeepProfileBindings(spaces_, folder.base_spaces);
      positions_ = std::move(folder.positions);
      base_spaces_ = std::move(folder.base_spaces);
      base_profiles_ = std::move(folder.base_profiles);
      MarkChanged();
      BackUpReplacedLibrary(
          std::exchange(spaces_, std::move(folder.library.spaces)),
          std::exchange(profiles_, std::move(folder.library.profiles)));
      profile_map_.clear();
      SaveProfileMap();
      settled = true;
    }
  }
  MissingEntities missing;
  // The presence was noted without unconfirmed appends, which a first read
  // does not have.
  const EntityPresenceMap* presence =
      prepared.has_presence && !append_queue_.has_unconfirmed()
          ? &prepared.presence
          : nullptr;
  const FolderLoss loss = has_merge_base_
                              ? CheckFolderLoss(read, presence, missing)
                              : FolderLoss::kNone;
  if (loss == FolderLoss::kWaiting) {
    // Sync stays off until the logs can be read; every read until then
    // reads all logs.
    task_runner_->PostTask(
        PostedBy("OnSyncRead"),
        base::BindOnce(&Discard<PreparedFirstSyncRead>, std::move(prepared)));
    return nullptr;
  }
  if (!settled) {
    // The whole library is diffed from the merge base on the background
    // runner, which the merge base is lent to meanwhile.
    auto base = std::make_shared<MergeBase>();
    base->spaces = std::move(base_spaces_);
    base->profiles = std::move(base_profiles_);
    base->positions = std::move(positions_);
    base_spaces_.clear();
    base_profiles_.clear();
    positions_.clear();
    return TakeFirstUpload(std::move(prepared), loss == FolderLoss::kLost,
                           std::move(missing), std::move(base));
  }
  // Only the keys to mend are diffed, here.
  std::unique_ptr<SyncClock> clock = MakeSyncClock(device_id_, prepared.maxima);
  FormerPositions former_positions;
  SyncOpList local_ops =
      DiffSettledLibraryToOps(spaces_, positions_, *clock, &former_positions);
  if (!local_ops.empty()) {
    std::unique_ptr<MergeBase> prior = SnapshotBaseIfConfirmed();
    if (prior) {
      RestorePositions(former_positions, prior->positions);
    }
    KeepUnconfirmedBase(std::move(prior));
  }
  const bool appended = !local_ops.empty();
  AppendFirstSyncChanges(std::move(prepared), std::move(clock),
                         std::move(local_ops), std::nullopt);
  if (appended) {
    // A save before the merge is adopted diffs from what was appended.
    base_spaces_ = spaces_;
    base_profiles_ = profiles_;
  }
  // The keys the diff noted are freed off this sequence.
  task_runner_->PostTask(
      PostedBy("OnSyncRead"),
      base::BindOnce(&Discard<FormerPositions>, std::move(former_positions)));
  return nullptr;
}

void LibraryModel::AppendFirstSyncChanges(
    PreparedFirstSyncRead prepared,
    std::unique_ptr<SyncClock> clock,
    SyncOpList local_ops,
    std::optional<std::string> library_text) {
  has_merge_base_ = true;
  EnableSync(std::move(clock));
  std::unique_ptr<OwnLogCompaction> compaction;
  if (AdoptOwnLogCompaction(*prepared.compaction)) {
    compaction = std::move(prepared.compaction);
  }
  if (!local_ops.empty()) {
    // A library nested too deeply has no text: nothing is written, as a
    // save writes nothing then. A text made on the background runner is
    // checked there, by the ledger.
    const bool write_due = !merge_base_on_disk_ && unconfirmed_base_;
    const bool no_text = library_text && library_text->empty();
    if (write_due && no_text) {
      LogLibraryTooDeepToWrite(library_path_);
    }
    if (write_due && !no_text) {
      // The merge base before the first append is written first. Both texts
      // are made on the background runner: library.json's, unless given,
      // from a copy of the library as it is appended (changes made
      // meanwhile go to the next save), the merge base's from the kept base
      // itself, which stays as it is.
      base::OnceCallback<std::string()> make_text =
          library_text
              ? base::BindOnce([](std::string text) { return text; },
                               std::move(*library_text))
              : base::BindOnce(
                    [](const std::vector<LibrarySpace>& spaces,
                       const std::string& active_space,
                       const std::vector<LibraryProfile>& profiles) {
                      return LibraryToText(spaces, active_space, profiles);
                    },
                    spaces_, active_space_, profiles_);
      append_queue_.PostLibraryAndMergeBaseWrite(
          PostedBy("OnSyncRead"), library_path_, std::move(make_text),
          base::BindOnce(
              [](std::shared_ptr<const MergeBase> base,
                 const std::string& active_space,
                 const scoped_refptr<FolderSnapshotMemo>& memo,
                 const std::string& text) {
                return MakeMergeBaseTextOf(base->spaces, active_space,
                                           base->profiles, base->positions,
                                           text, memo->hash());
              },
              unconfirmed_base_, active_space_, folder_snapshot_memo_),
          std::string(),
          base::BindOnce(&LibraryModel::OnLibraryWritten,
                         weak_factory_.GetWeakPtr(), ++saves_posted_));
      merge_base_on_disk_ = true;
    }
    PostOpAppend(std::move(local_ops), /*count_in_appends_posted=*/false,
                 "OnSyncRead");
  }
  last_sync_time_ = base::Time::Now();
  // The read's operations, those kept of this device's and the appended ones
  // are replayed on the background runner.
  PostMergeOnBackground(std::move(prepared.read), std::move(compaction));
  // So is the rest of the read destroyed.
  task_runner_->PostTask(
      PostedBy("OnSyncRead"),
      base::BindOnce(&Discard<PreparedFirstSyncRead>, std::move(prepared)));
}

std::unique_ptr<FirstUpload> LibraryModel::TakeFirstUpload(
    PreparedFirstSyncRead read,
    bool repair,
    MissingEntities missing,
    std::shared_ptr<MergeBase> base) {
  first_upload_base_ = base;
  auto upload = std::make_unique<FirstUpload>();
  upload->folder = sync_folder_;
  upload->device_id = device_id_;
  upload->has_merge_base = has_merge_base_;
  upload->change_stamp = change_stamp_;
  upload->last_append_id = append_queue_.last_append_id();
  upload->read = std::move(read);
  upload->repair = repair;
  upload->missing = std::move(missing);
  // Taken in few allocations; the node records are made again off this
  // sequence.
  upload->snapshot = LibrarySnapshot(spaces_);
  upload->profiles = profiles_;
  upload->active_space = active_space_;
  upload->base = std::move(base);
  upload->make_library_text = !merge_base_on_disk_;
  return upload;
}

void LibraryModel::PostFirstUpload(std::unique_ptr<FirstUpload> upload) {
  if (!upload) {
    return;
  }
  first_upload_in_flight_ = true;
  task_runner_->PostTaskAndReplyWithResult(
      PostedBy("OnSyncRead"),
      base::BindOnce(&DiffFirstUpload, std::move(upload)),
      base::BindOnce(&LibraryModel::OnFirstUploadDiffed,
                     weak_factory_.GetWeakPtr()));
}

void LibraryModel::DiffFirstUploadHere(std::unique_ptr<FirstUpload> upload) {
  if (upload) {
    first_upload_in_flight_ = true;
    OnFirstUploadDiffed(DiffFirstUpload(std::move(upload)));
  }
}

bool LibraryModel::FirstUploadApplies(const FirstUpload& upload) const {
  return upload.folder == sync_folder_ && upload.device_id == device_id_ &&
         upload.has_merge_base == has_merge_base_ && !sync_enabled_ &&
         !switching_folder_ && upload.change_stamp == change_stamp_ &&
         batch_depth_ == 0 &&
         upload.last_append_id == append_queue_.last_append_id();
}

void LibraryModel::OnFirstUploadDiffed(std::unique_ptr<FirstUpload> upload) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (upload->base != first_upload_base_) {
    // Sync was turned off or moved to another folder meanwhile.
    task_runner_->PostTask(
        PostedBy("OnSyncRead"),
        base::BindOnce(&Discard<std::unique_ptr<FirstUpload>>,
                       std::move(upload)));
    return;
  }
  first_upload_in_flight_ = false;
  if (FirstUploadApplies(*upload)) {
    AdoptFirstUpload(std::move(upload));
    return;
  }
  if (upload->folder != sync_folder_ || upload->device_id != device_id_ ||
      upload->has_merge_base != has_merge_base_ || sync_enabled_) {
    // Another folder's or device's: what a folder switch leaves behind.
    DropFirstUpload();
    task_runner_->PostTask(
        PostedBy("OnSyncRead"),
        base::BindOnce(&Discard<std::unique_ptr<FirstUpload>>,
                       std::move(upload)));
    return;
  }
  // The library changed after it was taken: it is taken and diffed again,
  // once no batch is open nor a folder examined.
  if (batch_depth_ > 0 || switching_folder_) {
    parked_first_upload_ = std::move(upload);
    return;
  }
  PostFirstUpload(RetakeFirstUpload(std::move(upload)));
}

std::unique_ptr<FirstUpload> LibraryModel::RetakeFirstUpload(
    std::unique_ptr<FirstUpload> upload) {
  // The same read, loss and lent merge base; what the diff made is
  // destroyed off this sequence.
  std::unique_ptr<FirstUpload> again =
      TakeFirstUpload(std::move(upload->read), upload->repair,
                      std::move(upload->missing), upload->base);
  task_runner_->PostTask(PostedBy("OnSyncRead"),
                         base::BindOnce(&Discard<std::unique_ptr<FirstUpload>>,
                                        std::move(upload)));
  return again;
}

void LibraryModel::AdoptFirstUpload(std::unique_ptr<FirstUpload> upload) {
  std::shared_ptr<MergeBase> base = std::move(first_upload_base_);
  upload->base.reset();
  SyncOpList local_ops = std::move(upload->ops);
  positions_ = std::move(upload->positions);
  if (local_ops.empty()) {
    // Nothing to append: the merge base stays as it was. Nothing else holds
    // it once the diff is back.
    DCHECK_EQ(base.use_count(), 1);
    base_spaces_ = std::move(base->spaces);
    base_profiles_ = std::move(base->profiles);
  } else {
    if (!append_queue_.has_unconfirmed()) {
      // The merge base before these operations, as sync_base.json records
      // it until the log holds them.
      unconfirmed_base_ = std::move(base);
    }
    // A save before the merge is adopted diffs from what was appended,
    // which is the library taken.
    base_spaces_ = std::move(upload->spaces);
    base_profiles_ = std::move(upload->profiles);
  }
  // Its text was made with the diff, unless the merge base was on disk
  // then, and so still is.
  DCHECK(local_ops.empty() || merge_base_on_disk_ || upload->make_library_text);
  AppendFirstSyncChanges(std::move(upload->read), std::move(upload->clock),
                         std::move(local_ops), std::move(upload->library_text));
  // The library taken when it was not kept, and the merge base it was
  // diffed from when that was not either, are destroyed off this sequence.
  task_runner_->PostTask(
      PostedBy("OnSyncRead"),
      base::BindOnce(
          &Discard<std::unique_ptr<FirstUpload>, std::shared_ptr<MergeBase>>,
          std::move(upload), std::move(base)));
}

void LibraryModel::DropFirstUpload() {
  first_upload_in_flight_ = false;
  task_runner_->PostTask(
      PostedBy("MoveTo"),
      base::BindOnce(
          &Discard<std::shared_ptr<MergeBase>, std::unique_ptr<FirstUpload>>,
          std::move(first_upload_base_), std::move(parked_first_upload_)));
}

void LibraryModel::PostMergeOnBackground(
    SyncFolderRead read,
    std::unique_ptr<OwnLogCompaction> compaction) {
  SyncMergeInputs inputs = MakeSyncMergeInputs();
  inputs.checked_by_model = true;
  task_runner_->PostTaskAndReplyWithResult(
      PostedBy("OnSyncRead"),
      base::BindOnce(&PrepareMergeOf, std::move(read), std::move(inputs),
                     std::move(compaction)),
      base::BindOnce(&LibraryModel::OnBackgroundMerge,
                     weak_factory_.GetWeakPtr(), appends_posted_));
}

void LibraryModel::OnBackgroundMerge(int64_t appends_at_post,
                                     PreparedSyncRead prepared) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::unique_ptr<PreparedSyncMerge>& merge = prepared.merge;
  if (sync_enabled_ && !switching_folder_) {
    // A local change since the post is not in the replay, nor is a change
    // of the folder, the compaction or the appends.
    if (appends_posted_ == appends_at_post && !save_timer_.IsRunning() &&
        batch_depth_ == 0 && PreparedMergeApplies(*merge)) {
      sync_clock_->Observe(merge->max_op_time);
      // The map replaced goes with the rest, off this sequence.
      std::swap(positions_, merge->positions);
      AdoptMergedLibrary(std::move(merge->result), merge.get());
    } else {
      // The next read merges in full.
      folder_fingerprint_.clear();
      SyncNow();
    }
  }
  task_runner_->PostTask(
      PostedBy("OnSyncRead"),
      base::BindOnce(&Discard<SyncOpList, std::unique_ptr<PreparedSyncMerge>>,
                     std::move(prepared.read.ops), std::move(merge)));
}

void LibraryModel::OnSteadySyncRead(int64_t appends_at_post,
                                    SyncFolderRead read,
                                    std::unique_ptr<PreparedSyncMerge> merge) {
  MergeSteadySyncRead(appends_at_post, read, merge);
  // The read's operations and the prepared merge are destroyed off this
  // sequence.
  task_runner_->PostTask(
      PostedBy("OnSyncRead"),
      base::BindOnce(&Discard<SyncOpList, std::unique_ptr<PreparedSyncMerge>>,
                     std::move(read.ops), std::move(merge)));
}

void LibraryModel::MergeSteadySyncRead(
    int64_t appends_at_post,
    SyncFolderRead& read,
    std::unique_ptr<PreparedSyncMerge>& merge) {
  // A merge now would drop local changes not yet in the log: an append
  // posted after this read, a save still waiting, or an open batch.
  if (appends_posted_ != appends_at_post || save_timer_.IsRunning() ||
      batch_depth_ > 0) {
    SyncNow();
    return;
  }
  last_sync_time_ = base::Time::Now();
  if (read.unchanged) {
    return;
  }
  // A merge prepared from what no longer holds is prepared again on the
  // background runner, from the model as it is now.
  if (merge && !PreparedMergeApplies(*merge)) {
    task_runner_->PostTaskAndReplyWithResult(
        PostedBy("OnSyncRead"),
        base::BindOnce(&PrepareMergeOf, std::move(read), MakeSyncMergeInputs(),
                       std::unique_ptr<OwnLogCompaction>()),
        base::BindOnce(&LibraryModel::OnPreparedSyncRead,
                       weak_factory_.GetWeakPtr(), appends_posted_));
    return;
  }
  // An empty listing equals the fingerprint of a folder never merged, yet
  // it is checked too: it is what a folder emptied since shows.
  MissingEntities missing;
  FolderLoss loss = FolderLoss::kNone;
  if (read.fingerprint != folder_fingerprint_ || read.fingerprint.empty()) {
    loss = CheckFolderLoss(
        read, merge && merge->has_presence ? &merge->presence : nullptr,
        missing);
    if (loss == FolderLoss::kWaiting) {
      // Read again only when the listing changes.
      folder_fingerprint_ = read.fingerprint;
      return;
    }
  }
  if (IsCompactionDue()) {
    if (merge) {
      AdoptOwnLogCompaction(*merge->compaction);
    } else {
      CompactOwnLog(read.ops);
    }
  }
  if (loss == FolderLoss::kLost) {
    // Written back after the compacted log, and part of the merge below as
    // an append not yet confirmed.
    PostOpAppend(
        MakeRepairOps(missing, spaces_, profiles_, positions_, *sync_clock_),
        /*count_in_appends_posted=*/true, "OnSyncRead");
  }
  if (read.fingerprint == folder_fingerprint_) {
    return;
  }
  folder_fingerprint_ = read.fingerprint;
  if (merge && loss == FolderLoss::kLost) {
    // The repair operations take part in the merge, which is replayed
    // again on the background runner, with this device's log as compacted
    // above.
    std::unique_ptr<OwnLogCompaction> compaction;
    if (merge->compaction && merge->compaction->worth_writing) {
      compaction = std::move(merge->compaction);
    }
    PostMergeOnBackground(std::move(read), std::move(compaction));
    return;
  }
  if (merge) {
    sync_clock_->Observe(merge->max_op_time);
    // The map replaced is destroyed with the merge, off this sequence.
    std::swap(positions_, merge->positions);
    AdoptMergedLibrary(std::move(merge->result), merge.get());
    return;
  }
  sync_clock_->Observe(MaxOpTime(read.ops));
  SyncOpList ops = std::move(read.ops);
  // Local operations whose append has not reached the log yet take part,
  // so that the merge does not undo them.
  for (const SyncOpList* unconfirmed : append_queue_.UnconfirmedOps()) {
    for (const SyncOp& op : *unconfirmed) {
      ops.push_back(op.Clone());
    }
  }
  PositionMap positions;
  ReplayResult merged = ReplayOps(ops, positions);
  read.ops = std::move(ops);
  positions_ = std::move(positions);
  AdoptMergedLibrary(std::move(merged));
}

void LibraryModel::AdoptMergedLibrary(ReplayResult merged,
                                      PreparedSyncMerge* prepared) {
  KeepProfileBindings(spaces_, merged.spaces);
  // The text made with the merge holds the spaces bound as they are now,
  // or it is not used.
  std::unique_ptr<AdoptedLibraryText> library_text;
  if (prepared && prepared->library_text &&
      std::ranges::equal(merged.spaces, prepared->library_text->space_profiles,
                         {}, &LibrarySpace::profile)) {
    library_text = std::move(prepared->library_text);
  }
  // Compared with what comes out below in place of their texts: the library
  // text is equal exactly when these are.
  MarkChanged();
  std::vector<LibrarySpace> before_spaces =
      std::exchange(spaces_, std::move(merged.spaces));
  std::vector<LibraryProfile> before_profiles =
      std::exchange(profiles_, std::move(merged.profiles));
  const std::string before_active = active_space_;
  base_spaces_ = spaces_;
  base_profiles_ = profiles_;
  // The library equals the merge base while the stamp stays this one.
  adopted_stamp_ = change_stamp_;
  if (spaces_.empty()) {
    EnsureSpaceForProfile("Default");
  }
  if (!FindSpace(active_space_) && !spaces_.empty()) {
    active_space_ = spaces_.front().id;
  }
  saving_merged_library_ = true;
  if (prepared) {
    settled_positions_json_ = std::move(prepared->settled_positions_json);
  }
  adopted_library_text_ = std::move(library_text);
  if (merge_save_probe_) {
    merge_save_probe_.Run();
  }
  Save();
  if (merge_save_probe_) {
    merge_save_probe_.Run();
  }
  saving_merged_library_ = false;
  settled_positions_json_.reset();
  adopted_library_text_.reset();
  const bool changed = spaces_ != before_spaces ||
                       profiles_ != before_profiles ||
                       active_space_ != before_active;
  // The library replaced is destroyed off this sequence.
  task_runner_->PostTask(
      PostedBy("OnSyncRead"),
      base::BindOnce(
          &Discard<std::vector<LibrarySpace>, std::vector<LibraryProfile>>,
          std::move(before_spaces), std::move(before_profiles)));
  if (changed) {
    NotifyLibraryChanged();
  }
}

void LibraryModel::CompactOwnLog(SyncOpList& ops) {
  const int64_t cutoff =
      (base::Time::Now() - GetSyncSettleTime()).InMillisecondsSinceUnixEpoch();
  OwnLogCompaction compaction = CompactOwnLogOps(ops, device_id_, cutoff);
  if (!AdoptOwnLogCompaction(compaction)) {
    return;
  }
  std::erase_if(ops, [&](const SyncOp& op) { return IsOwnOp(op, device_id_); });
  for (SyncOp& op : compaction.kept) {
    ops.push_back(std::move(op));
  }
}

bool LibraryModel::AdoptOwnLogCompaction(OwnLogCompaction& compaction) {
  last_compaction_ = base::Time::Now();
  if (!compaction.worth_writing) {
    return false;
  }
  LOG(INFO) << "halvex: compacting this device's sync log from "
            << compaction.old_lines << " lines (" << compaction.old_size
            << " bytes) to " << compaction.kept.size() << " ("
            << compaction.text.size() << ")";
  task_runner_->PostTask(
      PostedBy("CompactOwnLog"),
      base::BindOnce(&WriteCompactedLog, OpLogPath(sync_folder_, device_id_),
                     std::move(compaction.text)));
  return true;
}

void LibraryModel::BackUpReplacedLibrary(std::vector<LibrarySpace> spaces,
                                         std::vector<LibraryProfile> profiles) {
  task_runner_->PostTask(
      PostedBy("OnSyncRead"),
      base::BindOnce(
          [](const base::FilePath& path, std::vector<LibrarySpace> spaces,
             const std::string& active_space,
             std::vector<LibraryProfile> profiles) {
            WriteLibraryBackup(path, spaces, active_space, profiles);
          },
          library_path_.DirName().Append(MakeBackupName("before-switch")),
          std::move(spaces), active_space_, std::move(profiles)));
}

// --- switching the folder --------------------------------------------------

void LibraryModel::MoveTo(const base::FilePath& folder,
                          int32_t mode,
                          base::OnceCallback<void(int32_t)> callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CHECK(callback) << "LibraryModel::MoveTo needs a callback";
  if (!loaded_ || switching_folder_) {
    std::move(callback).Run(
        base::to_underlying(SyncFolderResult::kNothingDone));
    return;
  }
  if (folder.empty()) {
    sync_timer_.Stop();
    sync_enabled_ = false;
    sync_clock_.reset();
    DropFirstUpload();
    folder_fingerprint_.clear();
    sync_folder_.clear();
    folder_snapshot_memo_ = base::MakeRefCounted<FolderSnapshotMemo>();
    snapshot_path_ = library_path_;
    sync_folder_missing_ = false;
    last_sync_time_ = base::Time();
    sync_placeholder_count_ = 0;
    sync_file_count_ = 0;
    base_spaces_.clear();
    base_profiles_.clear();
    positions_.clear();
    has_merge_base_ = false;
    ResetOpAppends();
    append_queue_.PostTurnOffSync(PostedBy("MoveTo"), library_path_.DirName());
    Save();
    NotifyLibraryChanged();
    std::move(callback).Run(base::to_underlying(SyncFolderResult::kDone));
    return;
  }
  switching_folder_ = true;
  std::string text = LibraryToText(spaces_, active_space_, profiles_);
  task_runner_->PostTaskAndReplyWithResult(
      PostedBy("MoveTo"),
      base::BindOnce(&CheckSyncFolderChoiceAndPrepare, library_path_, folder,
                     static_cast<SyncFolderMode>(mode), std::move(text)),
      base::BindOnce(&LibraryModel::OnSyncFolderExamined,
                     weak_factory_.GetWeakPtr(), std::move(callback)));
}

void LibraryModel::OnSyncFolderExamined(
    base::OnceCallback<void(int32_t)> callback,
    PreparedFolderSwitch prepared) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  switching_folder_ = false;
  SyncFolderCheck& check = prepared.check;
  if (check.code != SyncFolderResult::kDone) {
    std::move(callback).Run(base::to_underlying(check.code));
    return;
  }
  sync_timer_.Stop();
  sync_enabled_ = false;
  sync_clock_.reset();
  DropFirstUpload();
  folder_fingerprint_.clear();
  sync_folder_ = check.folder;
  // A new memo: saves still posted for the former folder keep theirs.
  folder_snapshot_memo_ = base::MakeRefCounted<FolderSnapshotMemo>();
  folder_snapshot_memo_->set_hash(check.library_text_hash);
  sync_folder_missing_ = false;
  last_sync_time_ = base::Time();
  sync_placeholder_count_ = 0;
  sync_file_count_ = 0;
  device_id_ = check.device_id;
  positions_.clear();
  base_spaces_.clear();
  base_profiles_.clear();
  ResetOpAppends();

  // The folder's library was made on the background runner; the library it
  // replaces and the folder's operations are destroyed there.
  std::vector<LibrarySpace> replaced_spaces;
  std::vector<LibraryProfile> replaced_profiles;
  if (prepared.folder_library) {
    ReplayedFolderLibrary& folder = *prepared.folder_library;
    positions_ = std::move(folder.positions);
    base_spaces_ = std::move(folder.base_spaces);
    base_profiles_ = std::move(folder.base_profiles);
    if (check.take_folder_library) {
      KeepProfileBindings(spaces_, folder.library.spaces);
      MarkChanged();
      replaced_spaces =
          std::exchange(spaces_, std::move(folder.library.spaces));
      replaced_profiles =
          std::exchange(profiles_, std::move(folder.library.profiles));
      profile_map_.clear();
      SaveProfileMap();
    }
  } else if (prepared.has_parsed_library) {
    replaced_spaces = std::exchange(spaces_, std::move(prepared.parsed_spaces));
    replaced_profiles =
        std::exchange(profiles_, std::move(prepared.parsed_profiles));
  }
  if (!FindSpace(active_space_) && !spaces_.empty()) {
    active_space_ = spaces_.front().id;
  }
  has_merge_base_ = true;
  EnableSync(MakeSyncClock(device_id_, prepared.maxima));
  task_runner_->PostTask(
      PostedBy("MoveTo"),
      base::BindOnce(&Discard<PreparedFolderSwitch, std::vector<LibrarySpace>,
                              std::vector<LibraryProfile>>,
                     std::move(prepared), std::move(replaced_spaces),
                     std::move(replaced_profiles)));
  Save();
  NotifyLibraryChanged();
  std::move(callback).Run(base::to_underlying(SyncFolderResult::kDone));
}

}  // namespace halvex
