// Records every file operation made through base/files and makes chosen
// ones fail as the system call would (errno EIO unless another is given),
// so that the error paths of the callers run.
//
//   base::test::ScopedFileFailureInjector injector;
//   WriteSomething();                       // a clean run, recorded
//   const int steps = injector.operation_count();
//   for (int n = 1; n <= steps; ++n) {
//     injector.ClearRecord();
//     injector.FailNthOperation(n);
//     WriteSomething();                     // fails at step n
//   }
//
// Installing one replaces any injector already alive until it goes away.
// All members may be called from any thread.
//
// Like the file-operation seam it hooks into, this is a test seam of this
// stand-in of the platform, with no counterpart in the platform itself.
#ifndef BASE_TEST_FILE_FAILURE_INJECTOR_H_
#define BASE_TEST_FILE_FAILURE_INJECTOR_H_

#include <errno.h>

#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/files/file_operation_seam.h"
#include "base/files/file_path.h"

namespace base::test {

struct RecordedFileOperation {
  FileOperation operation;
  FilePath path;
  // The new name of a rename; empty for every other operation.
  FilePath target;
  // 0 when the operation was let through, else the injected errno.
  int error = 0;
};

std::ostream& operator<<(std::ostream& out, const RecordedFileOperation& op);

class ScopedFileFailureInjector {
 public:
  ScopedFileFailureInjector();
  ScopedFileFailureInjector(const ScopedFileFailureInjector&) = delete;
  ScopedFileFailureInjector& operator=(const ScopedFileFailureInjector&) =
      delete;
  ~ScopedFileFailureInjector();

  // Fails once the |n|-th operation (from 1) made after this call, counting
  // only operations of |kind| when one is given.
  void FailNthOperation(int n,
                        std::optional<FileOperation> kind = std::nullopt,
                        int error = EIO);
  // Fails every later operation of |kind| whose path or rename target
  // contains |path_substring| (an empty one matches every path).
  void FailOperationsMatching(FileOperation kind,
                              std::string path_substring,
                              int error = EIO);
  // Drops every pending failure; later operations succeed.
  void ClearFailures();
  // Forgets the operations recorded so far.
  void ClearRecord();

  // Operations made since construction or the last ClearRecord(), failed
  // ones included.
  int operation_count() const;
  int operation_count(FileOperation kind) const;
  std::vector<RecordedFileOperation> operations() const;
  // How many operations were failed on purpose since the last
  // ClearRecord().
  int failure_count() const;

 private:
  struct NthRule {
    int remaining;
    std::optional<FileOperation> kind;
    int error;
  };
  struct MatchRule {
    FileOperation kind;
    std::string path_substring;
    int error;
  };

  int OnOperation(FileOperation operation,
                  const FilePath& path,
                  const FilePath& target);

  mutable std::mutex lock_;
  std::vector<NthRule> nth_rules_;
  std::vector<MatchRule> match_rules_;
  std::vector<RecordedFileOperation> record_;
  internal::FileOperationHook previous_hook_;
};

}  // namespace base::test

#endif  // BASE_TEST_FILE_FAILURE_INJECTOR_H_
