/*
 * Takes one key through unset, set, truncated and cleared, reading it back by name each time.
 */
#include "components/crash/core/common/crash_key.h"

#include "gtest/gtest.h"

namespace crash_reporter {
namespace {

TEST(CrashKeyTest, SetClearAndTruncate) {
  // The registry is shared by the whole process, so earlier tests could leave values behind.
  ResetCrashKeysForTesting();
  static CrashKeyString<8> key("test-key");
  EXPECT_FALSE(key.is_set());
  EXPECT_EQ("", GetCrashKeyValue("test-key"));

  key.Set("0.1.0");
  EXPECT_TRUE(key.is_set());
  EXPECT_EQ("0.1.0", GetCrashKeyValue("test-key"));

  // Ten characters are cut to the key's eight.
  key.Set("0123456789");
  EXPECT_EQ("01234567", GetCrashKeyValue("test-key"));

  key.Clear();
  EXPECT_FALSE(key.is_set());
  EXPECT_EQ("", GetCrashKeyValue("test-key"));
  EXPECT_EQ("", GetCrashKeyValue("other-key"));
}

}  // namespace
}  // namespace crash_reporter
