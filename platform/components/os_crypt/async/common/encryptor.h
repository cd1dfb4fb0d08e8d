// Encrypts and decrypts short secrets with the installation's key:
// AES-256-GCM, a fresh random nonce per encryption. A ciphertext is the
// 12-byte nonce, the encrypted bytes and the 16-byte tag.
#ifndef COMPONENTS_OS_CRYPT_ASYNC_COMMON_ENCRYPTOR_H_
#define COMPONENTS_OS_CRYPT_ASYNC_COMMON_ENCRYPTOR_H_

#include <string>
#include <string_view>

namespace os_crypt_async {

class Encryptor {
 public:
  static constexpr size_t kKeySize = 32;

  // `key` holds kKeySize bytes.
  explicit Encryptor(std::string key);
  Encryptor(const Encryptor&);
  Encryptor& operator=(const Encryptor&);
  ~Encryptor();

  // False (and `ciphertext` untouched) when encryption fails.
  bool EncryptString(std::string_view plaintext, std::string* ciphertext) const;
  // False (and `plaintext` untouched) when `ciphertext` is malformed or
  // was not made with this key, or was changed.
  bool DecryptString(std::string_view ciphertext, std::string* plaintext) const;

 private:
  std::string key_;
};

}  // namespace os_crypt_async

#endif  // COMPONENTS_OS_CRYPT_ASYNC_COMMON_ENCRYPTOR_H_
