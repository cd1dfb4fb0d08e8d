// The registry of one profile's preferences. The sync flags say which
// preferences the platform's sync would carry; they are kept with the
// registration and read by nobody else here.
#ifndef COMPONENTS_PREF_REGISTRY_PREF_REGISTRY_SYNCABLE_H_
#define COMPONENTS_PREF_REGISTRY_PREF_REGISTRY_SYNCABLE_H_

#include <cstdint>

#include "components/prefs/pref_registry_simple.h"

namespace user_prefs {

class PrefRegistrySyncable : public PrefRegistrySimple {
 public:
  enum PrefRegistrationFlags : uint32_t {
    NO_REGISTRATION_FLAGS = 0,
    SYNCABLE_PREF = 1 << 0,
    SYNCABLE_PRIORITY_PREF = 1 << 1,
    SYNCABLE_OS_PREF = 1 << 2,
    SYNCABLE_OS_PRIORITY_PREF = 1 << 3,
  };

  PrefRegistrySyncable();

  // True when `flags` carry one of the sync flags.
  static bool IsSyncable(uint32_t flags);

 protected:
  ~PrefRegistrySyncable() override;
};

}  // namespace user_prefs

#endif  // COMPONENTS_PREF_REGISTRY_PREF_REGISTRY_SYNCABLE_H_
