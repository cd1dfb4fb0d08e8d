/*
 * Turns "k/n" text into a slice and back, and reads one from the environment, where bad text
 * becomes a test failure.
 */
#include "base/test/test_slice.h"

#include <stdlib.h>

#include "base/strings/string_number_conversions.h"
#include "gtest/gtest.h"

namespace base::test {

std::string TestSlice::ToString() const {
  return NumberToString(index_) + "/" + NumberToString(count_);
}

std::optional<TestSlice> ParseTestSlice(std::string_view text,
                                        std::string* error) {
  // Splits at the first slash, so "1/3/5" leaves "3/5" as the count, which is not a number.
  const size_t slash = text.find('/');
  size_t index = 0;
  size_t count = 0;
  if (slash == std::string_view::npos ||
      !StringToSizeT(text.substr(0, slash), &index) ||
      !StringToSizeT(text.substr(slash + 1), &count)) {
    *error = "not <k>/<n>";
    return std::nullopt;
  }
  if (count == 0 || index >= count) {
    *error = "needs 0 <= k < n";
    return std::nullopt;
  }
  return TestSlice(index, count);
}

std::optional<TestSlice> TestSliceFromEnvironment() {
  const char* text = getenv(kTestSliceVariable);
  if (!text) {
    return std::nullopt;
  }
  std::string error;
  std::optional<TestSlice> slice = ParseTestSlice(text, &error);
  if (!slice) {
    ADD_FAILURE() << kTestSliceVariable << "=\"" << text << "\": " << error;
    // The failure above does not stop the caller, so it gets a slice that contains no step.
    return TestSlice(0, 0);
  }
  return slice;
}

}  // namespace base::test
