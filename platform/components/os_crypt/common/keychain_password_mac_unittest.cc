/*
 * Checks KeychainPassword against the in-memory keychain: a stored password is returned, a missing
 * one is created once, and a refusing keychain gives an empty string. The mock's records of
 * look-ups and creations show which calls were made, besides the value returned.
 */
#include "components/os_crypt/common/keychain_password_mac.h"

#include "components/os_crypt/common/test/mock_apple_keychain.h"
#include "gtest/gtest.h"

namespace {

using ItemName = crypto::MockAppleKeychain::ItemName;

// Asks for the names in use instead of repeating the defaults; doing so also fixes them for the
// rest of the process.
ItemName TheItem() {
  return {KeychainPassword::GetServiceName(),
          KeychainPassword::GetAccountName()};
}

TEST(KeychainPasswordTest, ReturnsTheStoredPassword) {
  crypto::MockAppleKeychain keychain;
  ASSERT_TRUE(keychain.AddGenericPassword(TheItem().first, TheItem().second,
                                          "stored secret"));
  EXPECT_EQ(KeychainPassword(keychain).GetPassword(), "stored secret");
  EXPECT_EQ(keychain.lookups(), std::vector<ItemName>{TheItem()});
  EXPECT_EQ(keychain.creations().size(), 1u);  // the one above
}

TEST(KeychainPasswordTest, CreatesARandomPasswordOnce) {
  crypto::MockAppleKeychain keychain;
  KeychainPassword password(keychain);
  std::string first = password.GetPassword();
  // 16 random bytes at two hex digits each.
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(keychain.creations(), std::vector<ItemName>{TheItem()});
  EXPECT_EQ(keychain.items().at(TheItem()), first);

  // The second call finds the item, so the creation count stays at one.
  EXPECT_EQ(password.GetPassword(), first);
  EXPECT_EQ(keychain.creations().size(), 1u);

  // An empty second keychain forces a new password, which shows that the value is not a constant.
  crypto::MockAppleKeychain other;
  EXPECT_NE(KeychainPassword(other).GetPassword(), first);
}

TEST(KeychainPasswordTest, EmptyWhenTheKeychainRefuses) {
  crypto::MockAppleKeychain keychain;
  keychain.set_locked(true);
  EXPECT_EQ(KeychainPassword(keychain).GetPassword(), "");
  // The mock records a call before refusing it, so both the failed look-up and the failed creation
  // are counted.
  EXPECT_EQ(keychain.lookups().size(), 1u);
  EXPECT_EQ(keychain.creations().size(), 1u);
}

}  // namespace
