/*
 * Keeps each preference's default and flags in a map, and the names again in a vector because the
 * map sorts them. Looking up an unknown name gives null or no flags, while wrong registrations and
 * wrong new defaults end in a CHECK.
 */
#include "components/prefs/pref_registry.h"

#include "base/logging.h"

PrefRegistry::PrefRegistry() = default;
PrefRegistry::~PrefRegistry() = default;

bool PrefRegistry::IsRegistered(std::string_view path) const {
  return entries_.find(path) != entries_.end();
}

const base::Value* PrefRegistry::GetDefaultValue(std::string_view path) const {
  auto it = entries_.find(path);
  // Points into the map entry: later registrations leave it valid, but SetDefaultPrefValue changes
  // the value behind it.
  return it == entries_.end() ? nullptr : &it->second.default_value;
}

uint32_t PrefRegistry::GetRegistrationFlags(std::string_view path) const {
  auto it = entries_.find(path);
  return it == entries_.end() ? NO_REGISTRATION_FLAGS : it->second.flags;
}

void PrefRegistry::SetDefaultPrefValue(std::string_view path,
                                       base::Value value) {
  auto it = entries_.find(path);
  CHECK(it != entries_.end())
      << "Setting the default of an unregistered pref: " << path;
  CHECK(it->second.default_value.type() == value.type())
      << "Wrong type for the new default of " << path;
  it->second.default_value = std::move(value);
}

void PrefRegistry::RegisterPreference(std::string_view path,
                                      base::Value default_value,
                                      uint32_t flags) {
  // The default fixes the type that SetDefaultPrefValue later insists on, so it cannot be none.
  CHECK(!default_value.is_none()) << "A pref needs a typed default: " << path;
  auto [it, inserted] = entries_.emplace(
      std::string(path), Entry{std::move(default_value), flags});
  CHECK(inserted) << "Trying to register a previously registered pref: "
                  << path;
  registration_order_.push_back(std::string(path));
}
