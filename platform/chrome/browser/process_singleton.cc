#include "chrome/browser/process_singleton.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "chrome/common/chrome_constants.h"

namespace {

// What a later start sends: this prefix, then its current folder and each
// argument of its command line, each followed by a NUL; the end of the
// stream ends the message. The running process answers kAck.
constexpr std::string_view kStartPrefix = "START";
constexpr std::string_view kAck = "ACK";
// A command line longer than this is refused.
constexpr size_t kMaxMessageSize = 64 * 1024;
// How long the running process gives one connection, all of it: it serves
// one at a time, so a client that trickles its message in must not hold
// the starts behind it for ever.
constexpr auto kConnectionLimit = std::chrono::seconds(5);
// How long a later start waits for the acknowledgement of its message:
// long enough for one connection ahead of it to use up its limit.
constexpr auto kAckTimeout = 2 * kConnectionLimit;
// How long a start racing another waits for the winner to listen.
constexpr auto kStartRaceTimeout = std::chrono::seconds(10);

// Fills `address` for the socket at `path`; false when the path does not
// fit a socket address.
bool MakeAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof(*address));
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof(address->sun_path)) {
    return false;
  }
  std::memcpy(address->sun_path, path.data(), path.size());
  return true;
}

// The socket to connect to: the target of the link "SingletonSocket", or
// the file itself when it is no link.
base::FilePath ConnectPath(const base::FilePath& socket_path) {
  base::FilePath target;
  if (!base::ReadSymbolicLink(socket_path, &target)) {
    return socket_path;
  }
  return target.IsAbsolute() ? target
                             : socket_path.DirName().Append(target.value());
}

// Whether `a` and `b` are the same file.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the file at `path` is the one open as `fd`.
bool IsFileAt(int fd, const base::FilePath& path) {
  struct stat open_file = {};
  struct stat at_path = {};
  return fstat(fd, &open_file) == 0 &&
         stat(path.value().c_str(), &at_path) == 0 &&
         SameFile(open_file, at_path);
}

// Waits until `fd` can be read, at most until `deadline`; false on a
// timeout or an error.
bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline) {
  pollfd entry = {fd, POLLIN, 0};
  int ready = 0;
  do {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return false;
    }
    ready = poll(&entry, 1, static_cast<int>(left.count()));
  } while (ready == -1 && errno == EINTR);
  return ready == 1;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (written == -1 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    data.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

enum class ReadEnd {
  // The peer ended the stream.
  kComplete,
  // The peer closed without reading what this side sent.
  kReset,
  // Too long, too late, or another error.
  kFailed,
};

// Reads until the peer ends the stream, at most `limit` bytes, all of it
// before `deadline`.
ReadEnd ReadAll(int fd,
                size_t limit,
                std::chrono::steady_clock::time_point deadline,
                std::string* out) {
  char buffer[4096];
  while (true) {
    if (!WaitReadable(fd, deadline)) {
      return ReadEnd::kFailed;
    }
    const ssize_t count = recv(fd, buffer, sizeof(buffer), 0);
    if (count == -1 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      return errno == ECONNRESET ? ReadEnd::kReset : ReadEnd::kFailed;
    }
    if (count == 0) {
      return ReadEnd::kComplete;
    }
    out->append(buffer, static_cast<size_t>(count));
    if (out->size() > limit) {
      return ReadEnd::kFailed;
    }
  }
}

// The folder mode as the system lists it, "0755".
std::string ModeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof(text), "%04o", static_cast<unsigned>(mode & 0777));
  return text;
}

// Whether the listener at the other end of `fd`, over a socket in
// `socket_folder`, may be handed the command line; logs why not.
bool IsTrustedListener(int fd, const base::FilePath& socket_folder) {
  ucred peer = {};
  socklen_t length = sizeof(peer);
  struct stat folder = {};
  std::string refusal;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) {
    refusal = std::string("cannot tell who listens: ") + strerror(errno);
  } else if (stat(socket_folder.value().c_str(), &folder) != 0) {
    refusal =
        std::string("cannot read the socket's folder: ") + strerror(errno);
  } else {
    refusal = ProcessSingleton::ListenerRefusal(getuid(), peer.uid,
                                                folder.st_uid, folder.st_mode);
  }
  if (refusal.empty()) {
    return true;
  }
  LOG(ERROR) << "Not handing the command line to the process listening in "
             << socket_folder << ": " << refusal;
  return false;
}

}  // namespace

ProcessSingleton::ProcessSingleton(const base::FilePath& user_data_dir,
                                   NotificationCallback notification_callback)
    : user_data_dir_(user_data_dir),
      lock_path_(user_data_dir.Append(chrome::kSingletonLockFilename)),
      socket_path_(user_data_dir.Append(chrome::kSingletonSocketFilename)),
      notification_callback_(std::move(notification_callback)) {}

