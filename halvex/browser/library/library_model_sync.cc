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
#include "halvex/browser/library/folder_loss.h"
#include "halvex/browser/library/library_diff.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/op_compaction.h"
#include "halvex/browser/library/op_replay.h"
#include "halvex/browser/library/position_keys.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/library/sync_folder_switch.h"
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

void WriteFolderSnapshot(const base::FilePath& path, const std::string& text) {
  WriteSnapshotWithRetries(path, text);
}

void WriteCompactedLog(const base::FilePath& path, const std::string& text) {
  ReplaceOpLog(path, text);
}

// True when the operation's stamp names `device_id` (a "c" of exactly three
// elements whose second is that string).
bool IsOwnOp(const SyncOp& op, std::string_view device_id) {
  const base::ListValue* stamp = op.FindList(kOpStampKey);
  if (!stamp || stamp->size() != 3) {
    return false;
  }
  const std::string* device = (*stamp)[1].GetIfString();
  return device && *device == device_id;
}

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

LibraryModel::MergeBase::MergeBase() = default;
LibraryModel::MergeBase::MergeBase(MergeBase&&) noexcept = default;
LibraryModel::MergeBase& LibraryModel::MergeBase::operator=(
    MergeBase&&) noexcept = default;
LibraryModel::MergeBase::~MergeBase() = default;

base::TimeDelta GetSyncSettleTime() {
  constexpr base::TimeDelta kDefault = base::Seconds(86400);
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
  OnSyncRead(appends_posted_, std::move(read));
}

// --- turning sync on and saving with it ------------------------------------

void LibraryModel::EnableSync(const SyncOpList& ops) {
  sync_clock_ = std::make_unique<SyncClock>(device_id_);
  sync_clock_->Observe(MaxOpTime(ops));
  sync_clock_->set_sequence(MaxOwnOpSequence(ops, device_id_));
  snapshot_path_ = sync_folder_.Append(kSyncLibraryFileName);
  sync_enabled_ = true;
  sync_folder_missing_ = false;
  StartSyncTimer();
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

// sync_base.json around the merge base's library object, given as compact
// JSON text: members in key order, written compact.
std::string MergeBaseText(std::string_view library_json,
                          const std::map<std::string, std::string>& positions,
                          std::string_view text) {
  if (library_json.empty()) {
    return std::string();
  }
  base::DictValue keys;
  for (const auto& [id, key] : positions) {
    keys.Set(id, key);
  }
  std::optional<std::string> positions_json =
      base::WriteJsonWithOptions(keys, 0, kLibraryJsonMaxDepth);
  if (!positions_json) {
    return std::string();
  }
  std::string out = "{\"library\":";
  out.append(library_json);
  out += ",\"local\":\"" + LibraryTextHash(text) + "\",\"positions\":";
  out += *positions_json;
  out += "}";
  return out;
}

}  // namespace

std::string LibraryModel::MakeMergeBaseText(
    const std::vector<LibrarySpace>& spaces,
    const std::vector<LibraryProfile>& profiles,
    const std::map<std::string, std::string>& positions,
    const std::string& text) const {
  return MergeBaseText(base::WriteJsonWithOptions(
                           SerializeLibrary(spaces, active_space_, profiles), 0,
                           kLibraryJsonMaxDepth - 1)
                           .value_or(std::string()),
                       positions, text);
}

