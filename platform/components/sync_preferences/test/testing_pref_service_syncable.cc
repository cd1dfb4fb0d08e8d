/*
 * Provides the template instantiation that the header's extern declaration relies on.
 */
#include "components/sync_preferences/test/testing_pref_service_syncable.h"

template class TestingPrefServiceBase<user_prefs::PrefRegistrySyncable>;
