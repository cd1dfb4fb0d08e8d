/*
 * Gathers commands in memory and hands them in batches to a backend that works on its own
 * sequenced task runner. ScheduleCommand starts a timer that ends in Save, which lets the delegate
 * adjust the batch, then posts it as an append or a full rewrite; the result comes back to
 * OnWriteFinished. Since the runner keeps order, moves, writes and reads happen in the order they
 * were posted.
 */
#include "components/sessions/core/command_storage_manager.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/thread_pool.h"

namespace sessions {

CommandStorageManager::CommandStorageManager(
    const base::FilePath& sessions_dir,
    CommandStorageManagerDelegate* delegate)
    : delegate_(delegate),
      backend_task_runner_(base::ThreadPool::CreateSequencedTaskRunner(
          {base::MayBlock(), base::TaskPriority::USER_VISIBLE,
           base::TaskShutdownBehavior::BLOCK_SHUTDOWN})),
      backend_(std::make_unique<CommandStorageBackend>(sessions_dir)) {
  // Posted before anything else, so the old file is moved aside before the first append could add
  // to it. The unretained pointer holds because the destructor deletes the backend on this same
  // sequence, behind the tasks already posted.
  backend_task_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&CommandStorageBackend::MoveCurrentSessionToLastSession,
                     base::Unretained(backend_.get())));
}

CommandStorageManager::~CommandStorageManager() {
  // After every task posted with it.
  backend_task_runner_->DeleteSoon(FROM_HERE, std::move(backend_));
}

void CommandStorageManager::ScheduleCommand(
    std::unique_ptr<SessionCommand> command) {
  pending_commands_.push_back(std::move(command));
  StartSaveTimer();
}

void CommandStorageManager::AppendRebuildCommand(
    std::unique_ptr<SessionCommand> command) {
  pending_commands_.push_back(std::move(command));
}

void CommandStorageManager::ClearPendingCommands() {
  pending_commands_.clear();
}

void CommandStorageManager::StartSaveTimer() {
  // A running timer is not restarted, so steady activity cannot put off the save: commands at 0 s
  // and 2 s are both saved at 2.5 s.
  if (!save_timer_.IsRunning()) {
    save_timer_.Start(FROM_HERE, kSaveDelay, this,
                      &CommandStorageManager::Save);
  }
}

void CommandStorageManager::Save() {
  save_timer_.Stop();
  // Decided before the delegate is called, so that it sees the reset and can rebuild. With 240
  // commands written and 10 pending the sum is 250, and this save becomes a rewrite.
  if (commands_since_reset_ + static_cast<int>(pending_commands_.size()) >=
      kCommandsPerReset) {
    pending_reset_ = true;
  }
  delegate_->OnWillSaveCommands();
  if (pending_commands_.empty() && !pending_reset_) {
    return;
  }
  // Read only after the delegate call, which may have changed the flag and the pending commands.
  const bool truncate = pending_reset_;
  pending_reset_ = false;
  const int count = static_cast<int>(pending_commands_.size());
  // After a rewrite the file holds just this batch, so counting restarts from its size.
  commands_since_reset_ = truncate ? count : commands_since_reset_ + count;
  backend_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(
          [](CommandStorageBackend* backend, SessionCommands commands,
             bool truncate) {
            return backend->AppendCommands(commands, truncate);
          },
          base::Unretained(backend_.get()), std::move(pending_commands_),
          truncate),
      base::BindOnce(&CommandStorageManager::OnWriteFinished,
                     weak_factory_.GetWeakPtr()));
  // A moved-from vector has no specified contents; clearing makes it certainly empty for the next
  // batch.
  pending_commands_.clear();
}

void CommandStorageManager::GetLastSessionCommands(
    base::OnceCallback<void(ParsedSessionFile)> callback) {
  // The callback is not tied to the manager's weak pointer, so it can still run after the manager
  // is gone.
  backend_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&CommandStorageBackend::ReadLastSessionCommands,
                     base::Unretained(backend_.get())),
      std::move(callback));
}

void CommandStorageManager::OnWriteFinished(bool success) {
  if (!success) {
    delegate_->OnErrorWritingSessionCommands();
  }
}

}  // namespace sessions
