/*
 * Checks that setting a header again in another case replaces it, that lookup and removal ignore
 * case too, and which names and values the validators accept.
 */
#include "net/http/http_request_headers.h"

#include <string>

#include "gtest/gtest.h"

namespace net {
namespace {

TEST(HttpRequestHeadersTest, SettingReplacesWithoutCaseAndKeepsOrder) {
  HttpRequestHeaders headers;
  headers.SetHeader("Authorization", "Bearer a");
  headers.SetHeader("X-Two", "2");
  headers.SetHeader("authorization", "Bearer b");
  // The second value sits in the first slot under the first spelling, so a replacement neither
  // appends nor renames.
  EXPECT_EQ(headers.ToLines(),
            (std::vector<std::string>{"Authorization: Bearer b", "X-Two: 2"}));
  EXPECT_EQ(headers.GetHeader("AUTHORIZATION"), "Bearer b");
  headers.RemoveHeader("x-two");
  EXPECT_FALSE(headers.HasHeader("X-Two"));
}

TEST(HttpRequestHeadersTest, ValuesWithLineBreaksOrNulAreInvalid) {
  EXPECT_TRUE(HttpRequestHeaders::IsValidHeaderValue("Bearer sk-1 2"));
  EXPECT_FALSE(HttpRequestHeaders::IsValidHeaderValue("a\r\nX-Evil: 1"));
  EXPECT_FALSE(HttpRequestHeaders::IsValidHeaderValue("a\n"));
  // The length 3 carries the NUL into the string; without it the value would be just "a" and count
  // as valid.
  EXPECT_FALSE(HttpRequestHeaders::IsValidHeaderValue(std::string("a\0b", 3)));
  EXPECT_TRUE(HttpRequestHeaders::IsValidHeaderName("Content-Type"));
  EXPECT_FALSE(HttpRequestHeaders::IsValidHeaderName("Bad Name"));
  EXPECT_FALSE(HttpRequestHeaders::IsValidHeaderName(""));
}

}  // namespace
}  // namespace net
