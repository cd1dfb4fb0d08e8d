// Tests of a small executable that the CTest entry check runs through
// ctest: one fails and one crashes when the environment asks them to.
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "gtest/gtest.h"

namespace {

bool Asked(const char* name) {
  const char* value = std::getenv(name);
  return value && std::strcmp(value, "1") == 0;
}

// Every entry gets the environment given to all of them.
TEST(FixtureFirstSuite, Passes) {
  const char* mark = std::getenv("HALVEX_FIXTURE_MARK");
  EXPECT_STREQ(mark ? mark : "", "present");
}
TEST(FixtureFirstSuite, FailsWhenPlanted) {
  std::cout << "the planted failure's own output\n";
  EXPECT_FALSE(Asked("HALVEX_PLANTED_FAILURE")) << "planted failure";
}
TEST(FixtureFirstSuite, AlsoPasses) {}

TEST(FixtureCrashSuite, CrashesWhenPlanted) {
  if (Asked("HALVEX_PLANTED_CRASH")) {
    std::abort();
  }
}
TEST(FixtureCrashSuite, Passes) {}

TEST(FixtureLargeSuite, A) {}
TEST(FixtureLargeSuite, B) {}
TEST(FixtureLargeSuite, C) {}
TEST(FixtureLargeSuite, D) {}
TEST(FixtureLargeSuite, E) {}

TEST(FixtureAloneSuite, One) {}
TEST(FixtureAloneSuite, Two) {}

TEST(FixtureSlicedSuite, Steps) {
  const char* slice = std::getenv("HALVEX_TEST_SLICE");
  std::cout << "slice " << (slice ? slice : "all") << "\n";
}
TEST(FixtureSlicedSuite, Plain) {}

class FixtureDeathTest : public testing::Test {};
TEST_F(FixtureDeathTest, DiesAsExpected) {
  EXPECT_DEATH(std::abort(), "");
}

}  // namespace
