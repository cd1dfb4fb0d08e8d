/*
 * Keeps generic passwords in a map and logs each look-up and creation attempt. Logging comes
 * before the lock check, so tests can count refused calls too.
 */
#include "components/os_crypt/common/test/mock_apple_keychain.h"

namespace crypto {

MockAppleKeychain::MockAppleKeychain() = default;
MockAppleKeychain::~MockAppleKeychain() = default;

std::optional<std::string> MockAppleKeychain::FindGenericPassword(
    std::string_view service_name,
    std::string_view account_name) const {
  ItemName name{std::string(service_name), std::string(account_name)};
  lookups_.push_back(name);
  if (locked_) {
    return std::nullopt;
  }
  auto it = items_.find(name);
  // A missing item and a locked keychain look the same to the caller; only the stored items tell
  // them apart.
  if (it == items_.end()) {
    return std::nullopt;
  }
  return it->second;
}

bool MockAppleKeychain::AddGenericPassword(std::string_view service_name,
                                           std::string_view account_name,
                                           std::string_view password) {
  ItemName name{std::string(service_name), std::string(account_name)};
  creations_.push_back(name);
  if (locked_) {
    return false;
  }
  // Adding under existing names replaces the password and still succeeds.
  items_[name] = std::string(password);
  return true;
}

}  // namespace crypto
