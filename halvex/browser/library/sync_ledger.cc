/*
 * Keeps the library's writes in an order that lets operations lost to a failed append come back.
 * AppendOps refuses while merge_base_written_ is false and keeps the ids of failed appends in
 * failed_appends_; WriteLibraryAndMergeBase reads that set to pick which base text to record. A
 * recorded or marked merge base opens the gate for appends, and TurnOffSync closes it. The methods
 * check that they run on one sequence, so the two fields need no lock.
 */
#include "halvex/browser/library/sync_ledger.h"

#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/logging.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/sync_folder.h"

namespace halvex {

SyncLedger::SyncLedger() {
  // Made on the UI sequence; bound to the background runner by its first
  // use there.
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

SyncLedger::~SyncLedger() = default;

bool SyncLedger::AppendOps(const base::FilePath& path,
                           const std::string& text,
                           int64_t append_id,
                           const std::set<int64_t>& covers) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  bool appended = false;
  if (!merge_base_written_) {
    LOG(WARNING) << "halvex: not appending to " << path.value()
                 << " before sync_base.json is written";
  } else {
    appended = AppendToOpLog(path, text);
  }
  // A refused append counts as failed too. With 1 and 2 failed, a success covering {1, 2, 3}
  // empties the set, while a failure leaves the covered ids in it.
  if (appended) {
    for (int64_t id : covers) {
      failed_appends_.erase(id);
    }
  } else {
    failed_appends_.insert(append_id);
  }
  return appended;
}

bool SyncLedger::WriteLibraryAndMergeBase(const base::FilePath& library_path,
                                          const std::string& text,
                                          const std::string& base_text,
                                          const std::string& fallback_base_text,
                                          int attempts) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (text.empty()) {
    // What the writer gives a library nested too deeply, as a text made on
    // this runner can be: library.json and the merge base naming it stay as
    // they are.
    LogLibraryTooDeepToWrite(library_path);
    return false;
  }
  // library.json goes first: a merge base recorded without it would not match the library on disk.
  if (!WriteFileWithRetries(library_path, text, attempts)) {
    return false;
  }
  const std::string& chosen =
      failed_appends_.empty() || fallback_base_text.empty()
          ? base_text
          : fallback_base_text;
  if (chosen.empty()) {
    return true;
  }
  // A failed atomic write leaves the previous sync_base.json in place, so the flag is only raised
  // here and an earlier true stays.
  if (base::ImportantFileWriter::WriteFileAtomically(
          library_path.DirName().Append(kSyncBaseFileName), chosen)) {
    merge_base_written_ = true;
  }
  return merge_base_written_;
}

void SyncLedger::TurnOffSync(const base::FilePath& library_folder) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The gate closes before the files change, so it is shut even if a file operation fails.
  merge_base_written_ = false;
  WriteLocationFile(library_folder, LibraryLocation());
  base::DeleteFile(library_folder.Append(kSyncBaseFileName));
}

void SyncLedger::MarkMergeBaseWritten() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  merge_base_written_ = true;
}

bool SyncLedger::merge_base_written() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return merge_base_written_;
}

const std::set<int64_t>& SyncLedger::failed_appends() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return failed_appends_;
}

}  // namespace halvex