void LibraryModel::SaveWithSync(std::string text) {
  if (!sync_enabled_) {
    // The first read of the folder is still to come. The merge base stays
    // the one last merged, and sync_base.json goes on naming this
    // library.json, so that the first read, after a restart too, appends
    // these changes instead of taking the folder's library for a stale one.
    std::string base_text =
        MakeMergeBaseText(base_spaces_, base_profiles_, positions_, text);
    PostLibraryAndMergeBaseWrite(std::move(text), std::move(base_text),
                                 std::string());
    merge_base_on_disk_ = true;
    return;
  }
  std::unique_ptr<MergeBase> prior = SnapshotBaseIfConfirmed();
  SyncOpList ops = DiffLibraryToOps(base_spaces_, base_profiles_, spaces_,
                                    profiles_, positions_, *sync_clock_);
  if (!ops.empty() || append_queue_.has_failed()) {
    KeepUnconfirmedBase(std::move(prior));
    WriteMergeBaseBeforeFirstAppend(text);
    PostOpAppend(std::move(ops), /*count_in_appends_posted=*/true, "Save");
  }
  base_spaces_ = spaces_;
  base_profiles_ = profiles_;

  task_runner_->PostTask(
      PostedBy("Save"),
      base::BindOnce(&WriteFolderSnapshot, snapshot_path_, text));
  // The merge base is the library just serialized: its text is reused.
  std::string base_text =
      MergeBaseText(CompactPrettyJson(text), positions_, text);
  std::string fallback_text;
  if (unconfirmed_base_) {
    fallback_text = MakeMergeBaseText(unconfirmed_base_->spaces,
                                      unconfirmed_base_->profiles,
                                      unconfirmed_base_->positions, text);
  }
  PostLibraryAndMergeBaseWrite(std::move(text), std::move(base_text),
                               std::move(fallback_text));
}

void LibraryModel::PostLibraryAndMergeBaseWrite(std::string text,
                                                std::string base_text,
                                                std::string fallback_text) {
  append_queue_.PostLibraryAndMergeBaseWrite(
      PostedBy("Save"), library_path_, std::move(text), std::move(base_text),
      std::move(fallback_text),
      base::BindOnce(&LibraryModel::OnLibraryWritten,
                     weak_factory_.GetWeakPtr(), ++saves_posted_));
}

void LibraryModel::WriteMergeBaseBeforeFirstAppend(std::string text) {
  if (merge_base_on_disk_ || !unconfirmed_base_ || text.empty()) {
    return;
  }
  std::string base_text =
      MakeMergeBaseText(unconfirmed_base_->spaces, unconfirmed_base_->profiles,
                        unconfirmed_base_->positions, text);
  PostLibraryAndMergeBaseWrite(std::move(text), std::move(base_text),
                               std::string());
  merge_base_on_disk_ = true;
}

std::unique_ptr<LibraryModel::MergeBase> LibraryModel::SnapshotBaseIfConfirmed()
    const {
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
  unconfirmed_base_.reset();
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
  // the read of the folder; so does a save whose write failed.
  if (save_timer_.IsRunning() || save_failed_) {
    Save();
  }
  if (sync_enabled_ && append_queue_.has_failed()) {
    PostOpAppend(SyncOpList(), /*count_in_appends_posted=*/true, "SyncNow");
  }
  DeviceFileStamps stamps;
  if (device_tabs_) {
    stamps = device_tabs_->GetCachedFileStamps(sync_folder_);
  }
  std::string fingerprint;
  if (sync_enabled_ && !folder_fingerprint_.empty() && !IsCompactionDue()) {
    fingerprint = folder_fingerprint_;
  }
  task_runner_->PostTaskAndReplyWithResult(
      PostedBy("SyncNow"),
      base::BindOnce(&ReadSyncFolder, sync_folder_, std::move(stamps),
                     std::move(fingerprint)),
      base::BindOnce(&LibraryModel::OnSyncRead, weak_factory_.GetWeakPtr(),
                     appends_posted_));
}

