// A pref store kept only in memory.
#ifndef COMPONENTS_PREFS_IN_MEMORY_PREF_STORE_H_
#define COMPONENTS_PREFS_IN_MEMORY_PREF_STORE_H_

#include "components/prefs/value_map_pref_store.h"

// Leaves the handling of values to ValueMapPrefStore and overrides only the calls about reading
// and writing, so the values are gone once the store is destroyed.
class InMemoryPrefStore : public ValueMapPrefStore {
 public:
  InMemoryPrefStore();

  bool ReadOnly() const override;
  PrefReadError GetReadError() const override;
  PrefReadError ReadPrefs() override;
  void CommitPendingWrite(base::OnceClosure reply_callback = {}) override;

 protected:
  ~InMemoryPrefStore() override;
};

#endif  // COMPONENTS_PREFS_IN_MEMORY_PREF_STORE_H_
