// An in-memory keychain that records every look-up and creation by name.
#ifndef COMPONENTS_OS_CRYPT_COMMON_TEST_MOCK_APPLE_KEYCHAIN_H_
#define COMPONENTS_OS_CRYPT_COMMON_TEST_MOCK_APPLE_KEYCHAIN_H_

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "components/os_crypt/common/apple_keychain.h"

namespace crypto {

// Stands in for the keychain in tests. Calls go through the AppleKeychain interface, while the
// accessors expose the stored items and the order of calls.
class MockAppleKeychain : public AppleKeychain {
 public:
  using ItemName = std::pair<std::string, std::string>;  // service, account

  MockAppleKeychain();
  ~MockAppleKeychain() override;

  std::optional<std::string> FindGenericPassword(
      std::string_view service_name,
      std::string_view account_name) const override;
  bool AddGenericPassword(std::string_view service_name,
                          std::string_view account_name,
                          std::string_view password) override;

  // While locked, look-ups find nothing and additions fail, but stored items stay and can be found
  // again after unlocking.
  void set_locked(bool locked) { locked_ = locked; }
  // The accessors return references to live members, so later calls on the keychain show through
  // them.
  const std::map<ItemName, std::string>& items() const { return items_; }
  const std::vector<ItemName>& lookups() const { return lookups_; }
  const std::vector<ItemName>& creations() const { return creations_; }

 private:
  bool locked_ = false;
  std::map<ItemName, std::string> items_;
  // Mutable because the const FindGenericPassword appends to it.
  mutable std::vector<ItemName> lookups_;
  // Holds attempts, including refused ones and repeats, so it can be longer than items_.
  std::vector<ItemName> creations_;
};

}  // namespace crypto

#endif  // COMPONENTS_OS_CRYPT_COMMON_TEST_MOCK_APPLE_KEYCHAIN_H_
