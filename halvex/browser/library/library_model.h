// LibraryModel: the process-wide library of spaces, favorites and library
// profiles that every Halvex window shares, kept in <user-data>/Halvex/.
//
// The model lives on the UI sequence: every method is called there (checked)
// and every reply comes back there. Its file work runs on its background
// runner (task_runner()); the appends to this device's sync log and the
// writes that depend on them go through its OpAppendQueue.
#ifndef HALVEX_BROWSER_LIBRARY_LIBRARY_MODEL_H_
#define HALVEX_BROWSER_LIBRARY_LIBRARY_MODEL_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "base/values.h"
#include "halvex/browser/library/folder_loss.h"
#include "halvex/browser/library/folder_snapshot_memo.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_records.h"
#include "halvex/browser/library/op_append_queue.h"
#include "halvex/browser/library/sync_op.h"
#include "url/gurl.h"

namespace halvex {

class DeviceTabsSyncClient;
class SyncClock;
struct FirstSyncInputs;
struct FirstUpload;
struct MergeBase;
struct AdoptedLibraryText;
struct OpMaxima;
struct OwnLogCompaction;
struct PreparedFirstSyncRead;
struct PreparedFolderSwitch;
struct PreparedSyncMerge;
struct PreparedSyncRead;
struct ReplayResult;
struct SyncMergeInputs;
struct SyncFolderCheck;
struct SyncFolderRead;

class LibraryModel {
 public:
  class Observer : public base::CheckedObserver {
   public:
    ~Observer() override;
    // After the load, after every committed change and after every merge.
    virtual void OnLibraryChanged() = 0;
  };

  // The time between two reads of the sync folder.
  static constexpr base::TimeDelta kSyncPeriod = base::Seconds(5);

  // The process-wide instance, created on the first call over the
  // platform's user-data directory and never destroyed.
  static LibraryModel* Get();

  // An independent instance over `user_data_dir`, for tests. It loads
  // <user_data_dir>/Halvex/library.json like the process-wide one.
  static std::unique_ptr<LibraryModel> CreateForTesting(
      const base::FilePath& user_data_dir);
  // Makes Get() answer `model` (null: the process-wide instance again), so
  // that code under test which asks for the library gets a test one.
  static void SetForTesting(LibraryModel* model);

  LibraryModel(const LibraryModel&) = delete;
  LibraryModel& operator=(const LibraryModel&) = delete;
  ~LibraryModel();

  // Read access. The lookups return pointers into the model's lists, valid
  // until the next mutation, load or merge.
  bool loaded() const { return loaded_; }
  const std::vector<LibrarySpace>& spaces() const { return spaces_; }
  const std::vector<LibraryProfile>& profiles() const { return profiles_; }
  const std::string& active_space() const { return active_space_; }
  const base::FilePath& sync_folder() const { return sync_folder_; }
  bool sync_enabled() const { return sync_enabled_; }
  const std::string& device_id() const { return device_id_; }
  bool sync_folder_missing() const { return sync_folder_missing_; }
  base::Time last_sync_time() const { return last_sync_time_; }
  int64_t sync_placeholder_count() const { return sync_placeholder_count_; }
  int64_t sync_file_count() const { return sync_file_count_; }
  // The runner of every file task of the library and of the device tabs.
  const scoped_refptr<base::SequencedTaskRunner>& task_runner() const {
    return task_runner_;
  }
  const base::FilePath& library_path() const { return library_path_; }

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);
  void NotifyLibraryChanged();
  // Differs from every earlier value, of this model or any other, once the
  // spaces or their nodes may have changed (inside a batch too) or been
  // replaced; what was read from the library under one value stays valid
  // while it is unchanged.
  uint64_t change_stamp() const { return change_stamp_; }

