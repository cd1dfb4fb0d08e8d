/*
 * Reads or makes the key file on the thread pool and hands encryptors over that key to the
 * requests. The first GetInstance call moves state_ to kLoading and posts the file work; callbacks
 * queue in pending_ until OnKeyLoaded sets kDone and answers them. Later requests are answered at
 * once from encryptor_, which stays empty when no key could be used; the file is not tried again.
 */
#include "components/os_crypt/async/browser/os_crypt_async.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/rand_util.h"
#include "base/task/thread_pool.h"

namespace os_crypt_async {

namespace {

// Writes all of `data`; false on any error.
bool WriteAll(int fd, const std::string& data) {
  // write may take fewer bytes than asked or be interrupted, so the loop goes on from `done`.
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::optional<std::string> CreateKeyFile(const std::string& path) {
  // O_EXCL fails if the name exists, even as a symbolic link, so two processes cannot both make
  // the key. The mode gives access to the owner alone from the start.
  int fd =
      open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
           S_IRUSR | S_IWUSR);
  if (fd < 0) {
    return std::nullopt;
  }
  std::string key = base::RandBytesAsString(Encryptor::kKeySize);
  // fsync comes before the key is handed out: data encrypted under a key lost in a crash could not
  // be read again.
  const bool written = WriteAll(fd, key) && fsync(fd) == 0;
  close(fd);
  if (!written) {
    // The file is ours and incomplete: no later start may take it as a key.
    unlink(path.c_str());
    LOG(WARNING) << "could not write the encryption key " << path;
    return std::nullopt;
  }
  return key;
}

}  // namespace

std::optional<std::string> LoadOrCreateKeyFile(const base::FilePath& path) {
  const std::string& name = path.value();
  int fd = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    if (std::optional<std::string> key = CreateKeyFile(name)) {
      return key;
    }
    // Another process may have made it meanwhile.
    fd = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  }
  if (fd < 0) {
    LOG(WARNING) << "could not open the encryption key " << name << ": errno "
                 << errno;
    return std::nullopt;
  }
  struct stat info = {};
  std::string key(Encryptor::kKeySize, '\0');
  const char* problem = nullptr;
  // The checks use the open descriptor, not the path, so the file examined is the file read.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "not a regular file";
  } else if (info.st_nlink != 1) {
    problem = "linked";
  } else if (info.st_uid != geteuid()) {
    problem = "owned by another user";
  } else if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    problem = "open to other users";
  } else if (info.st_size != static_cast<off_t>(Encryptor::kKeySize) ||
             pread(fd, key.data(), key.size(), 0) !=
                 static_cast<ssize_t>(key.size())) {
    problem = "not 32 bytes long";
  }
  close(fd);
  if (problem) {
    LOG(WARNING) << "the encryption key " << name << " is " << problem
                 << "; encryption is unavailable";
    return std::nullopt;
  }
  return key;
}

OSCryptAsync::OSCryptAsync(base::FilePath key_file)
    : key_file_(std::move(key_file)) {}

OSCryptAsync::~OSCryptAsync() {
  // Requests still waiting get no encryptor.
  std::vector<InitCallback> pending = std::move(pending_);
  // A moved-from vector has no promised contents, so it is emptied explicitly.
  pending_.clear();
  for (InitCallback& callback : pending) {
    std::move(callback).Run(std::nullopt);
  }
}

void OSCryptAsync::GetInstance(InitCallback callback) {
  if (state_ == State::kDone) {
    std::move(callback).Run(encryptor_);
    return;
  }
  pending_.push_back(std::move(callback));
  if (state_ == State::kLoading) {
    return;
  }
  state_ = State::kLoading;
  // The task has its own copy of the path and the reply a weak pointer, so the service may go
  // while the file is read.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(&LoadOrCreateKeyFile, key_file_),
      base::BindOnce(&OSCryptAsync::OnKeyLoaded, weak_factory_.GetWeakPtr()));
}

void OSCryptAsync::OnKeyLoaded(std::optional<std::string> key) {
  // Set before the callbacks run, so a GetInstance call made from one is answered at once and does
  // not queue.
  state_ = State::kDone;
  if (key) {
    encryptor_.emplace(std::move(*key));
  }
  std::vector<InitCallback> pending = std::move(pending_);
  pending_.clear();
  // A callback may delete the service and encryptor_ with it; the weak pointer shows this before
  // the next read.
  base::WeakPtr<OSCryptAsync> self = weak_factory_.GetWeakPtr();
  for (InitCallback& callback : pending) {
    std::move(callback).Run(encryptor_);
    if (!self) {
      return;
    }
  }
}

}  // namespace os_crypt_async
