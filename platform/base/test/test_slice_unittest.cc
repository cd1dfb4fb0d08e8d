/*
 * Checks which "k/n" texts parse, that the slices of one count divide the steps without gaps or
 * overlap, and what the environment variable yields when it is unset, valid or malformed.
 */
#include "base/test/test_slice.h"

#include "base/test/scoped_environment_variable_override.h"
#include "gtest/gtest-spi.h"
#include "gtest/gtest.h"

namespace base::test {
namespace {

TEST(TestSliceTest, ParsesOnlyAnIndexBelowACount) {
  struct Case {
    const char* text;
    // The expected index and count, or nothing where the text must be refused.
    std::optional<std::pair<size_t, size_t>> slice;
  } cases[] = {
      {"0/1", std::pair<size_t, size_t>(0, 1)},
      {"2/3", std::pair<size_t, size_t>(2, 3)},
      {"11/12", std::pair<size_t, size_t>(11, 12)},
      {"3/3", std::nullopt},
      {"0/0", std::nullopt},
      {"-1/3", std::nullopt},
      {"1", std::nullopt},
      {"1/", std::nullopt},
      {"/3", std::nullopt},
      {"1/3/5", std::nullopt},
      {"a/b", std::nullopt},
      {" 1/3", std::nullopt},
      {"1/3 ", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    // Adds the text to failure messages, as the cases share the same checks.
    SCOPED_TRACE(c.text);
    std::string error;
    const std::optional<TestSlice> slice = ParseTestSlice(c.text, &error);
    ASSERT_EQ(slice.has_value(), c.slice.has_value());
    if (slice) {
      EXPECT_EQ(slice->index(), c.slice->first);
      EXPECT_EQ(slice->count(), c.slice->second);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

// The slices of one count share the steps out: each step in exactly one.
TEST(TestSliceTest, SlicesOfOneCountCoverEveryStepOnce) {
  for (size_t count = 1; count <= 5; ++count) {
    for (size_t step = 0; step < 23; ++step) {
      int holders = 0;
      for (size_t index = 0; index < count; ++index) {
        // Adds 0 or 1. With a count of 3, step 7 leaves remainder 1, so only index 1 holds it.
        holders += TestSlice(index, count).Contains(step);
      }
      EXPECT_EQ(holders, 1) << "step " << step << " of count " << count;
    }
  }
  EXPECT_TRUE(TestSlice().Contains(7));
  // A count of 0 is tested before the remainder is taken, so nothing is divided by zero.
  EXPECT_FALSE(TestSlice(0, 0).Contains(0));
}

TEST(TestSliceTest, EnvironmentNamesTheSlice) {
  {
    // Keeps a slice set for the whole test run from leaking into this check.
    ScopedEnvironmentVariableOverride unset(kTestSliceVariable, nullptr);
    EXPECT_FALSE(TestSliceFromEnvironment());
  }
  {
    ScopedEnvironmentVariableOverride set(kTestSliceVariable, "1/4");
    const std::optional<TestSlice> slice = TestSliceFromEnvironment();
    ASSERT_TRUE(slice);
    EXPECT_EQ(slice->ToString(), "1/4");
  }
}

// A value that does not parse is a failure, and runs nothing rather than
// everything.
TEST(TestSliceTest, MalformedEnvironmentFailsTheTest) {
  ScopedEnvironmentVariableOverride bad(kTestSliceVariable, "4/4");
  // Declared outside the macro so that the slice returned along with the expected failure can be
  // examined afterwards.
  std::optional<TestSlice> slice;
  EXPECT_NONFATAL_FAILURE(slice = TestSliceFromEnvironment(),
                          "HALVEX_TEST_SLICE=\"4/4\"");
  ASSERT_TRUE(slice);
  // Two full rounds of the rejected count of 4, so each remainder is tried.
  for (size_t step = 0; step < 8; ++step) {
    EXPECT_FALSE(slice->Contains(step));
  }
}

}  // namespace
}  // namespace base::test
