/*
 * Seals a string with AES-256-GCM through OpenSSL's EVP calls and opens it again. EncryptString
 * builds nonce, encrypted bytes and tag in one buffer, and DecryptString cuts a string at the same
 * offsets, so the two must change together. Both work in a local string and move it to the
 * caller's once the last check has passed, which is why a failure leaves the output as it was.
 */
#include "components/os_crypt/async/common/encryptor.h"

#include <climits>
#include <memory>

#include "base/logging.h"
#include "base/rand_util.h"
#include "openssl/evp.h"

namespace os_crypt_async {

namespace {

// The default GCM nonce length in EVP, so neither direction sets a length on the context.
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const {
    EVP_CIPHER_CTX_free(context);
  }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

// A key of another length stops the process here. EVP takes a bare pointer and would read 32 bytes
// whatever the string holds.
Encryptor::Encryptor(std::string key) : key_(std::move(key)) {
  CHECK_EQ(key_.size(), kKeySize);
}

// Declaring the copy operations leaves the class without implicit moves, so std::move on an
// Encryptor copies and the source keeps its full-length key.
Encryptor::Encryptor(const Encryptor&) = default;
Encryptor& Encryptor::operator=(const Encryptor&) = default;
Encryptor::~Encryptor() = default;

bool Encryptor::EncryptString(std::string_view plaintext,
                              std::string* ciphertext) const {
  // Keeps the whole output within INT_MAX, so the cast to int below cannot overflow and the result
  // passes DecryptString's upper bound.
  if (plaintext.size() > static_cast<size_t>(INT_MAX) - kNonceSize - kTagSize) {
    return false;
  }
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) {
    return false;
  }
  // Five bytes of plaintext give 12 + 5 + 16 = 33: nonce at 0, data at 12, tag at 17.
  std::string out(kNonceSize + plaintext.size() + kTagSize, '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(out.data());
  base::RandBytes(nonce, kNonceSize);
  int written = 0;
  int final_written = 0;
  // The tag exists only after EVP_EncryptFinal_ex, so it is fetched last.
  if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, Bytes(key_),
                         nonce) != 1 ||
      EVP_EncryptUpdate(context.get(), nonce + kNonceSize, &written,
                        Bytes(plaintext),
                        static_cast<int>(plaintext.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), nonce + kNonceSize + written,
                          &final_written) != 1 ||
      static_cast<size_t>(written + final_written) != plaintext.size() ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize,
                          nonce + kNonceSize + plaintext.size()) != 1) {
    return false;
  }
  *ciphertext = std::move(out);
  return true;
}

bool Encryptor::DecryptString(std::string_view ciphertext,
                              std::string* plaintext) const {
  // Rules out wrap-around in the subtraction below. Exactly 28 bytes is accepted and stands for an
  // empty plaintext.
  if (ciphertext.size() < kNonceSize + kTagSize ||
      ciphertext.size() > static_cast<size_t>(INT_MAX)) {
    return false;
  }
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) {
    return false;
  }
  const size_t size = ciphertext.size() - kNonceSize - kTagSize;
  std::string out(size, '\0');
  // A copy, because the ctrl call takes a non-const pointer.
  std::string tag(ciphertext.substr(kNonceSize + size));
  int written = 0;
  int final_written = 0;
  // The tag must be set before EVP_DecryptFinal_ex, which does the comparison. Until then `out`
  // holds unauthenticated bytes and must not reach the caller.
  if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, Bytes(key_),
                         Bytes(ciphertext)) != 1 ||
      EVP_DecryptUpdate(
          context.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
          Bytes(ciphertext) + kNonceSize, static_cast<int>(size)) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize,
                          tag.data()) != 1 ||
      EVP_DecryptFinal_ex(
          context.get(), reinterpret_cast<unsigned char*>(out.data()) + written,
          &final_written) != 1 ||
      static_cast<size_t>(written + final_written) != size) {
    return false;
  }
  *plaintext = std::move(out);
  return true;
}

}  // namespace os_crypt_async
