#include "components/prefs/in_memory_pref_store.h"

#include <utility>

InMemoryPrefStore::InMemoryPrefStore() = default;
InMemoryPrefStore::~InMemoryPrefStore() = default;

bool InMemoryPrefStore::GetValue(std::string_view key,
                                 const base::Value** result) const {
  const base::Value* value = prefs_.FindByDottedPath(key);
  if (!value) {
    return false;
  }
  if (result) {
    *result = value;
  }
  return true;
}

base::Value::Dict InMemoryPrefStore::GetValues() const {
  return prefs_.Clone();
}

bool InMemoryPrefStore::GetMutableValue(std::string_view key,
                                        base::Value** result) {
  base::Value* value = prefs_.FindByDottedPath(key);
  if (!value) {
    return false;
  }
  if (result) {
    *result = value;
  }
  return true;
}

void InMemoryPrefStore::SetValue(std::string_view key,
                                 base::Value value,
                                 uint32_t flags) {
  const base::Value* old_value = prefs_.FindByDottedPath(key);
  if (old_value && *old_value == value) {
    return;
  }
  prefs_.SetByDottedPath(key, std::move(value));
  NotifyPrefValueChanged(key);
}

void InMemoryPrefStore::SetValueSilently(std::string_view key,
                                         base::Value value,
                                         uint32_t flags) {
  prefs_.SetByDottedPath(key, std::move(value));
}

void InMemoryPrefStore::RemoveValue(std::string_view key, uint32_t flags) {
  if (prefs_.RemoveByDottedPath(key)) {
    NotifyPrefValueChanged(key);
  }
}

void InMemoryPrefStore::ReportValueChanged(std::string_view key,
                                           uint32_t flags) {
  NotifyPrefValueChanged(key);
}

bool InMemoryPrefStore::ReadOnly() const {
  return false;
}

PersistentPrefStore::PrefReadError InMemoryPrefStore::GetReadError() const {
  return PREF_READ_ERROR_NONE;
}

PersistentPrefStore::PrefReadError InMemoryPrefStore::ReadPrefs() {
  return PREF_READ_ERROR_NONE;
}

void InMemoryPrefStore::CommitPendingWrite(base::OnceClosure reply_callback) {
  if (reply_callback) {
    std::move(reply_callback).Run();
  }
}
