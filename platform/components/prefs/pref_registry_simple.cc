/*
 * Turns each typed default into a base::Value and hands it to RegisterPreference together with the
 * path and the flags. The type of that value matters as much as its content, because PrefService
 * later compares user and policy values with the type of the default. Types that base::Value has
 * no form for, such as paths, 64-bit integers and times, go through the prefs_internal converters,
 * which PrefService also uses when it reads and writes them.
 */
#include "components/prefs/pref_registry_simple.h"

#include "components/prefs/pref_value_util.h"

PrefRegistrySimple::PrefRegistrySimple() = default;
PrefRegistrySimple::~PrefRegistrySimple() = default;

void PrefRegistrySimple::RegisterBooleanPref(std::string_view path,
                                             bool default_value,
                                             uint32_t flags) {
  // The bool argument selects the BOOLEAN form of base::Value, the type that SetBoolean produces
  // as well.
  RegisterPreference(path, base::Value(default_value), flags);
}

void PrefRegistrySimple::RegisterIntegerPref(std::string_view path,
                                             int default_value,
                                             uint32_t flags) {
  RegisterPreference(path, base::Value(default_value), flags);
}

void PrefRegistrySimple::RegisterDoublePref(std::string_view path,
                                            double default_value,
                                            uint32_t flags) {
  // A default of 2.0 is still registered as DOUBLE, so a later SetInteger on this path is refused.
  RegisterPreference(path, base::Value(default_value), flags);
}

void PrefRegistrySimple::RegisterStringPref(std::string_view path,
                                            const std::string& default_value,
                                            uint32_t flags) {
  RegisterPreference(path, base::Value(default_value), flags);
}

void PrefRegistrySimple::RegisterFilePathPref(
    std::string_view path,
    const base::FilePath& default_value,
    uint32_t flags) {
  RegisterPreference(path, prefs_internal::FilePathToValue(default_value),
                     flags);
}

void PrefRegistrySimple::RegisterListPref(std::string_view path,
                                          uint32_t flags) {
  // An explicit empty list gives the type LIST; a plain base::Value() would register the type NONE
  // and list writes would then fail the type check.
  RegisterPreference(path, base::Value(base::Value::List()), flags);
}

void PrefRegistrySimple::RegisterListPref(std::string_view path,
                                          base::Value::List default_value,
                                          uint32_t flags) {
  RegisterPreference(path, base::Value(std::move(default_value)), flags);
}

void PrefRegistrySimple::RegisterDictionaryPref(std::string_view path,
                                                uint32_t flags) {
  RegisterPreference(path, base::Value(base::Value::Dict()), flags);
}

void PrefRegistrySimple::RegisterDictionaryPref(std::string_view path,
                                                base::Value::Dict default_value,
                                                uint32_t flags) {
  RegisterPreference(path, base::Value(std::move(default_value)), flags);
}

void PrefRegistrySimple::RegisterInt64Pref(std::string_view path,
                                           int64_t default_value,
                                           uint32_t flags) {
  // A default of 12 is registered as the string "12", so the type on record is STRING.
  RegisterPreference(path, prefs_internal::Int64ToValue(default_value), flags);
}

void PrefRegistrySimple::RegisterTimePref(std::string_view path,
                                          base::Time default_value,
                                          uint32_t flags) {
  RegisterPreference(path, prefs_internal::TimeToValue(default_value), flags);
}