ProcessSingleton::~ProcessSingleton() {
  StopWatching();
  for (int fd : wake_fds_) {
    if (fd != -1) {
      close(fd);
    }
  }
  if (listen_fd_ != -1) {
    close(listen_fd_);
    // Removed while the lock is still held, so that it never removes the
    // socket of a process that took the folder after this one.
    base::DeleteFile(socket_path_);
    if (!socket_dir_.empty()) {
      base::DeletePathRecursively(socket_dir_);
    }
  }
  // Removed while held, and only when it is still the file this process
  // locked; a start that opened it meanwhile finds, once it has the lock,
  // that its file is gone and opens the path again.
  if (holds_lock_ && IsFileAt(lock_file_.GetPlatformFile(), lock_path_)) {
    base::DeleteFile(lock_path_);
  }
}

// static
std::string ProcessSingleton::ListenerRefusal(uid_t own_uid,
                                              uid_t peer_uid,
                                              uid_t folder_uid,
                                              mode_t folder_mode) {
  if (peer_uid != own_uid) {
    return "it runs as user " + std::to_string(peer_uid) + ", not as " +
           std::to_string(own_uid);
  }
  if (!S_ISDIR(folder_mode)) {
    return "the socket's folder is not a folder";
  }
  if (folder_uid != own_uid) {
    return "the socket's folder belongs to user " + std::to_string(folder_uid);
  }
  if ((folder_mode & 0777) != 0700) {
    return "the socket's folder has mode " + ModeText(folder_mode) +
           ", not 0700";
  }
  return std::string();
}

