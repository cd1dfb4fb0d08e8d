/*
 * Holds preference values in one nested dictionary. SetValue and RemoveValue change the
 * dictionary, then call OnValuesChanged, then tell observers; SetValueSilently leaves out the last
 * step. A change made through GetMutableValue goes unnoticed until the caller uses
 * ReportValueChanged.
 */
#include "components/prefs/value_map_pref_store.h"

#include <utility>

ValueMapPrefStore::ValueMapPrefStore() = default;
ValueMapPrefStore::~ValueMapPrefStore() = default;

bool ValueMapPrefStore::GetValue(std::string_view key,
                                 const base::Value** result) const {
  // The pointer handed out leads into the dictionary itself, so a later write or removal at this
  // key can invalidate it.
  const base::Value* value = prefs_.FindByDottedPath(key);
  if (!value) {
    return false;
  }
  if (result) {
    *result = value;
  }
  return true;
}

base::Value::Dict ValueMapPrefStore::GetValues() const {
  return prefs_.Clone();
}

bool ValueMapPrefStore::GetMutableValue(std::string_view key,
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

void ValueMapPrefStore::SetValue(std::string_view key,
                                 base::Value value,
                                 uint32_t flags) {
  const base::Value* old_value = prefs_.FindByDottedPath(key);
  // Writing an equal value counts as no change: neither the storage hook nor the observers run.
  if (old_value && *old_value == value) {
    return;
  }
  prefs_.SetByDottedPath(key, std::move(value));
  OnValuesChanged(flags);
  NotifyPrefValueChanged(key);
}

void ValueMapPrefStore::SetValueSilently(std::string_view key,
                                         base::Value value,
                                         uint32_t flags) {
  const base::Value* old_value = prefs_.FindByDottedPath(key);
  if (old_value && *old_value == value) {
    return;
  }
  prefs_.SetByDottedPath(key, std::move(value));
  OnValuesChanged(flags);
}

void ValueMapPrefStore::RemoveValue(std::string_view key, uint32_t flags) {
  if (prefs_.RemoveByDottedPath(key)) {
    OnValuesChanged(flags);
    NotifyPrefValueChanged(key);
  }
}

void ValueMapPrefStore::ReportValueChanged(std::string_view key,
                                           uint32_t flags) {
  // There is nothing to compare with here, because the old value was overwritten in place; the
  // caller's word is taken for the change.
  OnValuesChanged(flags);
  NotifyPrefValueChanged(key);
}
