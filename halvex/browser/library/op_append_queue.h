// OpAppendQueue: the appends of this device's local operations to its log
// in the sync folder, from their posting until the log is known to hold
// them. An append whose write fails is kept and its operations ride on the
// next append; until an append is confirmed, its operations stay readable
// (UnconfirmedOps) so that a merge does not undo them.
//
// Lives on the UI sequence: every method is called there (checked) and every
// reply comes back there. The writes run on the library's background runner,
// through the SyncLedger the queue owns there; the library and merge-base
// writes go through it too, since the merge base they record depends on
// which appends failed.
#ifndef HALVEX_BROWSER_LIBRARY_OP_APPEND_QUEUE_H_
#define HALVEX_BROWSER_LIBRARY_OP_APPEND_QUEUE_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/sync_op.h"

namespace halvex {

class SyncLedger;

class OpAppendQueue {
 public:
  // Runs when an append has reached the log and no other is in flight or
  // failed; `carried_failed` tells whether it carried the operations of
  // earlier failed appends.
  using AllConfirmedCallback =
      base::RepeatingCallback<void(bool carried_failed)>;

  OpAppendQueue(scoped_refptr<base::SequencedTaskRunner> task_runner,
                AllConfirmedCallback on_all_confirmed);
  OpAppendQueue(const OpAppendQueue&) = delete;
  OpAppendQueue& operator=(const OpAppendQueue&) = delete;
  // The ledger goes once the tasks posted to it have run.
  ~OpAppendQueue();

  // Some append is in flight or has failed.
  bool has_unconfirmed() const;
  bool has_failed() const;
  // The operations of the appends in flight, then of the failed ones, each
  // group by append number.
  std::vector<const SyncOpList*> UnconfirmedOps() const;
  // The same lists, shared: they never change while they are kept, so that
  // the background runner may read them while they are.
  std::vector<std::shared_ptr<const SyncOpList>> SharedUnconfirmedOps() const;
  size_t unconfirmed_op_count() const;
  // The number of the last append posted; 0 before the first.
  int64_t last_append_id() const { return next_append_id_; }

  // Posts the append of the failed appends' operations and then `ops` to the
  // log at `log_path`, as one append that covers the failed ones. Returns
  // false, posting nothing, when there are no operations.
  bool Post(const base::FilePath& log_path,
            SyncOpList ops,
            const base::Location& from);

  // Posts SyncLedger::WriteLibraryAndMergeBase, with `attempts` for
  // library.json; `reply` gets its result.
  void PostLibraryAndMergeBaseWrite(const base::Location& from,
                                    const base::FilePath& library_path,
                                    std::string text,
                                    std::string base_text,
                                    std::string fallback_text,
                                    base::OnceCallback<void(bool)> reply,
                                    int attempts = kFileWriteAttempts);
  // The same with the merge base made on the background runner:
  // `make_base_text` runs there before the writes, given the library text,
  // and returns the merge base text.
  void PostLibraryAndMergeBaseWrite(
      const base::Location& from,
      const base::FilePath& library_path,
      std::string text,
      base::OnceCallback<std::string(const std::string&)> make_base_text,
      std::string fallback_text,
      base::OnceCallback<void(bool)> reply,
      int attempts = kFileWriteAttempts);
  // The same with library.json's text made there too: `make_text` runs
  // first.
  void PostLibraryAndMergeBaseWrite(
      const base::Location& from,
      const base::FilePath& library_path,
      base::OnceCallback<std::string()> make_text,
      base::OnceCallback<std::string(const std::string&)> make_base_text,
      std::string fallback_text,
      base::OnceCallback<void(bool)> reply,
      int attempts = kFileWriteAttempts);
  // Posts SyncLedger::TurnOffSync.
  void PostTurnOffSync(const base::Location& from,
                       const base::FilePath& library_folder);
  // The load found a merge base for the current folder on disk.
  void PostMergeBaseFound(const base::Location& from);

  // Forgets every append not yet confirmed (sync off, another folder): their
  // replies are ignored, and a new ledger takes the old one's place.
  void Reset();

 private:
  // One append. `covers` holds its own number and those of the earlier
  // failed appends whose operations it carries again.
  struct OpAppend {
    OpAppend();
    OpAppend(OpAppend&&) noexcept;
    OpAppend& operator=(OpAppend&&) noexcept;
    ~OpAppend();
    // Shared with the background runner, which writes their lines.
    std::shared_ptr<const SyncOpList> ops;
    std::set<int64_t> covers;
  };

  void OnAppended(int64_t append_id, bool appended);

  scoped_refptr<base::SequencedTaskRunner> task_runner_;
  AllConfirmedCallback on_all_confirmed_;
  // Appends posted whose outcome has not come back, and those that failed
  // and ride on the next append, by append number.
  std::map<int64_t, OpAppend> in_flight_;
  std::map<int64_t, OpAppend> failed_;
  int64_t next_append_id_ = 0;
  // Lives on task_runner_: every task posted here uses it there.
  std::unique_ptr<SyncLedger> ledger_;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<OpAppendQueue> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_OP_APPEND_QUEUE_H_
