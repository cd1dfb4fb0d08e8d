// A PrefRegistry with one registration call per value type.
#ifndef COMPONENTS_PREFS_PREF_REGISTRY_SIMPLE_H_
#define COMPONENTS_PREFS_PREF_REGISTRY_SIMPLE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/time/time.h"
#include "base/values.h"
#include "components/prefs/pref_registry.h"

// The registration methods differ only in the type of default they take; that default fixes the
// type the preference keeps for PrefService's checks. Register a path before using it through
// PrefService, which logs an error and ignores a write to a path without a default.
class PrefRegistrySimple : public PrefRegistry {
 public:
  PrefRegistrySimple();

  void RegisterBooleanPref(std::string_view path,
                           bool default_value,
                           uint32_t flags = NO_REGISTRATION_FLAGS);
  // For values that fit an int; wider ones belong in RegisterInt64Pref, which stores them in
  // another form.
  void RegisterIntegerPref(std::string_view path,
                           int default_value,
                           uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterDoublePref(std::string_view path,
                          double default_value,
                          uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterStringPref(std::string_view path,
                          const std::string& default_value,
                          uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterFilePathPref(std::string_view path,
                            const base::FilePath& default_value,
                            uint32_t flags = NO_REGISTRATION_FLAGS);
  // Registers an empty list as the default; the overload below takes the contents instead.
  void RegisterListPref(std::string_view path,
                        uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterListPref(std::string_view path,
                        base::Value::List default_value,
                        uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterDictionaryPref(std::string_view path,
                              uint32_t flags = NO_REGISTRATION_FLAGS);
  // Takes the dictionary by value, so callers hand it over with std::move, as its contents are
  // moved into the registry's default.
  void RegisterDictionaryPref(std::string_view path,
                              base::Value::Dict default_value,
                              uint32_t flags = NO_REGISTRATION_FLAGS);
  // Kept as a decimal string, since JSON numbers cannot hold every int64.
  void RegisterInt64Pref(std::string_view path,
                         int64_t default_value,
                         uint32_t flags = NO_REGISTRATION_FLAGS);
  // Kept as a decimal string of microseconds since 1601-01-01 UTC.
  void RegisterTimePref(std::string_view path,
                        base::Time default_value,
                        uint32_t flags = NO_REGISTRATION_FLAGS);

 protected:
  // Protected because registries are held through scoped_refptr: the last reference destroys the
  // object, so outside code can neither delete one nor put one on the stack.
  ~PrefRegistrySimple() override;
};

#endif  // COMPONENTS_PREFS_PREF_REGISTRY_SIMPLE_H_
