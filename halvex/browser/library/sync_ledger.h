// SyncLedger: the library's writes to this device's log and to
// sync_base.json, and what the background runner knows of them. The
// appends record which of them failed; the merge-base writes look at that
// to choose the merge base to record, and appends wait until a merge base
// for the current folder is on disk.
//
// Made on the UI sequence, then used and destroyed on the library model's
// background runner only (the model posts its deletion there). Everything
// here blocks.
#ifndef HALVEX_BROWSER_LIBRARY_SYNC_LEDGER_H_
#define HALVEX_BROWSER_LIBRARY_SYNC_LEDGER_H_

#include <cstdint>
#include <set>
#include <string>

#include "base/files/file_path.h"
#include "base/sequence_checker.h"
#include "halvex/browser/library/library_files.h"

namespace halvex {

class SyncLedger {
 public:
  SyncLedger();
  SyncLedger(const SyncLedger&) = delete;
  SyncLedger& operator=(const SyncLedger&) = delete;
  ~SyncLedger();

  // Appends `text` to the log at `path` once a merge base is on disk, and
  // records the outcome: a success clears the failed appends in `covers`
  // (whose operations `text` carries again), a failure records
  // `append_id`. Returns whether `text` was appended.
  bool AppendOps(const base::FilePath& path,
                 const std::string& text,
                 int64_t append_id,
                 const std::set<int64_t>& covers);

  // Writes library.json and, only when that succeeded, sync_base.json
  // beside it: `base_text`, or `fallback_base_text` (when not empty) while
  // some appends have failed, so that the next start appends their
  // operations again. Returns whether library.json was written and, with a
  // merge base to write, whether sync_base.json now holds one for this
  // folder: until it does, appends wait. An empty `text`, what the writer
  // gives a library nested too deeply, writes neither file: false.
  // library.json gets up to `attempts` attempts (WriteFileWithRetries).
  bool WriteLibraryAndMergeBase(const base::FilePath& library_path,
                                const std::string& text,
                                const std::string& base_text,
                                const std::string& fallback_base_text,
                                int attempts = kFileWriteAttempts);

  // Turns sync off in `library_folder`: location.json names no folder and
  // sync_base.json is gone.
  void TurnOffSync(const base::FilePath& library_folder);

  // The load found a merge base for the current folder on disk.
  void MarkMergeBaseWritten();

  bool merge_base_written() const;
  const std::set<int64_t>& failed_appends() const;

 private:
  // The numbers of the appends that failed and whose operations no later
  // successful append carried.
  std::set<int64_t> failed_appends_;
  // sync_base.json names a merge base for the current folder that matches
  // library.json. Until it does, nothing is appended: after a crash, the
  // next start could not tell this device's partial log from another
  // device's library.
  bool merge_base_written_ = false;

  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_SYNC_LEDGER_H_
