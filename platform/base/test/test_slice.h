// A slice of a test's independent steps, so that one long test can run as
// several processes side by side. HALVEX_TEST_SLICE=<k>/<n> (0 <= k < n)
// picks the steps whose index i has i % n == k; without it a test runs
// every step.
#ifndef BASE_TEST_TEST_SLICE_H_
#define BASE_TEST_TEST_SLICE_H_

#include <stddef.h>

#include <optional>
#include <string>
#include <string_view>

namespace base::test {

inline constexpr char kTestSliceVariable[] = "HALVEX_TEST_SLICE";

class TestSlice {
 public:
  // The whole: every step.
  TestSlice() = default;
  // Slice `index` of `count`; a `count` of 0 is the empty slice.
  TestSlice(size_t index, size_t count) : index_(index), count_(count) {}

  bool Contains(size_t step) const {
    return count_ != 0 && step % count_ == index_;
  }
  size_t index() const { return index_; }
  size_t count() const { return count_; }

  // "k/n", for messages.
  std::string ToString() const;

 private:
  size_t index_ = 0;
  size_t count_ = 1;
};

// Reads "<k>/<n>" with 0 <= k < n; nothing (and `error` says why) for any
// other text.
std::optional<TestSlice> ParseTestSlice(std::string_view text,
                                        std::string* error);

// The slice HALVEX_TEST_SLICE names, or nothing when it is unset. A value
// that does not parse fails the running test with a message naming it and
// gives the empty slice, so that no step runs under a slice nobody meant.
std::optional<TestSlice> TestSliceFromEnvironment();

}  // namespace base::test

#endif  // BASE_TEST_TEST_SLICE_H_
