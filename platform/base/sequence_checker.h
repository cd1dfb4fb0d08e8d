// SequenceChecker: checks that an object is used on one sequence only.
//
//   class Model {
//     void Change() { DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_); }
//     SEQUENCE_CHECKER(sequence_checker_);
//   };
//
// The checker binds to the sequence that creates it; after
// DETACH_FROM_SEQUENCE it binds to the sequence of its next check.
#ifndef BASE_SEQUENCE_CHECKER_H_
#define BASE_SEQUENCE_CHECKER_H_

#include <atomic>
#include <cstdint>

#include "base/logging.h"

namespace base {

class SequenceChecker {
 public:
  SequenceChecker();
  SequenceChecker(const SequenceChecker&) = delete;
  SequenceChecker& operator=(const SequenceChecker&) = delete;
  ~SequenceChecker() = default;

  // True on the bound sequence (binding first when detached).
  [[nodiscard]] bool CalledOnValidSequence() const;
  void DetachFromSequence();

 private:
  // The bound sequence token; 0 when detached.
  mutable std::atomic<uint64_t> bound_token_{0};
};

}  // namespace base

#define SEQUENCE_CHECKER(name) ::base::SequenceChecker name
#define DCHECK_CALLED_ON_VALID_SEQUENCE(name, ...)                      \
  DCHECK((name).CalledOnValidSequence())                                \
      << "Called on a sequence other than its object's " __VA_OPT__(<<) \
             __VA_ARGS__
#define DETACH_FROM_SEQUENCE(name) (name).DetachFromSequence()

#endif  // BASE_SEQUENCE_CHECKER_H_
