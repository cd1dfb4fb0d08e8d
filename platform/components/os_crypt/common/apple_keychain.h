// The user's keychain as the local-data encryption reads it: generic
// password items found and added by service and account name.
#ifndef COMPONENTS_OS_CRYPT_COMMON_APPLE_KEYCHAIN_H_
#define COMPONENTS_OS_CRYPT_COMMON_APPLE_KEYCHAIN_H_

#include <optional>
#include <string>
#include <string_view>

namespace crypto {

class AppleKeychain {
 public:
  virtual ~AppleKeychain() = default;

  // The password of the generic item with both names, or nothing when
  // there is none or it cannot be read.
  virtual std::optional<std::string> FindGenericPassword(
      std::string_view service_name,
      std::string_view account_name) const = 0;

  // Adds a generic item; false when it cannot be added.
  virtual bool AddGenericPassword(std::string_view service_name,
                                  std::string_view account_name,
                                  std::string_view password) = 0;
};

}  // namespace crypto

#endif  // COMPONENTS_OS_CRYPT_COMMON_APPLE_KEYCHAIN_H_
