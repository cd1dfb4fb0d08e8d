/*
 * Checks the UTF-8 and UTF-16 conversions on well-formed text, on each kind of ill-formed input
 * and at the edges of the encoded lengths. Table rows give the input, the expected output and the
 * expected validity. The pointer form is checked for all of these, and in the main tables the view
 * form must give the same text. Ill-formed input is expected to yield U+FFFD, except in the ASCII
 * conversions, which must end the process.
 */
#include "base/strings/utf_string_conversions.h"

#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

struct Utf8Case {
  const char* name;
  // A std::string with its own length, not a char pointer, so that rows with an embedded NUL are
  // not cut short.
  std::string utf8;
  std::u16string utf16;
  bool valid;
};

// The number of replacements matters as much as their presence. E7 90 is a valid start cut short
// and gives one U+FFFD. F4 may only be followed by 80 to 8F, so in F4 90 80 80 the F4 stands alone
// and each of the three continuation bytes is replaced too, four in all.
TEST(UtfStringConversionsTest, UTF8ToUTF16ReplacesEachIllFormedPart) {
  const Utf8Case kCases[] = {
      {"empty", "", u"", true},
      {"ascii", "Halvex", u"Halvex", true},
      {"two and three bytes", "\xc3\xa4\xe7\x90\xa5", u"\u00e4\u7425", true},
      {"four bytes become a surrogate pair", "\xf0\x9f\x98\x80",
       u"\xd83d\xde00", true},
      {"embedded nul kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3),
       true},
      {"lone continuation byte", "a\x80z", u"a\ufffdz", false},
      {"invalid lead byte", "\xff", u"\ufffd", false},
      // A truncated sequence is one maximal subpart: one replacement.
      {"truncated at end", "\xe7\x90", u"\ufffd", false},
      {"truncated before ascii", "\xe7\x90z", u"\ufffdz", false},
      // C0 can never start a sequence, so each byte is replaced.
      {"overlong slash", "\xc0\xaf", u"\ufffd\ufffd", false},
      // ED A0 would be a surrogate: ED stands alone, then A0 and 80.
      {"encoded surrogate", "\xed\xa0\x80", u"\ufffd\ufffd\ufffd", false},
      {"above U+10FFFF", "\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd",
       false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Old content must be gone afterwards, also for the empty input.
    std::u16string out = u"stale";
    EXPECT_EQ(c.valid, UTF8ToUTF16(c.utf8.data(), c.utf8.size(), &out));
    EXPECT_EQ(c.utf16, out);
    EXPECT_EQ(c.utf16, UTF8ToUTF16(c.utf8));
  }
}

// The cases above, each placed at every offset of ASCII text long enough
// for the runs that are converted eight bytes at a time: the ASCII around
// a case is kept, and the case converts as it does alone.
TEST(UtfStringConversionsTest, UTF8ToUTF16AtEveryOffsetOfAsciiText) {
  const Utf8Case kCases[] = {
      {"ascii", "z", u"z", true},
      {"two bytes", "\xc3\xa4", u"\u00e4", true},
      {"four bytes", "\xf0\x9f\x98\x80", u"\xd83d\xde00", true},
      {"nul", std::string("\0", 1), std::u16string(u"\0", 1), true},
      {"lone continuation byte", "\x80", u"\ufffd", false},
      {"truncated", "\xe7\x90", u"\ufffd", false},
      {"top bit of the last byte of a run", "\xff", u"\ufffd", false},
  };
  for (const auto& c : kCases) {
    // Eighteen start positions cover more than two full words, so a case falls on each byte of an
    // eight-byte run and also straddles two runs.
    for (size_t before = 0; before <= 17; ++before) {
      // The tails lie around the word size: with 7 bytes left the word path cannot start, with 8
      // it just fits, and 9 leaves one byte over.
      for (size_t after : {0, 1, 7, 8, 9, 16}) {
        SCOPED_TRACE(testing::Message()
                     << c.name << " " << before << " " << after);
        const std::string utf8 =
            std::string(before, 'a') + c.utf8 + std::string(after, 'b');
        // ASCII maps one byte to one unit, so the padding has the same length on both sides.
        const std::u16string utf16 = std::u16string(before, u'a') + c.utf16 +
                                     std::u16string(after, u'b');
        std::u16string out;
        EXPECT_EQ(c.valid, UTF8ToUTF16(utf8.data(), utf8.size(), &out));
        EXPECT_EQ(utf16, out);
      }
    }
  }
}

struct Utf16Case {
  const char* name;
  std::u16string utf16;
  std::string utf8;
  bool valid;
};

// EF BF BD is U+FFFD in UTF-8. In the reversed pair the low half comes first and the high half has
// nothing after it, so neither finds a partner and each is replaced.
TEST(UtfStringConversionsTest, UTF16ToUTF8ReplacesUnpairedSurrogates) {
  const Utf16Case kCases[] = {
      {"empty", u"", "", true},
      {"bmp", u"\u7425\u73c0\u8272", "\xe7\x90\xa5\xe7\x8f\x80\xe8\x89\xb2",
       true},
      {"pair", u"\xd83d\xde00", "\xf0\x9f\x98\x80", true},
      {"lone high", u"a\xd800", "a\xef\xbf\xbd", false},
      {"lone low", u"\xdc00z", "\xef\xbf\xbdz", false},
      {"reversed pair", u"\xdc00\xd800", "\xef\xbf\xbd\xef\xbf\xbd", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string out = "stale";
    EXPECT_EQ(c.valid, UTF16ToUTF8(c.utf16.data(), c.utf16.size(), &out));
    EXPECT_EQ(c.utf8, out);
    EXPECT_EQ(c.utf8, UTF16ToUTF8(c.utf16));
  }
}

TEST(UtfStringConversionsTest, WellFormedTextRoundTrips) {
  // Holds sequences of one, two, three and four bytes, so the round trip passes through each
  // encoded length and a surrogate pair.
  const std::string text = "Caf\xc3\xa9 \xe7\x90\xa5 \xf0\x9f\x98\x80 end";
  EXPECT_EQ(text, UTF16ToUTF8(UTF8ToUTF16(text)));
}

TEST(UtfStringConversionsTest, AsciiConversions) {
  EXPECT_EQ(u"halvex://settings", ASCIIToUTF16("halvex://settings"));
  EXPECT_EQ("chrome:", UTF16ToASCII(u"chrome:"));
}

TEST(UtfStringConversionsDeathTest, AsciiConversionsRefuseOtherText) {
  // The second argument is matched against the error output, so the process must die with the
  // CHECK message and not for some other reason.
  EXPECT_DEATH((void)ASCIIToUTF16("\xc3\xa4"), "non-ASCII");
  EXPECT_DEATH((void)UTF16ToASCII(u"\u00e4"), "non-ASCII");
}

// The rows sit on both sides of each change in length: 7F and 80, 7FF and 800, FFFF and 10000.
// U+FFFF is encoded as it is, although it is a non-character that IsStringUTF8 refuses. Both ends
// of the surrogate range and values above 10FFFF give EF BF BD.
TEST(UtfStringConversionsTest, AppendCodePointAsUTF8) {
  const struct {
    char32_t code_point;
    std::string_view utf8;
  } kCases[] = {
      {0, std::string_view("\0", 1)},
      {U'A', "A"},
      {0x7F, "\x7f"},
      {0x80, "\xc2\x80"},
      {0x7FF, "\xdf\xbf"},
      {0x800, "\xe0\xa0\x80"},
      {0x4E2D, "\xe4\xb8\xad"},
      {0xFFFF, "\xef\xbf\xbf"},
      {0x10000, "\xf0\x90\x80\x80"},
      {0x10FFFF, "\xf4\x8f\xbf\xbf"},
      {0xD800, "\xef\xbf\xbd"},
      {0xDFFF, "\xef\xbf\xbd"},
      {0x110000, "\xef\xbf\xbd"},
      {0xFFFFFFFF, "\xef\xbf\xbd"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<uint32_t>(c.code_point));
    // The leading "x" must survive, which shows that the function appends and does not overwrite.
    std::string out = "x";
    AppendCodePointAsUTF8(c.code_point, &out);
    EXPECT_EQ(out, "x" + std::string(c.utf8));
  }
}

}  // namespace
}  // namespace base
