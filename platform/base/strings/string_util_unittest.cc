/*
 * Checks the text helpers for 8-bit and UTF-16 strings against fixed inputs and exact results. The
 * larger groups are tables: each row goes through a helper, in places through both its 8-bit and
 * its UTF-16 overload, so the two widths are held to the same answers. Overloads that differ in
 * how they return, by value or through an output pointer, are compared on the same input. The
 * tests share no state, so they can run in any order.
 */
#include "base/strings/string_util.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

// In UTF-8 the letter ä is two bytes above 0x7F, so neither falls in A-Z or a-z and both must come
// through untouched. The same letter as one UTF-16 unit, U+00C4, must not turn into U+00E4 either.
TEST(StringUtilTest, CaseMappingTouchesOnlyAsciiLetters) {
  EXPECT_EQ("halvex://settings/ä", ToLowerASCII("HALVEX://Settings/ä"));
  EXPECT_EQ(u"halvex \u00c4\u00e4", ToLowerASCII(u"HALVEX \u00c4\u00e4"));
  EXPECT_EQ("ABC-1 ä", ToUpperASCII("abc-1 ä"));
  EXPECT_EQ(u"ABC \u00e4", ToUpperASCII(u"abc \u00e4"));
  EXPECT_EQ('a', ToLowerASCII('A'));
  EXPECT_EQ(u'\u00c4', ToLowerASCII(u'\u00c4'));
}

// One string being a prefix of the other is not enough: "halvex" and "halvexx" differ in length
// and must compare unequal. In the mixed form the last case guards against narrowing, since 0x0161
// cut to one byte is 0x61, which is 'a'.
TEST(StringUtilTest, EqualsCaseInsensitiveASCII) {
  EXPECT_TRUE(EqualsCaseInsensitiveASCII("Chrome:", "chrome:"));
  EXPECT_TRUE(EqualsCaseInsensitiveASCII(u"HALVEX", u"halvex"));
  EXPECT_TRUE(EqualsCaseInsensitiveASCII(u"HalVex", "halvex"));
  EXPECT_FALSE(EqualsCaseInsensitiveASCII("halvex", "halvexx"));
  // Non-ASCII letters are compared exactly.
  EXPECT_FALSE(EqualsCaseInsensitiveASCII(u"\u00c4", u"\u00e4"));
  // A UTF-16 unit never matches a byte that only shares its low bits.
  EXPECT_FALSE(EqualsCaseInsensitiveASCII(u"\u0161", "a"));
}

// One row serves both widths, so text and affix must stay ASCII: the test widens them char by
// char.
struct AffixCase {
  const char* text;
  const char* affix;
  CompareCase sensitivity;
  bool starts;
  bool ends;
};

TEST(StringUtilTest, StartsWithAndEndsWith) {
  const AffixCase kCases[] = {
      {"https://a.com", "https://", CompareCase::SENSITIVE, true, false},
      {"HTTPS://a.com", "https://", CompareCase::SENSITIVE, false, false},
      {"HTTPS://a.com", "https://", CompareCase::INSENSITIVE_ASCII, true,
       false},
      {"a.com/", "/", CompareCase::SENSITIVE, false, true},
      {"x.ICLOUD", ".icloud", CompareCase::INSENSITIVE_ASCII, false, true},
      {"abc", "", CompareCase::SENSITIVE, true, true},
      {"ab", "abc", CompareCase::SENSITIVE, false, false},
      {"", "", CompareCase::INSENSITIVE_ASCII, true, true},
  };
  // Each row makes four checks: prefix and suffix in 8-bit text, then both again on the widened
  // copy.
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.affix);
    EXPECT_EQ(c.starts, StartsWith(c.text, c.affix, c.sensitivity));
    EXPECT_EQ(c.ends, EndsWith(c.text, c.affix, c.sensitivity));
    // The iterator pair turns each char into one char16_t. That equals a real conversion only for
    // ASCII, where byte and code unit have the same value.
    const std::u16string text16(c.text, c.text + std::string(c.text).size());
    const std::u16string affix16(c.affix,
                                 c.affix + std::string(c.affix).size());
    EXPECT_EQ(c.starts, StartsWith(text16, affix16, c.sensitivity));
    EXPECT_EQ(c.ends, EndsWith(text16, affix16, c.sensitivity));
  }
}