  const LibrarySpace* FindSpace(std::string_view space_id) const;
  // The space's top-level nodes in stored order; empty before the library
  // is loaded and for an unknown space. Valid until the next change.
  const std::vector<LibraryNode>& GetSpaceNodes(
      std::string_view space_id) const;
  const LibraryNode* FindNode(std::string_view node_id) const;
  const LibraryNode* FindEntry(std::string_view node_id) const;
  const std::string& GetSpaceProfile(std::string_view space_id) const;

  // Spaces.
  std::string CreateSpace(const std::u16string& name,
                          const std::string& local_profile,
                          const std::string& icon,
                          const std::string& color);
  void RemoveSpace(std::string_view space_id);
  void RenameSpace(std::string_view space_id, const std::u16string& name);
  void SetSpaceIcon(std::string_view space_id, const std::string& icon);
  void SetSpaceColor(std::string_view space_id, const std::string& color);
  bool MoveSpace(std::string_view space_id, size_t index);
  void SetActiveSpace(std::string_view space_id);

  // Entries and folders.
  std::string AddEntry(std::string_view space_id,
                       const std::u16string& title,
                       const GURL& url,
                       std::string_view parent_id,
                       int32_t index);
  std::string AddFolder(std::string_view space_id,
                        const std::u16string& title,
                        std::string_view parent_id,
                        int32_t index);
  void RemoveNode(std::string_view node_id);
  int32_t MoveNode(std::string_view node_id,
                   std::string_view new_parent_id,
                   int32_t index);
  bool MoveNodeToSpace(std::string_view node_id, std::string_view space_id);
  void RenameNode(std::string_view node_id, const std::u16string& title);
  // Refused (nothing changes) when `url` is not valid: such an entry could
  // not be read back from library.json.
  void UpdateEntry(std::string_view entry_id,
                   const std::u16string& title,
                   const GURL& url);

  // Batches nest; the outermost EndBatch commits what changed inside.
  void BeginBatch();
  void EndBatch();

  void RequestSave();
  void SaveIfPending();
  void WriteCurrentSpace();
  void Save();

  // Library profiles.
  std::u16string GetProfileName(std::string_view profile_id) const;
  std::string FindProfileIdForLocalProfile(
      std::string_view local_profile) const;
  std::string EnsureProfileForLocalProfile(const std::string& local_profile,
                                           const std::u16string& display_name);
  void SetSpaceProfile(std::string_view space_id,
                       const std::string& local_profile);
  void RenameLocalProfile(std::string_view local_profile,
                          const std::u16string& name);
  bool RemoveLocalProfile(std::string_view local_profile);
  const LibrarySpace* EnsureSpaceForProfile(const std::string& local_profile);
  void SaveProfileMap();
  bool Normalize();

  // The repeating read of the sync folder, started by the load when a sync
  // folder is configured.
  void StartSync();
  void SyncNow();

  // Switches the sync folder (`mode` is a SyncFolderMode's value) or, given
  // an empty folder, turns sync off; `callback` gets a SyncFolderResult's
  // value, at once or when the folder has been examined.
  void MoveTo(const base::FilePath& folder,
              int32_t mode,
              base::OnceCallback<void(int32_t)> callback);
  // The next read compacts this device's log.
  bool IsCompactionDue() const;
  // The device tabs' side of the sync read; none until they register.
  void SetDeviceTabsSyncClient(DeviceTabsSyncClient* client);

