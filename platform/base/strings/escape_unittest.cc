#include "base/strings/escape.h"

#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(EscapeTest, EscapeQueryParamValue) {
  EXPECT_EQ("halvex%3A%2F%2Fgpu%2F",
            EscapeQueryParamValue("halvex://gpu/", false));
  // Only letters, digits and !'()*-._~ stay.
  EXPECT_EQ("aZ09!'()*-._~%20%2B%26%3D%3F%23%25",
            EscapeQueryParamValue("aZ09!'()*-._~ +&=?#%", false));
  EXPECT_EQ("a+b", EscapeQueryParamValue("a b", true));
  // Each byte of a multi-byte character is escaped on its own.
  EXPECT_EQ("%C3%A4", EscapeQueryParamValue("\xc3\xa4", false));
  EXPECT_EQ("", EscapeQueryParamValue("", false));
}

TEST(EscapeTest, UnescapeBinaryURLComponent) {
  EXPECT_EQ("halvex://gpu/",
            UnescapeBinaryURLComponent("halvex%3A%2F%2Fgpu%2F"));
  // Either case of hex digits; every byte value, NUL included.
  EXPECT_EQ(std::string("\xff\0z", 3), UnescapeBinaryURLComponent("%fF%00z"));
  // '+' stays unless asked for; "%2B" is a plus sign.
  EXPECT_EQ("a+b+", UnescapeBinaryURLComponent("a+b%2B"));
  EXPECT_EQ("a b", UnescapeBinaryURLComponent(
                       "a+b", UnescapeRule::REPLACE_PLUS_WITH_SPACE));
  // Incomplete or non-hex escapes are copied.
  EXPECT_EQ("%", UnescapeBinaryURLComponent("%"));
  EXPECT_EQ("%4", UnescapeBinaryURLComponent("%4"));
  EXPECT_EQ("%zz%4G", UnescapeBinaryURLComponent("%zz%4G"));
  EXPECT_EQ("%A", UnescapeBinaryURLComponent("%%41"));
}

TEST(EscapeTest, EscapeThenUnescapeRoundTrips) {
  const std::string text = "view-source:https://a.com/?q=1&r=2#x y\xe7\x90\xa5";
  EXPECT_EQ(text,
            UnescapeBinaryURLComponent(EscapeQueryParamValue(text, false)));
}

}  // namespace
}  // namespace base
