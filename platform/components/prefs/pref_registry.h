// The registered preferences of one PrefService: their names, default
// values (which fix their types) and registration flags.
#ifndef COMPONENTS_PREFS_PREF_REGISTRY_H_
#define COMPONENTS_PREFS_PREF_REGISTRY_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/values.h"

class PrefRegistry : public base::RefCounted<PrefRegistry> {
 public:
  // Flags of one registration. Values up to 0xFF are left to subclasses
  // (the syncable registry's sync flags).
  enum PrefRegistrationFlags : uint32_t {
    NO_REGISTRATION_FLAGS = 0,
    // Changes do not schedule a write of their own; they are written with
    // the next write.
    LOSSY_PREF = 1 << 8,
    PUBLIC = 1 << 9,
  };

  PrefRegistry();
  PrefRegistry(const PrefRegistry&) = delete;
  PrefRegistry& operator=(const PrefRegistry&) = delete;

  bool IsRegistered(std::string_view path) const;
  // The default value, null when `path` is not registered.
  const base::Value* GetDefaultValue(std::string_view path) const;
  uint32_t GetRegistrationFlags(std::string_view path) const;

  // Replaces the default of a registered preference; the new value must
  // have the registered type.
  void SetDefaultPrefValue(std::string_view path, base::Value value);

  // The registered names in registration order.
  const std::vector<std::string>& registration_order() const {
    return registration_order_;
  }

 protected:
  friend class base::RefCounted<PrefRegistry>;
  virtual ~PrefRegistry();

  // Registering a name twice is a programming error.
  void RegisterPreference(std::string_view path,
                          base::Value default_value,
                          uint32_t flags);

 private:
  struct Entry {
    base::Value default_value;
    uint32_t flags = NO_REGISTRATION_FLAGS;
  };

  std::map<std::string, Entry, std::less<>> entries_;
  std::vector<std::string> registration_order_;
};

#endif  // COMPONENTS_PREFS_PREF_REGISTRY_H_
