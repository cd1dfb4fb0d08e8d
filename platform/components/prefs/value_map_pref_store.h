// A persistent pref store whose values live in one dictionary in memory,
// keyed by dotted paths. Subclasses decide what a change means for storage
// (a file store schedules a write) by overriding OnValuesChanged.
#ifndef COMPONENTS_PREFS_VALUE_MAP_PREF_STORE_H_
#define COMPONENTS_PREFS_VALUE_MAP_PREF_STORE_H_

#include "components/prefs/persistent_pref_store.h"

class ValueMapPrefStore : public PersistentPrefStore {
 public:
  ValueMapPrefStore();

  // PrefStore:
  bool GetValue(std::string_view key,
                const base::Value** result) const override;
  base::Value::Dict GetValues() const override;

  // PersistentPrefStore:
  bool GetMutableValue(std::string_view key, base::Value** result) override;
  void SetValue(std::string_view key,
                base::Value value,
                uint32_t flags) override;
  void SetValueSilently(std::string_view key,
                        base::Value value,
                        uint32_t flags) override;
  void RemoveValue(std::string_view key, uint32_t flags) override;
  void ReportValueChanged(std::string_view key, uint32_t flags) override;

 protected:
  ~ValueMapPrefStore() override;

  // Called after every change of the values, before observers hear of it.
  virtual void OnValuesChanged(uint32_t flags) {}

  base::Value::Dict& values() { return prefs_; }
  const base::Value::Dict& values() const { return prefs_; }

 private:
  base::Value::Dict prefs_;
};

#endif  // COMPONENTS_PREFS_VALUE_MAP_PREF_STORE_H_
