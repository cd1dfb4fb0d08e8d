// The installation's encryption service: hands out an Encryptor over the
// key kept in a file of the user-data folder. The key is 32 random bytes
// in a file only the user can read, made once and never replaced; it is
// read (or made) on the thread pool, so the first encryptor arrives later.
#ifndef COMPONENTS_OS_CRYPT_ASYNC_BROWSER_OS_CRYPT_ASYNC_H_
#define COMPONENTS_OS_CRYPT_ASYNC_BROWSER_OS_CRYPT_ASYNC_H_

#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "components/os_crypt/async/common/encryptor.h"

namespace os_crypt_async {

class OSCryptAsync {
 public:
  // No value when the key cannot be used.
  using InitCallback = base::OnceCallback<void(std::optional<Encryptor>)>;

  // The key file's name in the user-data folder.
  static constexpr char kKeyFileName[] = "Encryption Key";

  explicit OSCryptAsync(base::FilePath key_file);
  OSCryptAsync(const OSCryptAsync&) = delete;
  OSCryptAsync& operator=(const OSCryptAsync&) = delete;
  ~OSCryptAsync();

  // Runs `callback` on this sequence: at once when the key is known (or
  // known to be unusable), else when it has been read. The first call
  // starts the reading. Requests still waiting when the service goes are
  // answered without an encryptor.
  void GetInstance(InitCallback callback);

 private:
  enum class State { kNotStarted, kLoading, kDone };

  void OnKeyLoaded(std::optional<std::string> key);

  const base::FilePath key_file_;
  State state_ = State::kNotStarted;
  std::optional<Encryptor> encryptor_;
  std::vector<InitCallback> pending_;
  base::WeakPtrFactory<OSCryptAsync> weak_factory_{this};
};

// Reads the key in `path`, or makes it when there is no file. No value
// (and a warning) when the file is a link, not a regular file, readable
// or writable by others, not the user's, or not exactly 32 bytes long; an
// existing file is never changed. Blocking.
std::optional<std::string> LoadOrCreateKeyFile(const base::FilePath& path);

}  // namespace os_crypt_async

#endif  // COMPONENTS_OS_CRYPT_ASYNC_BROWSER_OS_CRYPT_ASYNC_H_
