/*
 * Checks the time types at their edges: saturation, leap years, times before 1970, malformed text
 * and replaced clocks. The text and calendar tests convert in both directions and compare with the
 * starting value, so the two halves of each conversion are held to each other as well as to fixed
 * expectations.
 */
#include "base/time/time.h"

#include <string>

#include "base/time/time_to_iso8601.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(TimeDeltaTest, ArithmeticSaturates) {
  EXPECT_TRUE((TimeDelta::Max() + Seconds(1)).is_max());
  EXPECT_TRUE((TimeDelta::Min() - Seconds(1)).is_min());
  // Seconds() already clamps here, since 2^62 times 1000000 does not fit; the multiplication by 4
  // must keep it at the maximum.
  EXPECT_TRUE((Seconds(int64_t{1} << 62) * 4).is_max());
  EXPECT_TRUE(Seconds(1e300).is_max());
  EXPECT_TRUE(Milliseconds(-1e300).is_min());
  EXPECT_EQ(Seconds(std::numeric_limits<double>::quiet_NaN()), TimeDelta());
  EXPECT_EQ(Milliseconds(1500).InSeconds(), 1);
  EXPECT_DOUBLE_EQ(Milliseconds(1500).InSecondsF(), 1.5);
  EXPECT_EQ((-Milliseconds(3)).magnitude(), Milliseconds(3));
  EXPECT_TRUE((Time::Max() + Days(1)).is_max());
}

TEST(TimeTest, Iso8601Text) {
  struct Case {
    int64_t ms;
    const char* text;
  } cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {1, "1970-01-01T00:00:00.001Z"},
      {-1, "1969-12-31T23:59:59.999Z"},
      {951782400000, "2000-02-29T00:00:00.000Z"},
      {1797652612345, "2026-12-19T03:56:52.345Z"},
      {253402300799999, "9999-12-31T23:59:59.999Z"},
  };
  // The -1 ms case needs rounding down in both the day and the time of day; truncation would leave
  // it in 1970.
  for (const Case& c : cases) {
    const Time time = Time::FromMillisecondsSinceUnixEpoch(c.ms);
    const std::string text = TimeFormatAsIso8601(time);
    EXPECT_EQ(text, c.text) << c.ms;
    EXPECT_EQ(text.size(), 24u);
    Time parsed;
    ASSERT_TRUE(Time::FromUTCString(text, &parsed)) << text;
    EXPECT_EQ(parsed.InMillisecondsSinceUnixEpoch(), c.ms);
  }
}

TEST(TimeTest, FromUTCExplodedRefusesImpossibleDates) {
  struct Case {
    int year, month, day, hour, minute, second, ms;
    bool valid;
  } cases[] = {
      {2024, 2, 29, 0, 0, 0, 0, true},       {2023, 2, 29, 0, 0, 0, 0, false},
      {1900, 2, 29, 0, 0, 0, 0, false},      {2000, 2, 29, 0, 0, 0, 0, true},
      {2026, 4, 31, 0, 0, 0, 0, false},      {2026, 13, 1, 0, 0, 0, 0, false},
      {2026, 0, 1, 0, 0, 0, 0, false},       {2026, 1, 0, 0, 0, 0, 0, false},
      {2026, 1, 1, 24, 0, 0, 0, false},      {2026, 1, 1, 23, 60, 0, 0, false},
      {2026, 1, 1, 0, 0, 60, 0, false},      {2026, 1, 1, 0, 0, 0, 1000, false},
      {2026, 12, 31, 23, 59, 59, 999, true},
  };
  for (const Case& c : cases) {
    Time::Exploded exploded;
    exploded.year = c.year;
    exploded.month = c.month;
    exploded.day_of_month = c.day;
    exploded.hour = c.hour;
    exploded.minute = c.minute;
    exploded.second = c.second;
    exploded.millisecond = c.ms;
    // Starts from a time that is not null, so the null check below proves that a failed call
    // cleared it.
    Time time = Time::Now();
    EXPECT_EQ(Time::FromUTCExploded(exploded, &time), c.valid)
        << c.year << "-" << c.month << "-" << c.day;
    if (!c.valid) {
      EXPECT_TRUE(time.is_null());
      continue;
    }
    Time::Exploded back;
    // Going back through UTCExplode tests the day arithmetic in the other direction, leap days of
    // 2000 and 2024 included.
    time.UTCExplode(&back);
    EXPECT_EQ(back.year, c.year);
    EXPECT_EQ(back.month, c.month);
    EXPECT_EQ(back.day_of_month, c.day);
    EXPECT_EQ(back.millisecond, c.ms);
  }
}

TEST(TimeTest, FromUTCStringRejectsMalformedText) {
  const char* bad[] = {"",
                       "2026-12-19",
                       "2026-12-19T03:56:52.Z",
                       "2026-12-19T03:56:52.1Zjunk",
                       "2026-02-30T00:00:00Z",
                       "20x6-12-19T03:56:52Z",
                       "2026-12-19T03:56:52+25:00"};
  // Each text fails at a different check: missing digits, length, empty fraction, trailing
  // characters, impossible date, a letter among digits, and an offset hour above 23.
  for (const char* text : bad) {
    Time time;
    EXPECT_FALSE(Time::FromUTCString(text, &time)) << text;
  }
  Time offset;
  ASSERT_TRUE(Time::FromUTCString("2026-12-19T05:56:52+02:00", &offset));
  EXPECT_EQ(TimeFormatAsIso8601(offset), "2026-12-19T03:56:52.000Z");
}

TEST(TimeTest, DayOfWeekAndClockOverride) {
  Time::Exploded exploded;
  Time::FromMillisecondsSinceUnixEpoch(1797652612345).UTCExplode(&exploded);
  // The timestamp falls on day 20806, and 20806 % 7 is 2, so (2 + 11) % 7 gives 6.
  EXPECT_EQ(exploded.day_of_week, 6);  // A Saturday.

  // Static, so the lambda can use it without a capture; only a lambda without captures converts to
  // a plain function pointer.
  static const Time kFixed = Time::FromMillisecondsSinceUnixEpoch(42);
  {
    subtle::ScopedTimeClockOverrides overrides([] { return kFixed; }, nullptr);
    EXPECT_EQ(Time::Now(), kFixed);
  }
  // The scope has ended, so Now() reads the system clock again.
  EXPECT_NE(Time::Now(), kFixed);
  EXPECT_FALSE(TimeTicks::Now().is_null());
}

}  // namespace
}  // namespace base
