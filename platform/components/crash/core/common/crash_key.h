// Crash-report keys: named text values attached to every crash report of
// the process. A key is declared once, usually as a function-local static,
// and set from anywhere on the main thread; values longer than the key's
// size are cut to it.
#ifndef COMPONENTS_CRASH_CORE_COMMON_CRASH_KEY_H_
#define COMPONENTS_CRASH_CORE_COMMON_CRASH_KEY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace crash_reporter {

namespace internal {

void SetCrashKeyValue(const char* name,
                      size_t max_length,
                      std::string_view value);
void ClearCrashKeyValue(const char* name);
bool IsCrashKeySet(const char* name);

}  // namespace internal

template <uint32_t MaxLength>
class CrashKeyString {
 public:
  static constexpr size_t kMaxLength = MaxLength;

  constexpr explicit CrashKeyString(const char name[]) : name_(name) {}
  CrashKeyString(const CrashKeyString&) = delete;
  CrashKeyString& operator=(const CrashKeyString&) = delete;

  void Set(std::string_view value) {
    internal::SetCrashKeyValue(name_, MaxLength, value);
  }
  void Clear() { internal::ClearCrashKeyValue(name_); }
  bool is_set() const { return internal::IsCrashKeySet(name_); }

 private:
  const char* const name_;
};

// The value a crash report would carry for `key_name`; empty when unset.
std::string GetCrashKeyValue(const std::string& key_name);

// Forgets every value, so that tests start clean.
void ResetCrashKeysForTesting();

}  // namespace crash_reporter

#endif  // COMPONENTS_CRASH_CORE_COMMON_CRASH_KEY_H_
