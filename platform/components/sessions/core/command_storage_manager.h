// Collects the commands of a session and writes them to the profile's
// current session file on a background sequence: appended 2.5 s after the
// first pending command, or all at once when a reset is pending (the
// delegate then rebuilds the whole session as commands). A reset also
// follows every kCommandsPerReset commands and every failed write, so that
// the file never keeps a damaged tail for long.
#ifndef COMPONENTS_SESSIONS_CORE_COMMAND_STORAGE_MANAGER_H_
#define COMPONENTS_SESSIONS_CORE_COMMAND_STORAGE_MANAGER_H_

#include <memory>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/sessions/core/command_storage_backend.h"

namespace sessions {

class CommandStorageManagerDelegate {
 public:
  // A save is about to write; with a reset pending, the delegate replaces
  // the pending commands by a rebuild of the whole session here.
  virtual void OnWillSaveCommands() {}
  // A write failed; the next save should write everything anew.
  virtual void OnErrorWritingSessionCommands() {}

 protected:
  virtual ~CommandStorageManagerDelegate() = default;
};

class CommandStorageManager {
 public:
  static constexpr base::TimeDelta kSaveDelay = base::Milliseconds(2500);
  static constexpr int kCommandsPerReset = 250;

  // |sessions_dir| is the profile's "Sessions" folder. The manager first
  // moves the previous run's file aside as the last session.
  CommandStorageManager(const base::FilePath& sessions_dir,
                        CommandStorageManagerDelegate* delegate);
  CommandStorageManager(const CommandStorageManager&) = delete;
  CommandStorageManager& operator=(const CommandStorageManager&) = delete;
  // Writes that were posted still finish (the sequence blocks shutdown).
  ~CommandStorageManager();

  // Adds a command and starts the save timer.
  void ScheduleCommand(std::unique_ptr<SessionCommand> command);
  // Adds a command of a rebuild (no timer).
  void AppendRebuildCommand(std::unique_ptr<SessionCommand> command);
  void ClearPendingCommands();
  const SessionCommands& pending_commands() const { return pending_commands_; }

  void set_pending_reset(bool value) { pending_reset_ = value; }
  bool pending_reset() const { return pending_reset_; }

  void StartSaveTimer();
  bool HasPendingSave() const { return save_timer_.IsRunning(); }
  // Writes the pending commands now.
  void Save();

  // Reads the last session's file on the background sequence; |callback|
  // gets what could be read.
  void GetLastSessionCommands(
      base::OnceCallback<void(ParsedSessionFile)> callback);

  const base::FilePath& current_session_path() const {
    return backend_->current_session_path();
  }
  const base::FilePath& last_session_path() const {
    return backend_->last_session_path();
  }

 private:
  void OnWriteFinished(bool success);

  CommandStorageManagerDelegate* const delegate_;
  scoped_refptr<base::SequencedTaskRunner> backend_task_runner_;
  // Used on |backend_task_runner_| only, and destroyed there.
  std::unique_ptr<CommandStorageBackend> backend_;
  SessionCommands pending_commands_;
  bool pending_reset_ = false;
  int commands_since_reset_ = 0;
  base::OneShotTimer save_timer_;
  base::WeakPtrFactory<CommandStorageManager> weak_factory_{this};
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_COMMAND_STORAGE_MANAGER_H_