  // State for tests.
  const std::map<std::string, std::string>& profile_map_for_testing() const {
    return profile_map_;
  }
  bool has_merge_base_for_testing() const { return has_merge_base_; }
  const std::vector<LibrarySpace>& base_spaces_for_testing() const {
    return base_spaces_;
  }
  const std::vector<LibraryProfile>& base_profiles_for_testing() const {
    return base_profiles_;
  }
  const std::map<std::string, std::string>& positions_for_testing() const {
    return positions_;
  }
  bool save_timer_running_for_testing() const {
    return save_timer_.IsRunning();
  }
  // The last library.json write failed; the next save, sync poll or quit
  // writes it again.
  bool save_failed_for_testing() const { return save_failed_; }
  bool sync_timer_running_for_testing() const {
    return sync_timer_.IsRunning();
  }
  const base::FilePath& library_path_for_testing() const {
    return library_path_;
  }
  // Local operations not yet known to be in this device's log.
  size_t unconfirmed_op_count_for_testing() const;
  // Takes `read` as the reply of a read posted now, merged on the UI
  // sequence.
  void OnSyncReadForTesting(SyncFolderRead read);
  // The background half of a read posted now, run on the calling sequence,
  // and then the reply of that read (benchmarks time the UI side of a merge
  // with the second).
  PreparedSyncRead PrepareSyncReadForTesting(SyncFolderRead read) const;
  void OnPreparedSyncReadForTesting(PreparedSyncRead prepared);
  // The background half of a first read (sync still off), and its reply.
  PreparedFirstSyncRead PrepareFirstSyncReadForTesting(
      SyncFolderRead read) const;
  void OnPreparedFirstSyncReadForTesting(PreparedFirstSyncRead prepared);
  // The same reply, with the diff of the local changes that it takes for the
  // background runner returned instead of posted (null when it takes none);
  // DiffFirstUpload is the background half, and the second call the reply
  // of the diff.
  std::unique_ptr<FirstUpload> OnPreparedFirstSyncReadKeepingUploadForTesting(
      PreparedFirstSyncRead prepared);
  void OnFirstUploadDiffedForTesting(std::unique_ptr<FirstUpload> upload);
  // Run right before and right after the save that follows the adoption of
  // a merge (benchmarks time that save with it).
  void SetMergeSaveProbeForTesting(base::RepeatingClosure probe) {
    merge_save_probe_ = std::move(probe);
  }

 private:
  // A node found for a change, with its space.
  struct NodeInSpace {
    LibrarySpace* space = nullptr;
    LibraryNodeLocation location;
  };

  // What a read lacks of the merge base.
  enum class FolderLoss {
    // The logs hold every entity of the merge base whole.
    kNone,
    // Entities are missing while logs are not downloaded or could not be
    // read: no merge now.
    kWaiting,
    // Entities are missing for good: the folder was deleted, emptied or
    // lost logs.
    kLost,
  };

  explicit LibraryModel(const base::FilePath& user_data_dir);

  void OnLoaded(LoadedLibraryFiles files);
  // The reply of the library.json write of save number `save_id`.
  void OnLibraryWritten(int64_t save_id, bool written);
  // The reply of current_space.json's write number `write_id` of `space`.
  void OnCurrentSpaceWritten(int64_t write_id, std::string space, bool written);
  void RetryFailedSave();
  // Posts the write of library.json and of sync_base.json holding the
  // unconfirmed merge base (the one before the appends about to be posted),
  // ahead of the first append to a folder whose merge base is not on disk.
  void WriteMergeBaseBeforeFirstAppend(std::string text);
  // Saves and notifies outside a batch; marks the change pending inside.
  void Commit();
  // Takes a new change stamp.
  void MarkChanged();
  // Inserts a new entry or folder at `index` of the space's top level or of
  // the folder `parent_id`, stamped with the current time; returns its id,
  // or empty when the space or the parent folder does not exist.
  std::string AddNode(std::string_view space_id,
                      std::string_view parent_id,
                      int32_t index,
                      LibraryNode node);

  LibrarySpace* FindMutableSpace(std::string_view space_id);
  // The node with `node_id` in the first space that holds it.
  NodeInSpace FindMutableNode(std::string_view node_id);

