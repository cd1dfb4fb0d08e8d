/*
 * Checks that the host name matches gethostname() and that scoped overrides nest.
 */
#include "mac/host.h"

#include <limits.h>
#include <unistd.h>

#include "gtest/gtest.h"

namespace mac {
namespace {

TEST(HostTest, AnswersTheSystemHostName) {
  char buffer[HOST_NAME_MAX + 1] = {};
  // Passing one byte less than the buffer keeps its last zero, so a name cut short still ends.
  ASSERT_EQ(0, gethostname(buffer, sizeof(buffer) - 1));
  EXPECT_EQ(std::string(buffer), CurrentHostLocalizedName());
}

TEST(HostTest, OverrideNestsAndRestores) {
  const std::string system = CurrentHostLocalizedName();
  {
    ScopedHostNameForTesting outer("Studio");
    EXPECT_EQ("Studio", CurrentHostLocalizedName());
    {
      // An empty override counts as an override and does not fall back to the system name.
      ScopedHostNameForTesting inner("");
      EXPECT_EQ("", CurrentHostLocalizedName());
    }
    EXPECT_EQ("Studio", CurrentHostLocalizedName());
  }
  EXPECT_EQ(system, CurrentHostLocalizedName());
}

}  // namespace
}  // namespace mac
