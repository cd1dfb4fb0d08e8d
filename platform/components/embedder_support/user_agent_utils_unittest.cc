/*
 * Pins the complete user-agent string, so moving the platform to another major version means
 * changing the expected literal here too.
 */
#include "components/embedder_support/user_agent_utils.h"

#include "gtest/gtest.h"

namespace embedder_support {
namespace {

TEST(UserAgentUtilsTest, CarriesOnlyThePlatformsMajorVersion) {
  EXPECT_EQ(GetUserAgent(),
            "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) "
            "AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 "
            "Safari/537.36");
}

}  // namespace
}  // namespace embedder_support
