#include "chrome/browser/platform_util.h"

#include <vector>

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace platform_util {
namespace {

// Addresses of any scheme the system may handle are handed on whole, in
// order; what no system could open is dropped.
TEST(PlatformUtilTest, OpenExternalHandsOnValidAddresses) {
  TakeOpenedExternalForTesting();
  const GURL settings(
      "x-apple.systempreferences:com.apple.preference.security?Privacy_"
      "AllFiles");
  const GURL mail("mailto:someone@example.com");
  OpenExternal(settings);
  OpenExternal(GURL("not an address"));
  OpenExternal(GURL());
  OpenExternal(mail);
  const std::vector<GURL> opened = TakeOpenedExternalForTesting();
  ASSERT_EQ(2u, opened.size());
  EXPECT_EQ(
      "x-apple.systempreferences:com.apple.preference.security?Privacy_"
      "AllFiles",
      opened[0].spec());
  EXPECT_EQ(mail, opened[1]);
  EXPECT_TRUE(TakeOpenedExternalForTesting().empty());
}

}  // namespace
}  // namespace platform_util