ProcessSingleton::NotifyResult ProcessSingleton::NotifyOtherProcessOrCreate(
    const base::CommandLine& command_line) {
  const auto deadline = std::chrono::steady_clock::now() + kStartRaceTimeout;
  while (true) {
    NotifyResult result = PROCESS_NONE;
    if (TryCreate(&result)) {
      return result;
    }
    switch (TryNotify(command_line)) {
      case NotifyAttempt::kHandedOver:
        return PROCESS_NOTIFIED;
      case NotifyAttempt::kRefused:
        return PROFILE_IN_USE;
      case NotifyAttempt::kUnanswered:
        // Sending it again could open its addresses twice.
        LOG(ERROR) << "The process that holds the user-data folder "
                   << user_data_dir_
                   << " did not acknowledge the command line within "
                   << kAckTimeout.count() << " s; not sending it again";
        return PROFILE_IN_USE;
      case NotifyAttempt::kNotTaken:
        break;
    }
    // The holder is still starting, or is ending: try both again.
    if (std::chrono::steady_clock::now() > deadline) {
      LOG(ERROR) << "The user-data folder " << user_data_dir_
                 << " is in use by another process that does not answer";
      return PROFILE_IN_USE;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool ProcessSingleton::TryCreate(NotifyResult* result) {
  if (!lock_file_.IsValid()) {
    lock_file_ = base::File(lock_path_, base::File::FLAG_OPEN_ALWAYS |
                                            base::File::FLAG_READ |
                                            base::File::FLAG_WRITE);
    if (!lock_file_.IsValid()) {
      LOG(ERROR) << "Cannot open " << lock_path_;
      *result = LOCK_ERROR;
      return true;
    }
  }
  int locked = 0;
  do {
    locked = flock(lock_file_.GetPlatformFile(), LOCK_EX | LOCK_NB);
  } while (locked == -1 && errno == EINTR);
  if (locked == -1) {
    if (errno == EWOULDBLOCK) {
      return false;
    }
    LOG(ERROR) << "Cannot lock " << lock_path_ << ": " << strerror(errno);
    *result = LOCK_ERROR;
    return true;
  }
  if (!IsFileAt(lock_file_.GetPlatformFile(), lock_path_)) {
    // The holder removed the file on its way out after this process opened
    // it: the lock on it guards nothing, so try again with the file now at
    // the path.
    lock_file_.Close();
    return false;
  }
  holds_lock_ = true;

  // The folder is this process's now; a socket left by a process that was
  // killed goes.
  base::DeleteFile(socket_path_);
  // The socket itself lives in a new temporary folder that only this user
  // may enter (whatever the user-data folder's own mode, and whatever its
  // path's length), and "SingletonSocket" links to it.
  if (!base::CreateNewTempDirectory("singleton", &socket_dir_)) {
    LOG(ERROR) << "Cannot make a folder for " << socket_path_;
    *result = LOCK_ERROR;
    return true;
  }
  const std::string bind_path =
      socket_dir_.Append(chrome::kSingletonSocketFilename).value();
  sockaddr_un address;
  if (!MakeAddress(bind_path, &address) ||
      symlink(bind_path.c_str(), socket_path_.value().c_str()) != 0) {
    LOG(ERROR) << "Cannot make " << socket_path_;
    *result = LOCK_ERROR;
    return true;
  }
  listen_fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ == -1 ||
      bind(listen_fd_, reinterpret_cast<sockaddr*>(&address),
           sizeof(address)) != 0 ||
      listen(listen_fd_, 16) != 0 || pipe2(wake_fds_, O_CLOEXEC) != 0) {
    LOG(ERROR) << "Cannot listen on " << bind_path << ": " << strerror(errno);
    *result = LOCK_ERROR;
    return true;
  }
  *result = PROCESS_NONE;
  return true;
}

ProcessSingleton::NotifyAttempt ProcessSingleton::TryNotify(
    const base::CommandLine& command_line) {
  const base::FilePath path = ConnectPath(socket_path_);
  sockaddr_un address;
  if (!MakeAddress(path.value(), &address)) {
    return NotifyAttempt::kNotTaken;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd == -1) {
    return NotifyAttempt::kNotTaken;
  }
  NotifyAttempt attempt = NotifyAttempt::kNotTaken;
  // When nobody listens yet, or any more, nothing was taken.
  const bool connected =
      connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  if (connected && !IsTrustedListener(fd, path.DirName())) {
    attempt = NotifyAttempt::kRefused;
  } else if (connected) {
    base::FilePath current_dir;
    base::GetCurrentDirectory(&current_dir);
    std::string message(kStartPrefix);
    message.push_back('\0');
    message += current_dir.value();
    message.push_back('\0');
    for (const std::string& arg : command_line.argv()) {
      message += arg;
      message.push_back('\0');
    }
    // A failed write means the peer closed: it cannot have taken a
    // message that it never saw end.
    std::string answer;
    if (WriteAll(fd, message) && shutdown(fd, SHUT_WR) == 0) {
      switch (ReadAll(fd, kAck.size(),
                      std::chrono::steady_clock::now() + kAckTimeout,
                      &answer)) {
        case ReadEnd::kComplete:
          attempt = answer == kAck ? NotifyAttempt::kHandedOver
                                   : NotifyAttempt::kUnanswered;
          break;
        case ReadEnd::kReset:
          // Closed before reading all of it (a process that stops
          // listening drops the connections it has not taken this way):
          // not handed over.
          attempt = NotifyAttempt::kNotTaken;
          break;
        case ReadEnd::kFailed:
          attempt = NotifyAttempt::kUnanswered;
          break;
      }
    }
  }
  close(fd);
  return attempt;
}

void ProcessSingleton::StartWatching(
    scoped_refptr<base::SingleThreadTaskRunner> ui) {
  if (listen_fd_ == -1 || watcher_.joinable()) {
    return;
  }
  ui_ = std::move(ui);
  watcher_ = std::thread(&ProcessSingleton::WatchSocket, this);
}

void ProcessSingleton::StopWatching() {
  if (watcher_.joinable()) {
    const char byte = 0;
    [[maybe_unused]] ssize_t written = write(wake_fds_[1], &byte, 1);
    watcher_.join();
  }
}

void ProcessSingleton::WatchSocket() {
  while (true) {
    pollfd entries[2] = {{listen_fd_, POLLIN, 0}, {wake_fds_[0], POLLIN, 0}};
    if (poll(entries, 2, -1) == -1) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    if (entries[1].revents) {
      return;
    }
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd == -1) {
      continue;
    }
    HandleConnection(fd);
    close(fd);
  }
}

void ProcessSingleton::HandleConnection(int fd) {
  // Only the user who runs this process may hand it command lines.
  ucred peer = {};
  socklen_t length = sizeof(peer);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
      peer.uid != getuid()) {
    LOG(WARNING) << "Ignoring a start request from another user";
    return;
  }
  std::string message;
  if (ReadAll(fd, kMaxMessageSize,
              std::chrono::steady_clock::now() + kConnectionLimit,
              &message) != ReadEnd::kComplete) {
    LOG(WARNING) << "Ignoring a start request that is unreadable, too long "
                    "or not sent within "
                 << kConnectionLimit.count() << " s";
    return;
  }
  std::vector<std::string> fields;
  size_t from = 0;
  while (from < message.size()) {
    const size_t end = message.find('\0', from);
    if (end == std::string::npos) {
      break;
    }
    fields.push_back(message.substr(from, end - from));
    from = end + 1;
  }
  if (from != message.size() || fields.size() < 3 ||
      fields[0] != kStartPrefix) {
    LOG(WARNING) << "Ignoring a malformed start request";
    return;
  }
  const base::FilePath current_dir(fields[1]);
  base::CommandLine command_line(
      base::CommandLine::StringVector(fields.begin() + 2, fields.end()));
  ui_->PostTask(FROM_HERE,
                base::BindOnce(notification_callback_, std::move(command_line),
                               current_dir));
  WriteAll(fd, kAck);
}
