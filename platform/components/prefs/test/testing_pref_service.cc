/*
 * Instantiates the test service once, matching the header's extern template declaration.
 */
#include "components/prefs/test/testing_pref_service.h"

template class TestingPrefServiceBase<PrefRegistrySimple>;