TEST(StringUtilTest, TrimWhitespaceReportsTrimmedEnds) {
  struct Case {
    const char* input;
    TrimPositions positions;
    const char* output;
    // What was really removed, not what was asked for: "a b" with TRIM_ALL gives TRIM_NONE.
    TrimPositions trimmed;
  };
  const Case kCases[] = {
      {" \t a b \n", TRIM_ALL, "a b", TRIM_ALL},
      {" \t a b \n", TRIM_LEADING, "a b \n", TRIM_LEADING},
      {" \t a b \n", TRIM_TRAILING, " \t a b", TRIM_TRAILING},
      {"a b", TRIM_ALL, "a b", TRIM_NONE},
      {" x", TRIM_NONE, " x", TRIM_NONE},
      // All white space: every asked-for end counts as trimmed.
      {" \r\n ", TRIM_ALL, "", TRIM_ALL},
      {" \r\n ", TRIM_TRAILING, "", TRIM_TRAILING},
      {"", TRIM_ALL, "", TRIM_NONE},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    // Starting with other text shows that the output is overwritten even when nothing is left or
    // nothing was trimmed.
    std::string out = "stale";
    EXPECT_EQ(c.trimmed, TrimWhitespaceASCII(c.input, c.positions, &out));
    EXPECT_EQ(c.output, out);
    // The view form returns the same text but has no way to report the trimmed ends.
    EXPECT_EQ(c.output, TrimWhitespaceASCII(c.input, c.positions));
  }
}

TEST(StringUtilTest, TrimWhitespaceUTF16UsesUnicodeWhitespace) {
  // No-break space, ideographic space and line separator are trimmed from
  // UTF-16 text; a zero-width space is not white space.
  std::u16string out;
  // Two spaces lead and one trails, so both ends lose something and the result is TRIM_ALL.
  EXPECT_EQ(TRIM_ALL,
            TrimWhitespace(u"\u00a0\u3000Space\u2028", TRIM_ALL, &out));
  EXPECT_EQ(u"Space", out);
  EXPECT_EQ(u"\u200bx", TrimWhitespace(u"\u200bx ", TRIM_ALL));
  // 8-bit text only loses ASCII white space.
  EXPECT_EQ("\xc2\xa0x", TrimWhitespaceASCII(" \xc2\xa0x", TRIM_ALL));
}

TEST(StringUtilTest, TrimString) {
  std::string out;
  // Only the ends are trimmed; the slash between a and b stays.
  EXPECT_TRUE(TrimString("//a/b//", "/", &out));
  EXPECT_EQ("a/b", out);
  EXPECT_FALSE(TrimString("a/b", "/", &out));
  EXPECT_EQ("a/b", out);
  EXPECT_EQ("a/b//", TrimString("//a/b//", "/", TRIM_LEADING));
  std::u16string out16;
  EXPECT_TRUE(TrimString(u"\"quoted\"", u"\"", &out16));
  EXPECT_EQ(u"quoted", out16);
  // Input made up of trim characters alone shrinks to an empty view.
  EXPECT_EQ(u"", TrimString(u"xxx", u"x", TRIM_ALL));
}

// A run counts as a whole: in "a \n b" the three characters between the letters are one run. It
// becomes one space normally, but vanishes when line breaks are trimmed because it holds \n. In "a
// b\r" the inner run has no line break and still becomes a space.
TEST(StringUtilTest, CollapseWhitespace) {
  struct Case {
    const char16_t* input;
    bool trim_line_breaks;
    const char16_t* output;
  };
  const Case kCases[] = {
      {u"  a   b  ", false, u"a b"},
      {u"a\t\u3000b", false, u"a b"},
      {u"a \n b", false, u"a b"},
      {u"a \n b", true, u"ab"},
      {u"a  b\r", true, u"a b"},
      {u"   ", false, u""},
      {u"", false, u""},
      {u"one", true, u"one"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.output, CollapseWhitespace(c.input, c.trim_line_breaks));
  }
  // The inner run mixes space, \t and \v, and still gives a single space.
  EXPECT_EQ("a b", CollapseWhitespaceASCII(" a \t\v b ", false));
  EXPECT_EQ("ab", CollapseWhitespaceASCII("a\r\nb", true));
}

TEST(StringUtilTest, ReplaceSubstrings) {
  std::string s = "aaa-aaa";
  // Matches do not overlap: "aa" is taken at 0, the scan goes on at 2, and the lone third "a"
  // stays, so each "aaa" becomes "ba".
  ReplaceSubstringsAfterOffset(&s, 0, "aa", "b");
  EXPECT_EQ("ba-ba", s);

  // The replacement text is not scanned again.
  s = "xx";
  ReplaceSubstringsAfterOffset(&s, 0, "x", "xx");
  EXPECT_EQ("xxxx", s);

  s = "a.a.a";
  // Offset 2 lies past the dot at 1, so only the dot at 3 is replaced.
  ReplaceSubstringsAfterOffset(&s, 2, ".", "/");
  EXPECT_EQ("a.a/a", s);

  s = "a.a.a";
  ReplaceFirstSubstringAfterOffset(&s, 0, ".", "::");
  EXPECT_EQ("a::a.a", s);

  s = "abc";
  // An offset beyond the end of the string is allowed and changes nothing.
  ReplaceSubstringsAfterOffset(&s, 10, "a", "b");
  EXPECT_EQ("abc", s);

  std::u16string s16 = u"chrome://a chrome://b";
  ReplaceSubstringsAfterOffset(&s16, 0, u"chrome:", u"halvex:");
  EXPECT_EQ(u"halvex://a halvex://b", s16);
  // The first "halvex" starts at 0, before the offset of 1, so the one at 11 is the first match.
  ReplaceFirstSubstringAfterOffset(&s16, 1, u"halvex", u"x");
  EXPECT_EQ(u"halvex://a x://b", s16);
}

