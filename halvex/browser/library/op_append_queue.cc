/*
 * Tracks appends of local operations from posting to confirmation, and posts the ledger's file
 * work to the background runner. Post puts an append in `in_flight_`; OnAppended then drops it or
 * moves it to `failed_`, from where the next Post takes it up again. The ledger is made and
 * replaced on the UI sequence but used and deleted only by tasks on the runner, so their posting
 * order is also the order in which it sees them.
 */
#include "halvex/browser/library/op_append_queue.h"

#include <utility>

#include "base/functional/bind.h"
#include "halvex/browser/library/sync_ledger.h"

namespace halvex {

OpAppendQueue::OpAppend::OpAppend() = default;
OpAppendQueue::OpAppend::OpAppend(OpAppend&&) noexcept = default;
OpAppendQueue::OpAppend& OpAppendQueue::OpAppend::operator=(
    OpAppend&&) noexcept = default;
OpAppendQueue::OpAppend::~OpAppend() = default;

OpAppendQueue::OpAppendQueue(
    scoped_refptr<base::SequencedTaskRunner> task_runner,
    AllConfirmedCallback on_all_confirmed)
    : task_runner_(std::move(task_runner)),
      on_all_confirmed_(std::move(on_all_confirmed)),
      ledger_(std::make_unique<SyncLedger>()) {}

// Tasks already posted hold the ledger as a raw pointer. Its deletion is queued behind them on the
// same runner, so it outlives them.
OpAppendQueue::~OpAppendQueue() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  task_runner_->DeleteSoon(FROM_HERE, std::move(ledger_));
}

bool OpAppendQueue::has_unconfirmed() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return !in_flight_.empty() || !failed_.empty();
}

bool OpAppendQueue::has_failed() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return !failed_.empty();
}

// The pointers are borrowed from the queue. They hold only until the next Post, Reset or reply,
// any of which may drop a list; SharedUnconfirmedOps is for readers that need them longer.
std::vector<const SyncOpList*> OpAppendQueue::UnconfirmedOps() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<const SyncOpList*> lists;
  lists.reserve(in_flight_.size() + failed_.size());
  for (const auto* appends : {&in_flight_, &failed_}) {
    for (const auto& [id, append] : *appends) {
      lists.push_back(append.ops.get());
    }
  }
  return lists;
}

std::vector<std::shared_ptr<const SyncOpList>>
OpAppendQueue::SharedUnconfirmedOps() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<std::shared_ptr<const SyncOpList>> lists;
  lists.reserve(in_flight_.size() + failed_.size());
  for (const auto* appends : {&in_flight_, &failed_}) {
    for (const auto& [id, append] : *appends) {
      lists.push_back(append.ops);
    }
  }
  return lists;
}

size_t OpAppendQueue::unconfirmed_op_count() const {
  size_t count = 0;
  for (const SyncOpList* ops : UnconfirmedOps()) {
    count += ops->size();
  }
  return count;
}

// If appends 1 and 2 have failed, the next one is number 3: it writes the operations of 1, of 2
// and then the new ones, and covers {1, 2, 3}. Should it fail too, append 4 takes over that whole
// set and covers {1, 2, 3, 4}.
bool OpAppendQueue::Post(const base::FilePath& log_path,
                         SyncOpList ops,
                         const base::Location& from) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  OpAppend append;
  SyncOpList all;
  // The map is ordered by append number, so the older operations come first in the new list.
  for (auto& [id, failed] : failed_) {
    append.covers.insert(failed.covers.begin(), failed.covers.end());
    // Failed lists may still be read by a merge posted before: copied.
    for (const SyncOp& op : *failed.ops) {
      all.push_back(op.Clone());
    }
  }
  failed_.clear();
  if (all.empty()) {
    all = std::move(ops);
  } else {
    for (SyncOp& op : ops) {
      all.push_back(std::move(op));
    }
  }
  // Only reached with an empty list when nothing had failed, as no append is ever posted without
  // operations. No number is used up.
  if (all.empty()) {
    return false;
  }
  append.ops = std::make_shared<const SyncOpList>(std::move(all));
  const int64_t append_id = ++next_append_id_;
  append.covers.insert(append_id);
  // The lines are made on the background runner, right before the write.
  task_runner_->PostTaskAndReplyWithResult(
      from,
      base::BindOnce(
          [](SyncLedger* ledger, const base::FilePath& log_path,
             std::shared_ptr<const SyncOpList> ops, int64_t append_id,
             const std::set<int64_t>& covers) {
            return ledger->AppendOps(log_path, JoinOpLines(*ops), append_id,
                                     covers);
          },
          base::Unretained(ledger_.get()), log_path, append.ops, append_id,
          append.covers),
      base::BindOnce(&OpAppendQueue::OnAppended, weak_factory_.GetWeakPtr(),
                     append_id));
  // The task got its own copies of the list pointer and of `covers` above, so moving the append
  // away here does not affect it. The reply comes back to this sequence and so cannot run before
  // the entry is in place.
  in_flight_[append_id] = std::move(append);
  return true;
}

