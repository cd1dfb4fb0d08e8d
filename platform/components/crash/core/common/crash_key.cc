/*
 * Holds the process's crash keys in one map from name to value. Setting, clearing, reading and
 * resetting all take the same mutex, and values are handed out as copies, so no reference into the
 * map outlives the lock.
 */
#include "components/crash/core/common/crash_key.h"

#include <map>
#include <mutex>

#include "base/no_destructor.h"

namespace crash_reporter {

namespace {

struct Registry {
  // Guards values; hold it for every access.
  std::mutex lock;
  // std::less<> allows lookup by string_view without building a string.
  std::map<std::string, std::string, std::less<>> values;
};

Registry& GetRegistry() {
  // Never destroyed, so keys can still be set while the process exits.
  static base::NoDestructor<Registry> registry;
  return *registry;
}

}  // namespace

namespace internal {

void SetCrashKeyValue(const char* name,
                      size_t max_length,
                      std::string_view value) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  // Replaces any earlier value. substr stops at the end of shorter text.
  registry.values[name] = std::string(value.substr(0, max_length));
}

void ClearCrashKeyValue(const char* name) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  auto it = registry.values.find(std::string_view(name));
  if (it != registry.values.end()) {
    // Erasing differs from setting empty text, which still counts as set.
    registry.values.erase(it);
  }
}

bool IsCrashKeySet(const char* name) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  return registry.values.find(std::string_view(name)) != registry.values.end();
}

}  // namespace internal

std::string GetCrashKeyValue(const std::string& key_name) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  auto it = registry.values.find(key_name);
  return it == registry.values.end() ? std::string() : it->second;
}

void ResetCrashKeysForTesting() {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  registry.values.clear();
}

}  // namespace crash_reporter