// The rejected inputs are, in order, a byte that UTF-8 never uses, a three-byte sequence cut
// short, the encoded surrogate U+D800 and two non-characters. The ASCII checks sit on the
// boundary: 0x7F is the last value accepted and 0x80 the first refused.
TEST(StringUtilTest, IsStringUTF8AndASCII) {
  EXPECT_TRUE(IsStringUTF8(""));
  EXPECT_TRUE(IsStringUTF8("abc \xe7\x90\xa5 \xf0\x9f\x98\x80"));
  EXPECT_FALSE(IsStringUTF8("\xff"));
  EXPECT_FALSE(IsStringUTF8("\xe7\x90"));
  EXPECT_FALSE(IsStringUTF8("\xed\xa0\x80"));
  // Non-characters U+FDD0 and U+FFFE.
  EXPECT_FALSE(IsStringUTF8("\xef\xb7\x90"));
  EXPECT_FALSE(IsStringUTF8("\xef\xbf\xbe"));

  EXPECT_TRUE(IsStringASCII("plain \x7f"));
  EXPECT_FALSE(IsStringASCII("\xc3\xa4"));
  EXPECT_TRUE(IsStringASCII(u"plain"));
  EXPECT_FALSE(IsStringASCII(u"\u0080"));
}

// Empty input passes with a non-empty set because no unit breaks the rule, while an empty set
// refuses any input that has a unit.
TEST(StringUtilTest, ContainsOnlyChars) {
  EXPECT_TRUE(ContainsOnlyChars("0123", "0123456789"));
  EXPECT_FALSE(ContainsOnlyChars("01a", "0123456789"));
  EXPECT_TRUE(ContainsOnlyChars("", "x"));
  EXPECT_FALSE(ContainsOnlyChars("x", ""));
  EXPECT_TRUE(ContainsOnlyChars(u"  \t", u" \t"));
}

TEST(StringUtilTest, JoinString) {
  EXPECT_EQ("", JoinString(std::vector<std::string>(), ","));
  EXPECT_EQ("a", JoinString(std::vector<std::string>{"a"}, ","));
  // An empty part still gets its separators, so two of them end up side by side.
  EXPECT_EQ("a, , b", JoinString(std::vector<std::string>{"a", "", "b"}, ", "));
  // A braced list picks the initializer_list overload, so no vector has to be built.
  EXPECT_EQ("a\nb", JoinString({"a", "b"}, "\n"));
  EXPECT_EQ(u"x/y", JoinString(std::vector<std::u16string>{u"x", u"y"}, u"/"));
  EXPECT_EQ(u"x-y", JoinString({u"x", u"y"}, u"-"));
  std::vector<std::string_view> views = {"1", "2", "3"};
  EXPECT_EQ("123", JoinString(views, ""));
}

// In "$2-$1-$2" the result is "b-a-b": $1 lands at 2 and the two uses of $2 at 0 and 4, which
// gives the offsets 2, 0, 4. Placeholders with the same number keep their order in the text.
TEST(StringUtilTest, ReplaceStringPlaceholders) {
  std::vector<size_t> offsets;
  EXPECT_EQ(u"b-a-b",
            ReplaceStringPlaceholders(u"$2-$1-$2", {u"a", u"b"}, &offsets));
  // Offsets come in the order of the placeholders' numbers.
  EXPECT_EQ((std::vector<size_t>{2, 0, 4}), offsets);

  // A run of n dollar signs gives n - 1 of them and ends no placeholder.
  EXPECT_EQ("cost $1 and 5$",
            ReplaceStringPlaceholders("cost $$1 and $1$$", {"5"}, nullptr));
  // Three dollar signs give two, and the 1 after them is plain text, not a placeholder.
  EXPECT_EQ("$$1", ReplaceStringPlaceholders("$$$1", {"5"}, nullptr));
  // A placeholder beyond the substitutions becomes nothing.
  EXPECT_EQ("a", ReplaceStringPlaceholders("a$3", {"x"}, nullptr));

  size_t offset = 0;
  EXPECT_EQ(u"Open Halvex",
            ReplaceStringPlaceholders(u"Open $1", u"Halvex", &offset));
  // "Open " is five units long, so the substitution starts at 5.
  EXPECT_EQ(5u, offset);
}

}  // namespace
}  // namespace base
