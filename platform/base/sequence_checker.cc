/*
 * Compares sequence token values to tell whether a caller is on the bound sequence, with 0 in the
 * atomic standing for detached.
 */
#include "base/sequence_checker.h"

#include "base/sequence_token.h"

namespace base {

SequenceChecker::SequenceChecker()
    : bound_token_(SequenceToken::GetForCurrentThread().ToInternalValue()) {}

bool SequenceChecker::CalledOnValidSequence() const {
  const uint64_t current =
      SequenceToken::GetForCurrentThread().ToInternalValue();
  uint64_t bound = bound_token_.load(std::memory_order_relaxed);
  // If another sequence binds first, the failed exchange loads its token into bound, and the
  // comparison below then returns false.
  if (bound == 0 && bound_token_.compare_exchange_strong(bound, current)) {
    return true;
  }
  return bound == current;
}

void SequenceChecker::DetachFromSequence() {
  bound_token_.store(0, std::memory_order_relaxed);
}

}  // namespace base
