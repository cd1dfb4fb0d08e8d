// PrefServices over a memory store for tests. SetUserPref writes straight
// into the user store, so a test can also put values of a wrong type there.
#ifndef COMPONENTS_PREFS_TEST_TESTING_PREF_SERVICE_H_
#define COMPONENTS_PREFS_TEST_TESTING_PREF_SERVICE_H_

#include <string_view>

#include "base/memory/scoped_refptr.h"
#include "base/values.h"
#include "components/prefs/in_memory_pref_store.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

template <class Registry>
class TestingPrefServiceBase : public PrefService {
 public:
  TestingPrefServiceBase()
      : TestingPrefServiceBase(base::MakeRefCounted<InMemoryPrefStore>(),
                               base::MakeRefCounted<Registry>()) {}

  Registry* registry() { return registry_.get(); }

  void SetUserPref(std::string_view path, base::Value value) {
    store_->SetValue(path, std::move(value), 0);
  }
  const base::Value* GetUserPref(std::string_view path) const {
    const base::Value* value = nullptr;
    return store_->GetValue(path, &value) ? value : nullptr;
  }
  void RemoveUserPref(std::string_view path) { store_->RemoveValue(path, 0); }

  // Policy sets `path` to `value` (which must have the registered type),
  // or stops setting it.
  void SetManagedPref(std::string_view path, base::Value value) {
    SetManagedValue(path, std::move(value));
  }
  void RemoveManagedPref(std::string_view path) { RemoveManagedValue(path); }

 private:
  TestingPrefServiceBase(scoped_refptr<InMemoryPrefStore> store,
                         scoped_refptr<Registry> registry)
      : PrefService(registry, store), store_(store), registry_(registry) {}

  scoped_refptr<InMemoryPrefStore> store_;
  scoped_refptr<Registry> registry_;
};

extern template class TestingPrefServiceBase<PrefRegistrySimple>;
using TestingPrefServiceSimple = TestingPrefServiceBase<PrefRegistrySimple>;

#endif  // COMPONENTS_PREFS_TEST_TESTING_PREF_SERVICE_H_
