/*
 * Checks IsLocalhost with a table of URLs, setting accepted spellings beside near misses such as
 * "localhost" as a mere prefix or an address just outside the loopback range.
 */
#include "net/base/url_util.h"

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace net {
namespace {

TEST(UrlUtilTest, LocalhostIsTheNameOrALoopbackAddress) {
  const struct {
    const char* url;
    bool local;
  } kCases[] = {
      {"http://localhost/", true},
      {"http://LocalHost:8080/x", true},
      {"http://localhost./", true},
      {"http://a.b.localhost/", true},
      {"http://127.0.0.1/", true},
      {"http://127.255.0.9:1/", true},
      {"http://[::1]/", true},
      {"http://[::ffff:127.0.0.1]/", true},
      {"http://localhost.evil.test/", false},
      {"http://notlocalhost/", false},
      {"http://0.0.0.0/", false},
      {"http://128.0.0.1/", false},
      {"http://10.1.2.3/", false},
      {"http://[::2]/", false},
      {"not a url", false},
  };
  for (const auto& c : kCases) {
    // An unparsable string gives an invalid GURL, which must count as not local.
    EXPECT_EQ(IsLocalhost(GURL(c.url)), c.local) << c.url;
  }
}

}  // namespace
}  // namespace net
