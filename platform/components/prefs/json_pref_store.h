// A pref store kept in a JSON file: the whole file is one dictionary whose
// nesting follows the dotted preference paths. It is read once, when asked,
// and rewritten atomically (compact JSON) on CommitPendingWrite, when the
// store goes away, and some seconds after a change. A file that cannot be
// parsed is moved aside to "<name>.bad-<ms>" (a name no earlier backup
// holds, named in the log) and the store starts empty; a write that fails
// is logged and retried with the next one, the values staying in memory.
#ifndef COMPONENTS_PREFS_JSON_PREF_STORE_H_
#define COMPONENTS_PREFS_JSON_PREF_STORE_H_

#include <string>

#include "base/files/file_path.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/prefs/value_map_pref_store.h"

class JsonPrefStore : public ValueMapPrefStore {
 public:
  // The delay between a change and its write.
  static constexpr base::TimeDelta kCommitInterval = base::Seconds(10);

  explicit JsonPrefStore(const base::FilePath& pref_filename);

  const base::FilePath& path() const { return path_; }
  // True while changes wait for their write.
  bool HasPendingWrite() const { return pending_write_; }

  // PrefStore:
  bool IsInitializationComplete() const override;

  // PersistentPrefStore:
  bool ReadOnly() const override;
  PrefReadError GetReadError() const override;
  PrefReadError ReadPrefs() override;
  void CommitPendingWrite(base::OnceClosure reply_callback = {}) override;

 protected:
  // Writes what is pending.
  ~JsonPrefStore() override;

  // ValueMapPrefStore:
  void OnValuesChanged(uint32_t flags) override;

 private:
  // Marks the values changed; starts the write timer unless `flags` say the
  // change is lossy.
  void ScheduleWrite(uint32_t flags);
  void OnWriteTimer();
  // Writes the values now; false (logged) when the write failed.
  bool WriteNow();

  const base::FilePath path_;
  bool initialized_ = false;
  bool read_only_ = false;
  PrefReadError read_error_ = PREF_READ_ERROR_NONE;
  bool pending_write_ = false;
  base::OneShotTimer write_timer_;
};

#endif  // COMPONENTS_PREFS_JSON_PREF_STORE_H_