  // The sync cycle (library_model_sync.cc).
  void EnableSync(std::unique_ptr<SyncClock> clock);
  // (Re)starts the repeating read of the sync folder, kSyncPeriod apart.
  void StartSyncTimer();
  // Save, each write made up to `write_attempts` times in place.
  void SaveWithAttempts(int write_attempts);
  // The steps of Save with a sync folder and a merge base, given the
  // library text.
  void SaveWithSync(std::string text, int write_attempts);
  // Posts the write of library.json and then, when that succeeds, of
  // sync_base.json (`fallback_text` while appends have failed).
  void PostLibraryAndMergeBaseWrite(std::string text,
                                    std::string base_text,
                                    std::string fallback_text,
                                    int write_attempts);
  // `diff_first_upload_here`: a first read's local changes are diffed on
  // this sequence, at once, instead of on the background runner.
  void OnSyncRead(int64_t appends_at_post,
                  SyncFolderRead read,
                  std::unique_ptr<PreparedSyncMerge> merge = nullptr,
                  bool diff_first_upload_here = false);
  void OnPreparedSyncRead(int64_t appends_at_post, PreparedSyncRead prepared);
  // The reply of a first read, prepared on the background runner.
  void OnPreparedFirstSyncRead(PreparedFirstSyncRead prepared);
  // What every read's reply does before its merge; false when the read is
  // not to be merged.
  bool BeginSyncRead(SyncFolderRead& read);
  // What the background half of a first read takes of the model, now.
  FirstSyncInputs MakeFirstSyncInputs() const;
  // Posts the replay of `read` (this device's operations replaced by those
  // `compaction` kept, when given) with the unconfirmed operations, after
  // the model checked the read for loss and appended what it had to; the
  // reply adopts the result if nothing changed meanwhile, and reads the
  // folder again otherwise.
  void PostMergeOnBackground(SyncFolderRead read,
                             std::unique_ptr<OwnLogCompaction> compaction);
  void OnBackgroundMerge(int64_t appends_at_post, PreparedSyncRead prepared);
  // What the background half of a merge takes of the model, now.
  SyncMergeInputs MakeSyncMergeInputs() const;
  // Whether a merge prepared from the model as it was still holds: the same
  // folder, fingerprint and compaction, and no append since.
  bool PreparedMergeApplies(const PreparedSyncMerge& merge) const;
  // The two halves of OnSyncRead: the first read since the load or since
  // the folder was configured, which turns sync on, and every later read,
  // which merges. A first read whose local changes must be diffed returns
  // them taken for the diff, and turns sync on when the diff is adopted.
  std::unique_ptr<FirstUpload> OnFirstSyncRead(PreparedFirstSyncRead prepared);
  // What the first read does after its local operations are made: turns
  // sync on with `clock`, adopts the compaction, appends `local_ops` after
  // library.json and the merge base before them (the unconfirmed merge
  // base, when kept) and posts the merge.
  // `library_text` is library.json's text, made from the library as it is
  // now when not given.
  void AppendFirstSyncChanges(PreparedFirstSyncRead prepared,
                              std::unique_ptr<SyncClock> clock,
                              SyncOpList local_ops,
                              std::optional<std::string> library_text);
  // The library taken for the diff of a first read's local changes from
  // `base`, which the model lends it; `repair` ops for `missing` first.
  std::unique_ptr<FirstUpload> TakeFirstUpload(PreparedFirstSyncRead read,
                                               bool repair,
                                               MissingEntities missing,
                                               std::shared_ptr<MergeBase> base);
  // The diff of `upload` on the background runner (nothing when null), and
  // on this sequence.
  void PostFirstUpload(std::unique_ptr<FirstUpload> upload);
  void DiffFirstUploadHere(std::unique_ptr<FirstUpload> upload);
  // A new upload taking the library as it is now, for the read, loss and
  // merge base of `upload`, which is destroyed off this sequence.
  std::unique_ptr<FirstUpload> RetakeFirstUpload(
      std::unique_ptr<FirstUpload> upload);
  // The reply of the diff: adopted when the library, the folder, the
  // device and the appends are still those it was taken from; else made
  // again from the library as it is now (at the next SyncNow while a batch
  // is open or a folder is examined).
  void OnFirstUploadDiffed(std::unique_ptr<FirstUpload> upload);
  bool FirstUploadApplies(const FirstUpload& upload) const;
  void AdoptFirstUpload(std::unique_ptr<FirstUpload> upload);
  // Forgets the first upload taken, if any (sync off, another folder); its
  // diff's reply is then ignored.
  void DropFirstUpload();
  void OnSteadySyncRead(int64_t appends_at_post,
                        SyncFolderRead read,
                        std::unique_ptr<PreparedSyncMerge> merge);
  // OnSteadySyncRead but for the destruction of what it is given: merges
  // with `merge` when it still holds, and takes from `read` and `merge`
  // what it needs.
  void MergeSteadySyncRead(int64_t appends_at_post,
                           SyncFolderRead& read,
                           std::unique_ptr<PreparedSyncMerge>& merge);
  // `prepared`, when given, is the merge `merged` was made by on the
  // background runner: the save after the adoption takes the position map's
  // JSON it made when it found no key to mend, and the library text it made
  // when the library is still the one it made it for.
  void AdoptMergedLibrary(ReplayResult merged,
                          PreparedSyncMerge* prepared = nullptr);
  // In the save right after a merge's adoption: the library text made with
  // the merge, when it is the text of the library as it is now.
  std::optional<std::string> TakeAdoptedLibraryText();
  void CompactOwnLog(SyncOpList& ops);
  // Notes the compaction of this device's log and posts the write of the
  // compacted log when it is worth writing (then true).
  bool AdoptOwnLogCompaction(OwnLogCompaction& compaction);
  void OnSyncFolderExamined(base::OnceCallback<void(int32_t)> callback,
                            PreparedFolderSwitch prepared);
  // Posts the append of `ops`, with the operations of failed appends, to
  // this device's log; `from` names the posting operation.
  void PostOpAppend(SyncOpList ops,
                    bool count_in_appends_posted,
                    const char* from);
  // Every append has reached the log: the merge base on disk may be the
  // current one again.
  void OnAllOpsAppended(bool carried_failed);
  // Forgets every append not yet confirmed (sync off, new folder).
  void ResetOpAppends();
  // The entities of the merge base that `read` does not hold whole, in
  // `missing`, and what that means for the merge (logged once per loss).
  // `presence`, when given, is what the read and the unconfirmed appends
  // hold, noted already.
  FolderLoss CheckFolderLoss(const SyncFolderRead& read,
                             const EntityPresenceMap* presence,
                             MissingEntities& missing);
  // The merge base, as sync_base.json holds it, with the hash of `text`.
  std::string MakeMergeBaseText(
      const std::vector<LibrarySpace>& spaces,
      const std::vector<LibraryProfile>& profiles,
      const std::map<std::string, std::string>& positions,
      const std::string& text) const;
  // Writes a copy of the library the folder's replaced (given, with the
  // active space of the time), and destroys it, on the background runner.
  void BackUpReplacedLibrary(std::vector<LibrarySpace> spaces,
                             std::vector<LibraryProfile> profiles);
  // The merge base, when no append is outstanding: what a diff about to be
  // appended starts from.
  std::unique_ptr<MergeBase> SnapshotBaseIfConfirmed() const;
  // sync_base.json before sync is on, naming library.json's `text`: the
  // merge base loaded, or the one lent to a first upload.
  std::string MakeMergeBaseTextBeforeSync(const std::string& text) const;
  // Keeps `prior` as the last confirmed merge base when an append follows.
  void KeepUnconfirmedBase(std::unique_ptr<MergeBase> prior);

