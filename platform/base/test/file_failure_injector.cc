/*
 * The constructor installs a hook through which file operations reach OnOperation(), which picks
 * the error to inject from two lists of rules and appends the outcome to the record. One mutex
 * guards the rules and the record, so a test can add rules or read counts while other threads work
 * on files. The destructor puts back the hook it found, so nested injectors have to go in the
 * reverse order of their creation.
 */
#include "base/test/file_failure_injector.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"

namespace base::test {

std::ostream& operator<<(std::ostream& out, const RecordedFileOperation& op) {
  out << FileOperationToString(op.operation) << " " << op.path;
  if (!op.target.empty()) {
    out << " -> " << op.target;
  }
  if (op.error != 0) {
    out << " (failed, errno " << op.error << ")";
  }
  return out;
}

ScopedFileFailureInjector::ScopedFileFailureInjector() {
  // The hook holds a bare `this`, so it is valid only while this object lives; the destructor
  // takes it out again.
  previous_hook_ = internal::SetFileOperationHookForTesting(
      [this](FileOperation operation, const FilePath& path,
             const FilePath& target) {
        return OnOperation(operation, path, target);
      });
}

ScopedFileFailureInjector::~ScopedFileFailureInjector() {
  internal::SetFileOperationHookForTesting(std::move(previous_hook_));
}

void ScopedFileFailureInjector::FailNthOperation(
    int n,
    std::optional<FileOperation> kind,
    int error) {
  // OnOperation() lowers the count before comparing it with 0, so a rule that started at 0 would
  // go to -1 and not fire.
  CHECK_GE(n, 1);
  // 0 is the hook's answer for letting an operation through, so it cannot stand for a failure.
  CHECK_NE(error, 0);
  std::lock_guard<std::mutex> guard(lock_);
  nth_rules_.push_back({n, kind, error});
}

void ScopedFileFailureInjector::FailOperationsMatching(
    FileOperation kind,
    std::string path_substring,
    int error) {
  CHECK_NE(error, 0);
  std::lock_guard<std::mutex> guard(lock_);
  match_rules_.push_back({kind, std::move(path_substring), error});
}

void ScopedFileFailureInjector::ClearFailures() {
  std::lock_guard<std::mutex> guard(lock_);
  nth_rules_.clear();
  match_rules_.clear();
}

void ScopedFileFailureInjector::ClearRecord() {
  std::lock_guard<std::mutex> guard(lock_);
  record_.clear();
}

int ScopedFileFailureInjector::operation_count() const {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(record_.size());
}

int ScopedFileFailureInjector::operation_count(FileOperation kind) const {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(std::count_if(
      record_.begin(), record_.end(), [kind](const RecordedFileOperation& op) {
        return op.operation == kind;
      }));
}

std::vector<RecordedFileOperation> ScopedFileFailureInjector::operations()
    const {
  std::lock_guard<std::mutex> guard(lock_);
  return record_;
}

int ScopedFileFailureInjector::failure_count() const {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(std::count_if(
      record_.begin(), record_.end(),
      [](const RecordedFileOperation& op) { return op.error != 0; }));
}

int ScopedFileFailureInjector::OnOperation(FileOperation operation,
                                           const FilePath& path,
                                           const FilePath& target) {
  std::lock_guard<std::mutex> guard(lock_);
  int error = 0;
  // Every counting rule sees the operation, also when an earlier one
  // already fails it, so that the counts stay those of the calls made.
  for (auto it = nth_rules_.begin(); it != nth_rules_.end();) {
    if (it->kind && *it->kind != operation) {
      ++it;
      continue;
    }
    // Rules count independently: with n = 1 and n = 2 added together, the first operation uses up
    // one rule and lowers the other to 1, so the second operation fails too.
    if (--it->remaining == 0) {
      // When several rules fall due on the same operation, the one added first sets the error and
      // the others are used up with it.
      if (error == 0) {
        error = it->error;
      }
      it = nth_rules_.erase(it);
    } else {
      ++it;
    }
  }
  // Matching rules are asked only when no counting rule fired. The first match in order of adding
  // wins, and it stays in force until ClearFailures().
  if (error == 0) {
    for (const MatchRule& rule : match_rules_) {
      if (rule.kind != operation) {
        continue;
      }
      if (path.value().find(rule.path_substring) != std::string::npos ||
          (!target.empty() &&
           target.value().find(rule.path_substring) != std::string::npos)) {
        error = rule.error;
        break;
      }
    }
  }
  record_.push_back({operation, path, target, error});
  return error;
}

}  // namespace base::test