// The reply for one append. It is bound to a weak pointer, so it is dropped if the queue has been
// destroyed.
void OpAppendQueue::OnAppended(int64_t append_id, bool appended) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = in_flight_.find(append_id);
  if (it == in_flight_.end()) {
    // Forgotten by a reset meanwhile.
    return;
  }
  // Taken out of `in_flight_` before the check below, which would otherwise count this append as
  // unconfirmed.
  OpAppend append = std::move(it->second);
  in_flight_.erase(it);
  if (!appended) {
    // Kept, and carried by the next append: whoever posted it has moved on
    // past these operations, so nothing else would write them.
    failed_[append_id] = std::move(append);
    return;
  }
  // A success alone is not enough: if append 1 failed while 2 was on its way, the success of 2
  // runs no callback, since 1 still waits in `failed_`. `covers` holds at least the append's own
  // number, so a size above 1 means that it carried failed ones.
  if (!has_unconfirmed()) {
    on_all_confirmed_.Run(append.covers.size() > 1);
  }
}

void OpAppendQueue::PostLibraryAndMergeBaseWrite(
    const base::Location& from,
    const base::FilePath& library_path,
    std::string text,
    std::string base_text,
    std::string fallback_text,
    base::OnceCallback<void(bool)> reply,
    int attempts) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  task_runner_->PostTaskAndReplyWithResult(
      from,
      base::BindOnce(&SyncLedger::WriteLibraryAndMergeBase,
                     base::Unretained(ledger_.get()), library_path,
                     std::move(text), std::move(base_text),
                     std::move(fallback_text), attempts),
      std::move(reply));
}

void OpAppendQueue::PostLibraryAndMergeBaseWrite(
    const base::Location& from,
    const base::FilePath& library_path,
    std::string text,
    base::OnceCallback<std::string(const std::string&)> make_base_text,
    std::string fallback_text,
    base::OnceCallback<void(bool)> reply,
    int attempts) {
  // The finished text is wrapped in a callback that just returns it, so that the overload below
  // does the work for both.
  PostLibraryAndMergeBaseWrite(
      from, library_path,
      base::BindOnce([](std::string text) { return text; }, std::move(text)),
      std::move(make_base_text), std::move(fallback_text), std::move(reply),
      attempts);
}

void OpAppendQueue::PostLibraryAndMergeBaseWrite(
    const base::Location& from,
    const base::FilePath& library_path,
    base::OnceCallback<std::string()> make_text,
    base::OnceCallback<std::string(const std::string&)> make_base_text,
    std::string fallback_text,
    base::OnceCallback<void(bool)> reply,
    int attempts) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  task_runner_->PostTaskAndReplyWithResult(
      from,
      base::BindOnce(
          [](SyncLedger* ledger, const base::FilePath& library_path,
             base::OnceCallback<std::string()> make_text,
             base::OnceCallback<std::string(const std::string&)> make_base_text,
             const std::string& fallback_text, int attempts) {
            // The library text comes first because the merge base is made from it. Both callbacks
            // run on the background runner, so they must not use state that belongs to the UI
            // sequence.
            const std::string text = std::move(make_text).Run();
            const std::string base_text = std::move(make_base_text).Run(text);
            return ledger->WriteLibraryAndMergeBase(
                library_path, text, base_text, fallback_text, attempts);
          },
          base::Unretained(ledger_.get()), library_path, std::move(make_text),
          std::move(make_base_text), std::move(fallback_text), attempts),
      std::move(reply));
}

void OpAppendQueue::PostTurnOffSync(const base::Location& from,
                                    const base::FilePath& library_folder) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Goes to the ledger held at this moment: posted after a Reset, it would reach the new ledger
  // and not the one that served the earlier appends.
  task_runner_->PostTask(
      from, base::BindOnce(&SyncLedger::TurnOffSync,
                           base::Unretained(ledger_.get()), library_folder));
}

void OpAppendQueue::PostMergeBaseFound(const base::Location& from) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Posted instead of called directly, so that the ledger learns of it in order with the writes
  // around it.
  task_runner_->PostTask(from, base::BindOnce(&SyncLedger::MarkMergeBaseWritten,
                                              base::Unretained(ledger_.get())));
}

// `next_append_id_` is kept on purpose of matching replies: if append 5 was in flight, the next is
// 6, so the late reply for 5 finds no entry and cannot be taken for a newer append's.
void OpAppendQueue::Reset() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  in_flight_.clear();
  failed_.clear();
  // What the old ledger knows is the old folder's.
  task_runner_->DeleteSoon(FROM_HERE, std::move(ledger_));
  ledger_ = std::make_unique<SyncLedger>();
}

}  // namespace halvex