  // Set on the instance of LibraryModel::Get: only it creates the device
  // tabs when it has loaded.
  bool is_process_instance_ = false;
  scoped_refptr<base::SequencedTaskRunner> task_runner_;
  base::FilePath library_path_;
  base::FilePath snapshot_path_;
  // What the sync folder's library.json last was from this Mac's side.
  scoped_refptr<FolderSnapshotMemo> folder_snapshot_memo_ =
      base::MakeRefCounted<FolderSnapshotMemo>();
  base::FilePath sync_folder_;

  bool sync_folder_missing_ = false;
  base::Time last_sync_time_;
  int64_t sync_placeholder_count_ = 0;
  int64_t sync_file_count_ = 0;
  bool switching_folder_ = false;

  bool loaded_ = false;
  int32_t batch_depth_ = 0;
  uint64_t change_stamp_ = 0;
  // Saves posted, and whether the library.json write of the last one
  // failed (the save is then still pending).
  int64_t saves_posted_ = 0;
  bool save_failed_ = false;
  // The active space that current_space.json is known to hold (read at the
  // load, or written since); nothing while a write of it is on its way or
  // after one failed. Only another one is written.
  std::optional<std::string> current_space_on_disk_;
  int64_t current_space_writes_posted_ = 0;
  // A failed save is tried again by `save_retry_timer_`, each time after
  // twice the delay before, up to a minute; a save at quit retries in place
  // instead, since nothing runs after it (SaveWithAttempts).
  base::OneShotTimer save_retry_timer_;
  base::TimeDelta save_retry_delay_;
  // The save that follows the adoption of a merge is running: the merge base
  // is a replayed library; and the position map's JSON when the merge found
  // no key to mend.
  bool saving_merged_library_ = false;
  std::optional<std::string> settled_positions_json_;
  // The change stamp right after the adoption of the last merge, when the
  // library equaled the merge base, and the library text made with that
  // merge, while its save runs.
  uint64_t adopted_stamp_ = 0;
  std::unique_ptr<AdoptedLibraryText> adopted_library_text_;
  // The merge base loaded or written is on disk for the current folder.
  bool merge_base_on_disk_ = false;
  bool pending_change_ = false;
  std::string active_space_;
  std::vector<LibrarySpace> spaces_;
  std::vector<LibraryProfile> profiles_;
  std::map<std::string, std::string> profile_map_;
  bool sync_enabled_ = false;
  bool has_merge_base_ = false;
  std::string device_id_;
  std::unique_ptr<SyncClock> sync_clock_;
  std::vector<LibrarySpace> base_spaces_;
  std::vector<LibraryProfile> base_profiles_;
  std::map<std::string, std::string> positions_;
  int64_t appends_posted_ = 0;
  std::string folder_fingerprint_;
  base::RepeatingTimer sync_timer_;
  base::OneShotTimer save_timer_;
  base::Time last_compaction_;

  // Appends of local operations not yet known to be in the log.
  OpAppendQueue append_queue_;
  // The merge base as it was before the first append not yet confirmed:
  // what sync_base.json records while some local operations may be missing
  // from the log, so that a restart appends them again.
  // Shared with the background runner, which makes its text; never changed
  // once kept.
  std::shared_ptr<const MergeBase> unconfirmed_base_;
  // While the local changes of the first read are diffed off this sequence
  // or wait to be diffed again: the merge base lent to the diff (the
  // model's merge base lists and position map stay empty meanwhile),
  // whether a diff is in flight, and the upload waiting for the next
  // SyncNow to be diffed again.
  std::shared_ptr<MergeBase> first_upload_base_;
  bool first_upload_in_flight_ = false;
  std::unique_ptr<FirstUpload> parked_first_upload_;
  // A read that lacked merged entities while logs were still downloading
  // has been logged.
  bool folder_loss_logged_ = false;
  DeviceTabsSyncClient* device_tabs_ = nullptr;
  base::RepeatingClosure merge_save_probe_;

  base::ObserverList<Observer> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<LibraryModel> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_LIBRARY_MODEL_H_
