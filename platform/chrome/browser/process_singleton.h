// One browser process per user-data folder. The first process over a folder
// holds a lock on "SingletonLock" in it and listens on a Unix socket in a
// private temporary folder, which the link "SingletonSocket" beside the lock
// names; a later start over the same folder finds the lock held, hands its
// command line and current folder to the running process through the socket
// and ends. It hands it over only to a listener
// that runs as the same user, over a socket in a folder that only this user
// can enter. The lock is the system's advisory file lock, which the system
// releases when its holder dies, so the lock of a killed process is simply
// taken over; a clean end removes it.
#ifndef CHROME_BROWSER_PROCESS_SINGLETON_H_
#define CHROME_BROWSER_PROCESS_SINGLETON_H_

#include <sys/types.h>

#include <atomic>
#include <string>
#include <thread>

#include "base/command_line.h"
#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/single_thread_task_runner.h"

class ProcessSingleton {
 public:
  enum NotifyResult {
    // This process holds the folder now: it runs.
    PROCESS_NONE,
    // A running process took the command line: this one ends.
    PROCESS_NOTIFIED,
    // Another process holds the folder but does not answer, or is not one
    // to hand the command line to: this one ends with an error.
    PROFILE_IN_USE,
    // The lock or the socket cannot be made: this one ends with an error.
    LOCK_ERROR,
  };

  // Runs on the UI thread with the command line and the current folder of
  // a later start over the same folder.
  using NotificationCallback =
      base::RepeatingCallback<void(const base::CommandLine& command_line,
                                   const base::FilePath& current_directory)>;

  ProcessSingleton(const base::FilePath& user_data_dir,
                   NotificationCallback notification_callback);
  ProcessSingleton(const ProcessSingleton&) = delete;
  ProcessSingleton& operator=(const ProcessSingleton&) = delete;
  // Stops listening, and removes and releases the lock it holds.
  ~ProcessSingleton();

  // Why a start running as `own_uid` must not hand its command line to a
  // listener running as `peer_uid` over a socket in a folder owned by
  // `folder_uid` with `folder_mode` (as stat gives it); empty when it may.
  static std::string ListenerRefusal(uid_t own_uid,
                                     uid_t peer_uid,
                                     uid_t folder_uid,
                                     mode_t folder_mode);

  // Takes the folder, or hands `command_line` to the process that holds it.
  // A start racing another start over the same folder waits (a few
  // seconds at most) until the winner listens.
  NotifyResult NotifyOtherProcessOrCreate(
      const base::CommandLine& command_line);

  // Starts taking the command lines of later starts, which queue until
  // then; `ui` runs the notification callback.
  void StartWatching(scoped_refptr<base::SingleThreadTaskRunner> ui);
  // Stops taking them (before the UI thread stops running tasks); later
  // starts wait until this process has ended and then take the folder.
  void StopWatching();

 private:
  // One attempt to take the lock and listen; false when another holds it.
  bool TryCreate(NotifyResult* result);
  enum class NotifyAttempt {
    // Nobody took the message: trying again cannot open anything twice.
    kNotTaken,
    kHandedOver,
    // The listener is not to be trusted with the command line.
    kRefused,
    // Sent, but not acknowledged in time: the listener may still act on it.
    kUnanswered,
  };
  // One attempt to hand over the command line.
  NotifyAttempt TryNotify(const base::CommandLine& command_line);
  void WatchSocket();
  void HandleConnection(int fd);

  const base::FilePath user_data_dir_;
  const base::FilePath lock_path_;
  const base::FilePath socket_path_;
  NotificationCallback notification_callback_;
  scoped_refptr<base::SingleThreadTaskRunner> ui_;
  base::File lock_file_;
  // Whether this process holds the lock on lock_file_.
  bool holds_lock_ = false;
  int listen_fd_ = -1;
  // Written to wake the watcher when it has to stop.
  int wake_fds_[2] = {-1, -1};
  // The private temporary folder that holds the socket; "SingletonSocket"
  // links to the socket in it.
  base::FilePath socket_dir_;
  std::thread watcher_;
};

#endif  // CHROME_BROWSER_PROCESS_SINGLETON_H_
