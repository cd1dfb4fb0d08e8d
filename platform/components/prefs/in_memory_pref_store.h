// A pref store kept only in memory.
#ifndef COMPONENTS_PREFS_IN_MEMORY_PREF_STORE_H_
#define COMPONENTS_PREFS_IN_MEMORY_PREF_STORE_H_

#include "components/prefs/persistent_pref_store.h"

class InMemoryPrefStore : public PersistentPrefStore {
 public:
  InMemoryPrefStore();

  bool GetValue(std::string_view key,
                const base::Value** result) const override;
  base::Value::Dict GetValues() const override;
  bool GetMutableValue(std::string_view key, base::Value** result) override;
  void SetValue(std::string_view key,
                base::Value value,
                uint32_t flags) override;
  void SetValueSilently(std::string_view key,
                        base::Value value,
                        uint32_t flags) override;
  void RemoveValue(std::string_view key, uint32_t flags) override;
  void ReportValueChanged(std::string_view key, uint32_t flags) override;
  bool ReadOnly() const override;
  PrefReadError GetReadError() const override;
  PrefReadError ReadPrefs() override;
  void CommitPendingWrite(base::OnceClosure reply_callback = {}) override;

 protected:
  ~InMemoryPrefStore() override;

 private:
  base::Value::Dict prefs_;
};

#endif  // COMPONENTS_PREFS_IN_MEMORY_PREF_STORE_H_
