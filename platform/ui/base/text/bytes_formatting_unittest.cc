/*
 * Checks the wording of byte counts and also of time spans, mostly at values where the unit or the
 * rounding changes.
 */
#include "ui/base/text/bytes_formatting.h"

#include "gtest/gtest.h"
#include "ui/base/l10n/time_format.h"

namespace ui {
namespace {

TEST(BytesFormattingTest, UnitsAndDecimals) {
  struct Case {
    int64_t bytes;
    const char16_t* expected;
  };
  // 1023 and 1024 lie on either side of the first unit step. 102399 is just under 100 KB and must
  // be cut to 99.9, not rounded up.
  const Case cases[] = {
      {-5, u"0 B"},
      {0, u"0 B"},
      {1023, u"1023 B"},
      {1024, u"1.0 KB"},
      {1536, u"1.5 KB"},
      {102399, u"99.9 KB"},
      {150 * 1024, u"150 KB"},
      {5LL * 1024 * 1024, u"5.0 MB"},
      {10LL << 30, u"10.0 GB"},
      {INT64_MAX, u"8.0 EB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, FormatBytes(c.bytes)) << c.bytes;
  }
}

TEST(TimeFormatTest, SimpleRemainingAndDurations) {
  using T = TimeFormat;
  EXPECT_EQ(u"3 seconds left",
            T::Simple(T::FORMAT_REMAINING, T::LENGTH_LONG, base::Seconds(3)));
  EXPECT_EQ(u"1 second left",
            T::Simple(T::FORMAT_REMAINING, T::LENGTH_LONG, base::Seconds(1)));
  // A negative time left reads as zero.
  EXPECT_EQ(u"0 seconds left",
            T::Simple(T::FORMAT_REMAINING, T::LENGTH_LONG, base::Seconds(-4)));
  // 100 seconds is about 1.7 minutes and reads as 2, while the 30 hours below are 1.25 days and
  // read as 1.
  EXPECT_EQ(u"2 minutes left",
            T::Simple(T::FORMAT_REMAINING, T::LENGTH_LONG, base::Seconds(100)));
  EXPECT_EQ(u"2 hours",
            T::Simple(T::FORMAT_DURATION, T::LENGTH_LONG, base::Minutes(110)));
  EXPECT_EQ(u"1 day ago",
            T::Simple(T::FORMAT_ELAPSED, T::LENGTH_LONG, base::Hours(30)));
  EXPECT_EQ(u"5 mins",
            T::Simple(T::FORMAT_DURATION, T::LENGTH_SHORT, base::Minutes(5)));
}

}  // namespace
}  // namespace ui
