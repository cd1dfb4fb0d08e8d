/*
 * Gets the encryption password from the keychain, or makes and stores one if the look-up yields
 * nothing. The item's names sit in a pending copy that SetItemNames may replace until Names()
 * first reads them; from then on a frozen copy serves all callers. One mutex guards the pending
 * copy and the flag that closes it.
 */
#include "components/os_crypt/common/keychain_password_mac.h"

#include <cstdint>
#include <mutex>

#include "base/no_destructor.h"
#include "base/rand_util.h"

namespace {

// The names as the product set them; read once, on first use.
struct ItemNames {
  std::string service = "Browser Safe Storage";
  std::string account = "Browser";
};

std::mutex& NamesLock() {
  static base::NoDestructor<std::mutex> lock;
  return *lock;
}

// Hold NamesLock() while using this reference or the one from NamesUsed().
ItemNames& PendingNames() {
  static base::NoDestructor<ItemNames> names;
  return *names;
}

bool& NamesUsed() {
  static bool used = false;
  return used;
}

// The static's initializer runs once, even with several threads arriving together. It raises the
// flag and copies the names under one lock, so a SetItemNames call lands wholly before the copy or
// is ignored.
const ItemNames& Names() {
  static const base::NoDestructor<ItemNames> names([] {
    std::lock_guard<std::mutex> hold(NamesLock());
    NamesUsed() = true;
    return PendingNames();
  }());
  return *names;
}

// 16 random bytes as 32 lowercase hex digits.
std::string MakeRandomPassword() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string bytes = base::RandBytesAsString(16);
  std::string password;
  password.reserve(bytes.size() * 2);
  for (char byte : bytes) {
    // char may be signed; without the cast a byte such as 0xa7 could shift to a negative index. It
    // becomes 'a' then '7'.
    uint8_t value = static_cast<uint8_t>(byte);
    password.push_back(kDigits[value >> 4]);
    password.push_back(kDigits[value & 0xf]);
  }
  return password;
}

}  // namespace

// static
void KeychainPassword::SetItemNames(std::string service_name,
                                    std::string account_name) {
  std::lock_guard<std::mutex> hold(NamesLock());
  // Before the first read, a further call replaces the names set earlier.
  if (NamesUsed()) {
    return;
  }
  PendingNames() = {std::move(service_name), std::move(account_name)};
}

// static
const std::string& KeychainPassword::GetServiceName() {
  return Names().service;
}

// static
const std::string& KeychainPassword::GetAccountName() {
  return Names().account;
}

KeychainPassword::KeychainPassword(crypto::AppleKeychain& keychain)
    : keychain_(keychain) {}

std::string KeychainPassword::GetPassword() const {
  const std::string& service = GetServiceName();
  const std::string& account = GetAccountName();
  if (std::optional<std::string> stored =
          keychain_.FindGenericPassword(service, account)) {
    return *stored;
  }
  std::string password = MakeRandomPassword();
  // A password that could not be stored is not handed out, since data encrypted under it could not
  // be read in a later run.
  if (!keychain_.AddGenericPassword(service, account, password)) {
    return std::string();
  }
  return password;
}
