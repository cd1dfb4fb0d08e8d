// A pref store that can be changed and that keeps its values somewhere
// (a file, or only memory).
#ifndef COMPONENTS_PREFS_PERSISTENT_PREF_STORE_H_
#define COMPONENTS_PREFS_PERSISTENT_PREF_STORE_H_

#include <cstdint>
#include <string_view>

#include "base/functional/callback.h"
#include "base/values.h"
#include "components/prefs/pref_store.h"

class PersistentPrefStore : public PrefStore {
 public:
  enum PrefReadError {
    PREF_READ_ERROR_NONE = 0,
    // The file is not JSON (moved aside).
    PREF_READ_ERROR_JSON_PARSE = 1,
    // The file is JSON but not a dictionary (moved aside).
    PREF_READ_ERROR_JSON_TYPE = 2,
    PREF_READ_ERROR_ACCESS_DENIED = 3,
    PREF_READ_ERROR_FILE_OTHER = 4,
    // No file yet: a fresh start, not an error.
    PREF_READ_ERROR_NO_FILE = 6,
    // A parse error again, while an earlier damaged file is still aside.
    PREF_READ_ERROR_JSON_REPEAT = 7,
  };

  // Mutable access to the value at `key`; the caller reports the change
  // with ReportValueChanged.
  virtual bool GetMutableValue(std::string_view key, base::Value** result) = 0;
  // Sets the value and notifies observers when it changed.
  virtual void SetValue(std::string_view key,
                        base::Value value,
                        uint32_t flags) = 0;
  // Sets the value without notifying observers.
  virtual void SetValueSilently(std::string_view key,
                                base::Value value,
                                uint32_t flags) = 0;
  virtual void RemoveValue(std::string_view key, uint32_t flags) = 0;
  // Notifies observers and schedules a write after a change made through
  // GetMutableValue.
  virtual void ReportValueChanged(std::string_view key, uint32_t flags) = 0;

  // True when the store does not write (its file could not be read and
  // was left in place).
  virtual bool ReadOnly() const = 0;
  virtual PrefReadError GetReadError() const = 0;
  // Reads the values synchronously.
  virtual PrefReadError ReadPrefs() = 0;
  // Writes pending changes now; `reply_callback` runs once they are
  // written (or the write failed).
  virtual void CommitPendingWrite(base::OnceClosure reply_callback = {}) = 0;

 protected:
  ~PersistentPrefStore() override = default;
};

#endif  // COMPONENTS_PREFS_PERSISTENT_PREF_STORE_H_
