/*
 * Checks UUID generation, formatting, parsing, ordering and hashing through their text form.
 * Random output can only be tested for its shape and for repeats, so the exact bit handling is
 * pinned separately by formatting fixed byte arrays. A table then runs the same inputs through
 * both parsers, which differ only in accepting upper-case digits.
 */
#include "base/uuid.h"

#include <array>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>

#include "base/strings/string_util.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// The version nibble is 4 and the variant bits 10: the 13th hex digit is
// '4' and the 17th one of 8, 9, a, b.
bool IsV4Text(const std::string& s) {
  // Also guards the fixed indexes 14 and 19 read at the end.
  if (s.size() != 36) {
    return false;
  }
  for (size_t i = 0; i < s.size(); ++i) {
    const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphen ? s[i] != '-'
               : !(IsAsciiDigit(s[i]) || (s[i] >= 'a' && s[i] <= 'f'))) {
      return false;
    }
  }
  // String indexes count the hyphens too: the 13th digit follows two of them, at index 14, and the
  // 17th follows three, at index 19.
  return s[14] == '4' && std::string("89ab").find(s[19]) != std::string::npos;
}

TEST(UuidTest, GenerateRandomV4HasVersionAndVariant) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const Uuid uuid = Uuid::GenerateRandomV4();
    ASSERT_TRUE(uuid.is_valid());
    ASSERT_TRUE(IsV4Text(uuid.AsLowercaseString())) << uuid.AsLowercaseString();
    seen.insert(uuid.AsLowercaseString());
  }
  // The set folds duplicates, so a repeated UUID would leave fewer than 200 entries.
  EXPECT_EQ(200u, seen.size());
}

TEST(UuidTest, FormatRandomDataAsV4SetsOnlyVersionAndVariantBits) {
  std::array<uint8_t, 16> ones;
  ones.fill(0xFF);
  // Byte 6 goes from 0xFF to 0x4F and byte 8 from 0xFF to 0xBF; the other bytes stay as given.
  EXPECT_EQ("ffffffff-ffff-4fff-bfff-ffffffffffff",
            Uuid::FormatRandomDataAsV4(ones).AsLowercaseString());
  std::array<uint8_t, 16> zeros{};
  EXPECT_EQ("00000000-0000-4000-8000-000000000000",
            Uuid::FormatRandomDataAsV4(zeros).AsLowercaseString());
  // Distinct bytes also reveal a wrong order. Byte 6 changes from 0x66 to 0x46, while byte 8,
  // 0x88, already has the variant bits and stays the same.
  const std::array<uint8_t, 16> counting = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55,
                                            0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb,
                                            0xcc, 0xdd, 0xee, 0xff};
  EXPECT_EQ("00112233-4455-4677-8899-aabbccddeeff",
            Uuid::FormatRandomDataAsV4(counting).AsLowercaseString());
}

TEST(UuidTest, Parsing) {
  struct Case {
    const char* input;
    bool case_insensitive_valid;
    bool lowercase_valid;
  };
  // The rejected inputs include text one character short, text one too long, and text of the right
  // length with a misplaced hyphen, a wrong separator or a digit outside the hexadecimal range.
  const Case kCases[] = {
      {"01234567-89ab-cdef-0123-456789abcdef", true, true},
      {"01234567-89AB-CDEF-0123-456789ABCDEF", true, false},
      // Any version and variant are accepted.
      {"00000000-0000-0000-0000-000000000000", true, true},
      {"", false, false},
      {"01234567-89ab-cdef-0123-456789abcde", false, false},
      {"01234567-89ab-cdef-0123-456789abcdef0", false, false},
      {"0123456789ab-cdef-0123-456789abcdef-", false, false},
      {"01234567-89ab-cdef-0123_456789abcdef", false, false},
      {"g1234567-89ab-cdef-0123-456789abcdef", false, false},
      {"{01234567-89ab-cdef-0123-456789abcde}", false, false},
  };
  for (const auto& c : kCases) {
    // Adds the input to a failure message, as the expectations in this loop share the same lines.
    SCOPED_TRACE(c.input);
    const Uuid any_case = Uuid::ParseCaseInsensitive(c.input);
    EXPECT_EQ(c.case_insensitive_valid, any_case.is_valid());
    EXPECT_EQ(c.lowercase_valid, Uuid::ParseLowercase(c.input).is_valid());
    if (any_case.is_valid()) {
      EXPECT_EQ(ToLowerASCII(c.input), any_case.AsLowercaseString());
    } else {
      EXPECT_EQ("", any_case.AsLowercaseString());
    }
  }
  EXPECT_TRUE(
      Uuid::ParseLowercase(u"01234567-89ab-cdef-0123-456789abcdef").is_valid());
}

TEST(UuidTest, ComparisonAndHashing) {
  const Uuid a = Uuid::ParseLowercase("00000000-0000-4000-8000-000000000001");
  const Uuid b =
      Uuid::ParseCaseInsensitive("00000000-0000-4000-8000-00000000000A");
  const Uuid a_upper =
      Uuid::ParseCaseInsensitive("00000000-0000-4000-8000-000000000001");
  EXPECT_EQ(a, a_upper);
  EXPECT_NE(a, b);
  // Order follows the text: the two differ only in the last character, and '1' sorts before 'a'.
  EXPECT_LT(a, b);
  EXPECT_EQ(Uuid(), Uuid());
  EXPECT_FALSE(Uuid().is_valid());
  std::unordered_set<Uuid, UuidHash> set = {a, a_upper, b};
  // a and a_upper have the same text, hence the same hash, and count as one element.
  EXPECT_EQ(2u, set.size());
  std::ostringstream out;
  out << b;
  // Parsed from a capital 'A', printed in lower case.
  EXPECT_EQ("00000000-0000-4000-8000-00000000000a", out.str());
}

}  // namespace
}  // namespace base