LibraryModel::FolderLoss LibraryModel::CheckFolderLoss(
    const SyncFolderRead& read,
    MissingEntities& missing) {
  missing = FindMissingEntities(read.ops, append_queue_.UnconfirmedOps(),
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

void LibraryModel::OnSyncRead(int64_t appends_at_post, SyncFolderRead read) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (sync_folder_.empty() || switching_folder_) {
    return;
  }
  if (!read.exists) {
    if (device_tabs_) {
      device_tabs_->MarkFolderUnavailable();
    }
    if (sync_enabled_ || sync_folder_missing_) {
      return;
    }
    sync_folder_missing_ = true;
    NotifyLibraryChanged();
    return;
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

  if (sync_enabled_) {
    OnSteadySyncRead(appends_at_post, std::move(read));
  } else {
    OnFirstSyncRead(std::move(read));
  }
}

void LibraryModel::OnFirstSyncRead(SyncFolderRead read) {
  if (!has_merge_base_ && !read.ops.empty()) {
    SyncOpList copy = CloneOps(read.ops);
    PositionMap positions;
    ReplayResult replayed = ReplayOps(copy, positions);
    if (replayed.spaces.empty() && !spaces_.empty()) {
      // Nothing of the folder's would be left but an empty default space:
      // keep the local library and append all of it.
      LOG(WARNING) << "halvex: the sync folder's operations leave no space; "
                      "keeping the local library";
      base_spaces_.clear();
      base_profiles_.clear();
      positions_.clear();
    } else {
      BackUpLibraryBeforeReplacing();
      KeepProfileBindings(spaces_, replayed.spaces);
      positions_ = std::move(positions);
      base_spaces_ = replayed.spaces;
      base_profiles_ = replayed.profiles;
      spaces_ = std::move(replayed.spaces);
      profiles_ = std::move(replayed.profiles);
      profile_map_.clear();
      SaveProfileMap();
    }
  }
  MissingEntities missing;
  const FolderLoss loss =
      has_merge_base_ ? CheckFolderLoss(read, missing) : FolderLoss::kNone;
  if (loss == FolderLoss::kWaiting) {
    // Sync stays off until the logs can be read; every read until then
    // reads all logs.
    return;
  }
  has_merge_base_ = true;
  SyncOpList ops = std::move(read.ops);
  EnableSync(ops);
  CompactOwnLog(ops);
  std::unique_ptr<MergeBase> prior = SnapshotBaseIfConfirmed();
  SyncOpList local_ops;
  if (loss == FolderLoss::kLost) {
    local_ops =
        MakeRepairOps(missing, spaces_, profiles_, positions_, *sync_clock_);
  }
  for (SyncOp& op : DiffLibraryToOps(base_spaces_, base_profiles_, spaces_,
                                     profiles_, positions_, *sync_clock_)) {
    local_ops.push_back(std::move(op));
  }
  if (!local_ops.empty()) {
    for (const SyncOp& op : local_ops) {
      ops.push_back(op.Clone());
    }
    KeepUnconfirmedBase(std::move(prior));
    WriteMergeBaseBeforeFirstAppend(LibraryObjectToText(
        SerializeLibrary(spaces_, active_space_, profiles_)));
    PostOpAppend(std::move(local_ops), /*count_in_appends_posted=*/false,
                 "OnSyncRead");
  }
  last_sync_time_ = base::Time::Now();
  ReplayResult merged = ReplayOps(ops, positions_);
  AdoptMergedLibrary(std::move(merged));
}

void LibraryModel::OnSteadySyncRead(int64_t appends_at_post,
                                    SyncFolderRead read) {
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
  // An empty listing equals the fingerprint of a folder never merged, yet
  // it is checked too: it is what a folder emptied since shows.
  MissingEntities missing;
  FolderLoss loss = FolderLoss::kNone;
  if (read.fingerprint != folder_fingerprint_ || read.fingerprint.empty()) {
    loss = CheckFolderLoss(read, missing);
    if (loss == FolderLoss::kWaiting) {
      // Read again only when the listing changes.
      folder_fingerprint_ = read.fingerprint;
      return;
    }
  }
  if (IsCompactionDue()) {
    CompactOwnLog(read.ops);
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
  positions_ = std::move(positions);
  AdoptMergedLibrary(std::move(merged));
}

void LibraryModel::AdoptMergedLibrary(ReplayResult merged) {
  KeepProfileBindings(spaces_, merged.spaces);
  // Compared with what comes out below in place of their texts: the library
  // text is equal exactly when these are.
  std::vector<LibrarySpace> before_spaces =
      std::exchange(spaces_, std::move(merged.spaces));
  std::vector<LibraryProfile> before_profiles =
      std::exchange(profiles_, std::move(merged.profiles));
  const std::string before_active = active_space_;
  base_spaces_ = spaces_;
  base_profiles_ = profiles_;
  if (spaces_.empty()) {
    EnsureSpaceForProfile("Default");
  }
  if (!FindSpace(active_space_) && !spaces_.empty()) {
    active_space_ = spaces_.front().id;
  }
  Save();
  if (spaces_ != before_spaces || profiles_ != before_profiles ||
      active_space_ != before_active) {
    NotifyLibraryChanged();
  }
}

void LibraryModel::CompactOwnLog(SyncOpList& ops) {
  const base::Time now = base::Time::Now();
  last_compaction_ = now;
  const int64_t cutoff =
      (now - GetSyncSettleTime()).InMillisecondsSinceUnixEpoch();
  SyncOpList kept = CompactOps(ops, device_id_, cutoff);

  uint64_t old_lines = 0;
  uint64_t old_size = 0;
  for (const SyncOp& op : ops) {
    if (!IsOwnOp(op, device_id_)) {
      continue;
    }
    ++old_lines;
    old_size += base::WriteJsonWithOptions(op, 0, kOpLineMaxDepth)
                    .value_or(std::string())
                    .size() +
                1;
  }
  std::string text = JoinOpLines(kept);
  const uint64_t new_size = text.size();
  if (!IsCompactionWorthWriting(old_size, new_size)) {
    return;
  }
  LOG(INFO) << "halvex: compacting this device's sync log from " << old_lines
            << " lines (" << old_size << " bytes) to " << kept.size() << " ("
            << new_size << ")";
  task_runner_->PostTask(
      PostedBy("CompactOwnLog"),
      base::BindOnce(&WriteCompactedLog, OpLogPath(sync_folder_, device_id_),
                     std::move(text)));
  std::erase_if(ops, [&](const SyncOp& op) { return IsOwnOp(op, device_id_); });
  for (SyncOp& op : kept) {
    ops.push_back(std::move(op));
  }
}

void LibraryModel::BackUpLibraryBeforeReplacing() {
  std::string text =
      LibraryObjectToText(SerializeLibrary(spaces_, active_space_, profiles_));
  if (text.empty()) {
    return;
  }
  task_runner_->PostTask(PostedBy("OnSyncRead"),
                         base::BindOnce(&WriteBackup,
                                        library_path_.DirName().Append(
                                            MakeBackupName("before-switch")),
                                        std::move(text)));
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
    folder_fingerprint_.clear();
    sync_folder_.clear();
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
  std::string text =
      LibraryObjectToText(SerializeLibrary(spaces_, active_space_, profiles_));
  task_runner_->PostTaskAndReplyWithResult(
      PostedBy("MoveTo"),
      base::BindOnce(&CheckSyncFolderChoice, library_path_, folder,
                     static_cast<SyncFolderMode>(mode), std::move(text)),
      base::BindOnce(&LibraryModel::OnSyncFolderExamined,
                     weak_factory_.GetWeakPtr(), std::move(callback)));
}

void LibraryModel::OnSyncFolderExamined(
    base::OnceCallback<void(int32_t)> callback,
    SyncFolderCheck check) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  switching_folder_ = false;
  if (check.code != SyncFolderResult::kDone) {
    std::move(callback).Run(base::to_underlying(check.code));
    return;
  }
  sync_timer_.Stop();
  sync_enabled_ = false;
  sync_clock_.reset();
  folder_fingerprint_.clear();
  sync_folder_ = check.folder;
  sync_folder_missing_ = false;
  last_sync_time_ = base::Time();
  sync_placeholder_count_ = 0;
  sync_file_count_ = 0;
  device_id_ = check.device_id;
  positions_.clear();
  base_spaces_.clear();
  base_profiles_.clear();
  ResetOpAppends();

  if (!check.ops.empty()) {
    SyncOpList copy = CloneOps(check.ops);
    ReplayResult replayed = ReplayOps(copy, positions_);
    base_spaces_ = replayed.spaces;
    base_profiles_ = replayed.profiles;
    if (check.take_folder_library) {
      KeepProfileBindings(spaces_, replayed.spaces);
      spaces_ = std::move(replayed.spaces);
      profiles_ = std::move(replayed.profiles);
      profile_map_.clear();
      SaveProfileMap();
    }
  } else if (check.take_folder_library && check.library) {
    std::string ignored_active_space;
    spaces_ = ParseLibrarySpaces(*check.library, &ignored_active_space);
    profiles_ = ParseLibraryProfiles(*check.library);
  }
  if (!FindSpace(active_space_) && !spaces_.empty()) {
    active_space_ = spaces_.front().id;
  }
  has_merge_base_ = true;
  EnableSync(check.ops);
  Save();
  NotifyLibraryChanged();
  std::move(callback).Run(base::to_underlying(SyncFolderResult::kDone));
}

}  // namespace halvex
