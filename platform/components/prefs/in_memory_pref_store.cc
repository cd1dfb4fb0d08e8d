/*
 * Answers the reading and writing calls of a persistent store with immediate success, as there is
 * no file behind the values.
 */
#include "components/prefs/in_memory_pref_store.h"

#include <utility>

InMemoryPrefStore::InMemoryPrefStore() = default;
InMemoryPrefStore::~InMemoryPrefStore() = default;

bool InMemoryPrefStore::ReadOnly() const {
  return false;
}

PersistentPrefStore::PrefReadError InMemoryPrefStore::GetReadError() const {
  return PREF_READ_ERROR_NONE;
}

PersistentPrefStore::PrefReadError InMemoryPrefStore::ReadPrefs() {
  return PREF_READ_ERROR_NONE;
}

// The reply runs inside this call, before it returns.
void InMemoryPrefStore::CommitPendingWrite(base::OnceClosure reply_callback) {
  if (reply_callback) {
    std::move(reply_callback).Run();
  }
}
