/*
 * Tells whether registration flags ask for sync: one of the four sync bits is enough, while
 * LOSSY_PREF alone gives false.
 */
#include "components/pref_registry/pref_registry_syncable.h"

namespace user_prefs {

PrefRegistrySyncable::PrefRegistrySyncable() = default;
PrefRegistrySyncable::~PrefRegistrySyncable() = default;

// static
bool PrefRegistrySyncable::IsSyncable(uint32_t flags) {
  return flags & (SYNCABLE_PREF | SYNCABLE_PRIORITY_PREF | SYNCABLE_OS_PREF |
                  SYNCABLE_OS_PRIORITY_PREF);
}

}  // namespace user_prefs
