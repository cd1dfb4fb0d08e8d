/*
 * Checks splitting through a table run against both the copying and the view-returning functions,
 * then separately that views share the input's memory and that UTF-16 pieces lose Unicode white
 * space.
 */
#include "base/strings/string_split.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

using Strings = std::vector<std::string>;

TEST(StringSplitTest, SplitStringAtAnySeparatorCharacter) {
  struct Case {
    const char* input;
    const char* separators;
    WhitespaceHandling whitespace;
    SplitResult result;
    Strings expected;
  };
  // Three separators in "a,,b," give four pieces, the last one empty. The blank middle of "a, ,b"
  // is dropped only because trimming comes before the test for emptiness. An empty input gives no
  // pieces even with SPLIT_WANT_ALL, while "," gives two.
  const Case kCases[] = {
      {"a,b,c", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL, {"a", "b", "c"}},
      {"a,,b,", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL, {"a", "", "b", ""}},
      {"a,,b,", ",", KEEP_WHITESPACE, SPLIT_WANT_NONEMPTY, {"a", "b"}},
      {" a , b ", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL, {" a ", " b "}},
      {" a , b ", ",", TRIM_WHITESPACE, SPLIT_WANT_ALL, {"a", "b"}},
      {"a, ,b", ",", TRIM_WHITESPACE, SPLIT_WANT_NONEMPTY, {"a", "b"}},
      {"a;b,c", ",;", KEEP_WHITESPACE, SPLIT_WANT_ALL, {"a", "b", "c"}},
      {"abc", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL, {"abc"}},
      {",", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL, {"", ""}},
      {"", ",", KEEP_WHITESPACE, SPLIT_WANT_ALL, {}},
      {"line1\nline2\n",
       "\n",
       KEEP_WHITESPACE,
       SPLIT_WANT_NONEMPTY,
       {"line1", "line2"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(c.expected,
              SplitString(c.input, c.separators, c.whitespace, c.result));
    std::vector<std::string_view> pieces =
        SplitStringPiece(c.input, c.separators, c.whitespace, c.result);
    // The views are copied into strings so that one expected list serves both functions.
    EXPECT_EQ(c.expected, Strings(pieces.begin(), pieces.end()));
  }
}

TEST(StringSplitTest, PiecesPointIntoTheInput) {
  const std::string input = "one two";
  std::vector<std::string_view> pieces =
      SplitStringPiece(input, " ", KEEP_WHITESPACE, SPLIT_WANT_ALL);
  ASSERT_EQ(2u, pieces.size());
  // Compares addresses, not text: the "t" of "two" is at index 4 of |input|.
  EXPECT_EQ(input.data() + 4, pieces[1].data());
}

TEST(StringSplitTest, UTF16TrimsUnicodeWhitespace) {
  // U+3000 is the ideographic space and U+00A0 the no-break space; neither is ASCII.
  EXPECT_EQ(
      (std::vector<std::u16string>{u"a", u"b"}),
      SplitString(u"\u3000a\u00a0|b", u"|", TRIM_WHITESPACE, SPLIT_WANT_ALL));
  std::vector<std::u16string_view> pieces =
      SplitStringPiece(u"x||y", u"|", KEEP_WHITESPACE, SPLIT_WANT_NONEMPTY);
  EXPECT_EQ((std::vector<std::u16string_view>{u"x", u"y"}), pieces);
}

}  // namespace
}  // namespace base
