#include "ui/gfx/text/text_elider.h"

#include "gtest/gtest.h"

namespace gfx {
namespace {

TEST(TextEliderTest, TruncateStringKeepsCharactersWhole) {
  struct Case {
    std::u16string text;
    size_t length;
    std::u16string out;
  } cases[] = {
      {u"short", 32, u"short"},
      {u"abcdef", 4, u"abc\u2026"},
      {u"abcdef", 1, u"\u2026"},
      {u"abcdef", 0, u""},
      // The pair at units 2-3 would be split: it goes whole.
      {u"ab\U0001F600cd", 4, u"ab\u2026"},
      {u"ab\U0001F600cd", 5, u"ab\U0001F600\u2026"},
      // A base with its combining mark stays together.
      {u"abe\u0301f", 4, u"ab\u2026"},
  };
  for (const Case& test : cases) {
    std::u16string out =
        TruncateString(test.text, test.length, CHARACTER_BREAK);
    EXPECT_EQ(out, test.out);
    EXPECT_LE(out.size(), test.length);
  }
}

}  // namespace
}  // namespace gfx
