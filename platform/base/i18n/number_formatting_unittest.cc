/*
 * Checks digit grouping across several locales, signs and sizes.
 */
#include "base/i18n/number_formatting.h"

#include <cstdint>
#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(NumberFormattingTest, GroupsDigitsByLocale) {
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so that row fails if the number
  // passes through floating point on its way to the text.
  const struct {
    int64_t number;
    const char* locale;
    std::u16string expected;
  } kCases[] = {
      {0, "en-US", u"0"},
      {999, "en-US", u"999"},
      {1000, "en-US", u"1,000"},
      {-1234567, "en-US", u"-1,234,567"},
      {9007199254740993, "en-US", u"9,007,199,254,740,993"},
      {12345, "zh-CN", u"12,345"},
      {1234567, "de", u"1.234.567"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(FormatNumber(c.number, c.locale), c.expected);
  }
}

}  // namespace
}  // namespace base
