// The password of the local-data encryption key, kept as a generic item in
// the user's keychain.
#ifndef COMPONENTS_OS_CRYPT_COMMON_KEYCHAIN_PASSWORD_MAC_H_
#define COMPONENTS_OS_CRYPT_COMMON_KEYCHAIN_PASSWORD_MAC_H_

#include <string>

#include "components/os_crypt/common/apple_keychain.h"

class KeychainPassword {
 public:
  // The product names the item once at start-up, before the first use of
  // the names; later calls change nothing.
  static void SetItemNames(std::string service_name, std::string account_name);

  static const std::string& GetServiceName();
  static const std::string& GetAccountName();

  explicit KeychainPassword(crypto::AppleKeychain& keychain);
  KeychainPassword(const KeychainPassword&) = delete;
  KeychainPassword& operator=(const KeychainPassword&) = delete;

  // The stored password; when there is none yet, a new random one stored
  // under the item's names. Empty when it can be neither read nor stored.
  std::string GetPassword() const;

 private:
  crypto::AppleKeychain& keychain_;
};

#endif  // COMPONENTS_OS_CRYPT_COMMON_KEYCHAIN_PASSWORD_MAC_H_
