// A profile-style PrefService for tests: a syncable registry over a memory
// store.
#ifndef COMPONENTS_SYNC_PREFERENCES_TEST_TESTING_PREF_SERVICE_SYNCABLE_H_
#define COMPONENTS_SYNC_PREFERENCES_TEST_TESTING_PREF_SERVICE_SYNCABLE_H_

#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/test/testing_pref_service.h"

extern template class TestingPrefServiceBase<user_prefs::PrefRegistrySyncable>;

namespace sync_preferences {

using TestingPrefServiceSyncable =
    TestingPrefServiceBase<user_prefs::PrefRegistrySyncable>;

}  // namespace sync_preferences

#endif  // COMPONENTS_SYNC_PREFERENCES_TEST_TESTING_PREF_SERVICE_SYNCABLE_H_
