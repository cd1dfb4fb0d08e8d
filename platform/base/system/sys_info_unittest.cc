/*
 * Feeds the parser a table of release texts and checks the fixed system name.
 */
#include "base/system/sys_info.h"

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(SysInfoTest, ReadsTheFirstThreeVersionNumbers) {
  // In "3..4" the second dot leaves no digits for the minor number, so parsing ends there and the
  // 4 is never reached.
  struct Case {
    const char* release;
    int32_t major, minor, bugfix;
  } cases[] = {
      {"6.1.0-18-amd64", 6, 1, 0},
      {"15.2.1", 15, 2, 1},
      {"15.2", 15, 2, 0},
      {"24", 24, 0, 0},
      {"1.2.3.4", 1, 2, 3},
      {"", 0, 0, 0},
      {"x.1.2", 0, 0, 0},
      {"3..4", 3, 0, 0},
      {"99999999999.1.1", INT32_MAX, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    // Starting at -1 shows that the parser itself writes the zeros.
    int32_t major = -1, minor = -1, bugfix = -1;
    SysInfo::ParseVersionNumbers(c.release, &major, &minor, &bugfix);
    EXPECT_EQ(major, c.major);
    EXPECT_EQ(minor, c.minor);
    EXPECT_EQ(bugfix, c.bugfix);
  }
  EXPECT_EQ(SysInfo::OperatingSystemName(), "Mac OS X");
}

}  // namespace
}  // namespace base
