#include "base/location.h"

#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

Location WhereCalled(const Location& location = Location::Current()) {
  return location;
}

TEST(LocationTest, FromHereNamesTheCaller) {
  const int line = __LINE__ + 1;
  const Location here = FROM_HERE;
  EXPECT_STREQ(here.function_name(), "TestBody");
  EXPECT_EQ(here.line_number(), line);
  EXPECT_EQ(here.ToString(),
            std::string("TestBody@") + __FILE__ + ":" + std::to_string(line));

  // As a default argument it is the caller's location, not the callee's.
  const int call_line = __LINE__ + 1;
  EXPECT_EQ(WhereCalled().line_number(), call_line);
  EXPECT_EQ(Location().ToString(), "pc:unknown");
}

}  // namespace
}  // namespace base
