/*
 * Checks joining for both character widths, and appending pieces that view the destination.
 */
#include "base/strings/strcat.h"

#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(StrCatTest, ConcatenatesPieces) {
  const std::string scheme = "halvex";
  EXPECT_EQ("halvex://settings/", StrCat({scheme, "://", "settings", "/"}));
  EXPECT_EQ("", StrCat({std::string_view()}));
  EXPECT_EQ(u"a\u7425b", StrCat({u"a", u"\u7425", u"b"}));
}

TEST(StrCatTest, AppendMayUseTheDestinationItself) {
  std::string s = "ab";
  // Both views of s must read as "ab", its text before the call, although s grows.
  StrAppend(&s, {s, "-", s});
  EXPECT_EQ("abab-ab", s);
  std::u16string s16 = u"x";
  StrAppend(&s16, {u"y", s16});
  EXPECT_EQ(u"xyx", s16);
}

}  // namespace
}  // namespace base
