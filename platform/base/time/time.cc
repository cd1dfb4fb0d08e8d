/*
 * Converts calendar fields and ISO 8601 text to microseconds since the Unix epoch and back, and
 * reads the system clocks. Parsing runs from FromUTCString through FromUTCExploded to
 * DaysFromCivil; formatting runs from TimeFormatAsIso8601 through UTCExplode to CivilFromDays, so
 * the two day functions must stay exact inverses. The UTC path does its own arithmetic, while the
 * local path leaves time zones to the C library. Time::Now and TimeTicks::Now share two function
 * pointers with ScopedTimeClockOverrides, and a null pointer means the real clock.
 */
#include "base/time/time.h"

#include <time.h>

#include <atomic>
#include <cstdio>

#include "base/time/time_to_iso8601.h"

namespace base {
namespace {

// Atomic, so that a clock read on one thread may overlap a store on another.
std::atomic<subtle::TimeNowFunction> g_time_now_override{nullptr};
std::atomic<subtle::TimeTicksNowFunction> g_ticks_now_override{nullptr};

constexpr int64_t kMicrosecondsPerDay = int64_t{86400} * 1000000;

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last and lets one formula cover the
  // month lengths. 1970-01-01 becomes year 1969 with era 4, yoe 369, doy 306 and doe 135080; 4 *
  // 146097 + 135080 - 719468 is 0.
  y -= m <= 2;
  // Taking off 399 first makes the truncating division round down for negative years, which keeps
  // yoe in 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct CivilDate {
  int64_t year;
  unsigned month;
  unsigned day;
};

// Inverse of DaysFromCivil: day 0 gives doe 135080, yoe 369, doy 306 and mp 10, which is January
// 1.
constexpr CivilDate CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so the calendar year is one higher: 1969
  // becomes 1970 for day 0.
  return {y + (m <= 2), m, d};
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Needs a month from 1 to 12, because month - 1 indexes the table.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Rounds down where C++ division truncates: -1 divided by the microseconds of a day gives -1, not
// 0, so a time just before 1970 falls on the preceding day.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) {
    --q;
  }
  return q;
}

// Accepts exactly `count` ASCII digits, without sign or space, and writes *out only on success.
bool ParseDigits(std::string_view text, size_t pos, size_t count, int* out) {
  if (pos + count > text.size()) {
    return false;
  }
  int value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return false;
    }
    value = value * 10 + (text[i] - '0');
  }
  *out = value;
  return true;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, TimeDelta delta) {
  return out << delta.InSecondsF() << " s";
}

std::ostream& operator<<(std::ostream& out, Time time) {
  return out << TimeFormatAsIso8601(time);
}

std::ostream& operator<<(std::ostream& out, TimeTicks ticks) {
  return out << ticks.ToInternalValue() << " bogo-microseconds";
}

bool Time::Exploded::HasValidValues() const {
  // The month is tested before DaysInMonth uses it as an index. day_of_week is not looked at, and
  // a second of 60 is refused.
  return month >= 1 && month <= 12 && day_of_month >= 1 &&
         day_of_month <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 &&
         minute >= 0 && minute <= 59 && second >= 0 && second <= 59 &&
         millisecond >= 0 && millisecond <= 999;
}

Time Time::Now() {
  // Loaded once, so the pointer tested is also the pointer called.
  if (auto override = g_time_now_override.load()) {
    return override();
  }
  return subtle::TimeNowIgnoringOverride();
}

bool Time::FromUTCExploded(const Exploded& exploded, Time* time) {
  if (!exploded.HasValidValues()) {
    *time = Time();
    return false;
  }
  const int64_t days =
      DaysFromCivil(exploded.year, static_cast<unsigned>(exploded.month),
                    static_cast<unsigned>(exploded.day_of_month));
  const int64_t seconds = days * 86400 + exploded.hour * 3600 +
                          exploded.minute * 60 + exploded.second;
  *time = Time(seconds * 1000000 + int64_t{exploded.millisecond} * 1000);
  return true;
}

bool Time::FromLocalExploded(const Exploded& exploded, Time* time) {
  if (!exploded.HasValidValues()) {
    *time = Time();
    return false;
  }
  struct tm fields = {};
  // struct tm counts years from 1900 and months from 0.
  fields.tm_year = exploded.year - 1900;
  fields.tm_mon = exploded.month - 1;
  fields.tm_mday = exploded.day_of_month;
  fields.tm_hour = exploded.hour;
  fields.tm_min = exploded.minute;
  fields.tm_sec = exploded.second;
  // A negative value makes mktime work out whether daylight saving time applies.
  fields.tm_isdst = -1;
  const time_t seconds = mktime(&fields);
  *time =
      Time(int64_t{seconds} * 1000000 + int64_t{exploded.millisecond} * 1000);
  return true;
}

void Time::UTCExplode(Exploded* exploded) const {
  const int64_t days = FloorDiv(us_, kMicrosecondsPerDay);
  // Rounding the day down leaves a remainder of 0 or more: -1 us is day -1 plus 86399999999 us,
  // which reads 23:59:59.999.
  const int64_t in_day = us_ - days * kMicrosecondsPerDay;
  const CivilDate date = CivilFromDays(days);
  exploded->year = static_cast<int>(date.year);
  exploded->month = static_cast<int>(date.month);
  exploded->day_of_month = static_cast<int>(date.day);
  // 1970-01-01 was a Thursday.
  exploded->day_of_week = static_cast<int>(((days % 7) + 11) % 7);
  exploded->hour = static_cast<int>(in_day / (int64_t{3600} * 1000000));
  exploded->minute = static_cast<int>(in_day / (int64_t{60} * 1000000) % 60);
  exploded->second = static_cast<int>(in_day / 1000000 % 60);
  exploded->millisecond = static_cast<int>(in_day / 1000 % 1000);
}

void Time::LocalExplode(Exploded* exploded) const {
  const time_t seconds = static_cast<time_t>(ToTimeT());
  struct tm fields = {};
  localtime_r(&seconds, &fields);
  exploded->year = fields.tm_year + 1900;
  exploded->month = fields.tm_mon + 1;
  exploded->day_of_month = fields.tm_mday;
  exploded->day_of_week = fields.tm_wday;
  exploded->hour = fields.tm_hour;
  exploded->minute = fields.tm_min;
  exploded->second = fields.tm_sec;
  // ToTimeT rounds down as well, so a us_ of -1 leaves 999999 us here and gives 999 ms.
  exploded->millisecond = static_cast<int>((us_ - ToTimeT() * 1000000) / 1000);
}

bool Time::FromUTCString(std::string_view text, Time* time) {
  *time = Time();
  Exploded exploded;
  // The length test stands before text[4], so the fixed positions up to 18 exist when they are
  // indexed.
  if (!ParseDigits(text, 0, 4, &exploded.year) || text.size() < 19 ||
      text[4] != '-' || !ParseDigits(text, 5, 2, &exploded.month) ||
      text[7] != '-' || !ParseDigits(text, 8, 2, &exploded.day_of_month) ||
      (text[10] != 'T' && text[10] != 't' && text[10] != ' ') ||
      !ParseDigits(text, 11, 2, &exploded.hour) || text[13] != ':' ||
      !ParseDigits(text, 14, 2, &exploded.minute) || text[16] != ':' ||
      !ParseDigits(text, 17, 2, &exploded.second)) {
    return false;
  }
  size_t pos = 19;
  int64_t fraction_us = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    // Weight of the first fraction digit in microseconds: .345 adds 300000, 40000 and 5000. After
    // six digits the weight is 0, so further digits are accepted but add nothing.
    int64_t scale = 100000;
    size_t digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      fraction_us += (text[pos] - '0') * scale;
      scale /= 10;
      ++pos;
      ++digits;
    }
    if (digits == 0) {
      return false;
    }
  }
  int64_t offset_minutes = 0;
  if (pos < text.size()) {
    if (text[pos] == 'Z' || text[pos] == 'z') {
      ++pos;
    } else if (text[pos] == '+' || text[pos] == '-') {
      int hours = 0;
      int minutes = 0;
      if (!ParseDigits(text, pos + 1, 2, &hours) || pos + 3 >= text.size() ||
          text[pos + 3] != ':' || !ParseDigits(text, pos + 4, 2, &minutes) ||
          hours > 23 || minutes > 59) {
        return false;
      }
      // Time zones ahead of UTC are positive and get subtracted below: 05:56:52+02:00 has 120
      // minutes and becomes 03:56:52 UTC.
      offset_minutes = (hours * 60 + minutes) * (text[pos] == '-' ? -1 : 1);
      pos += 6;
    } else {
      return false;
    }
  }
  if (pos != text.size()) {
    return false;
  }
  Time parsed;
  if (!FromUTCExploded(exploded, &parsed)) {
    return false;
  }
  *time = parsed + Microseconds(fraction_us) - Minutes(offset_minutes);
  return true;
}

TimeTicks TimeTicks::Now() {
  if (auto override = g_ticks_now_override.load()) {
    return override();
  }
  return subtle::TimeTicksNowIgnoringOverride();
}

namespace subtle {

// Earlier functions are not saved, so the destructor returns both clocks to the real ones and not
// to a previous override.
ScopedTimeClockOverrides::ScopedTimeClockOverrides(
    TimeNowFunction time_override,
    TimeTicksNowFunction time_ticks_override) {
  g_time_now_override.store(time_override);
  g_ticks_now_override.store(time_ticks_override);
}

ScopedTimeClockOverrides::~ScopedTimeClockOverrides() {
  g_time_now_override.store(nullptr);
  g_ticks_now_override.store(nullptr);
}

// This clock can jump when the system time is set; measure intervals with TimeTicks instead.
Time TimeNowIgnoringOverride() {
  struct timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  return Time::FromDeltaSinceUnixEpoch(
      Seconds(static_cast<int64_t>(now.tv_sec)) +
      Microseconds(static_cast<int64_t>(now.tv_nsec / 1000)));
}

TimeTicks TimeTicksNowIgnoringOverride() {
  struct timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Offset by one so that a real reading is never the null value.
  return TimeTicks::FromInternalValue(int64_t{now.tv_sec} * 1000000 +
                                      now.tv_nsec / 1000 + 1);
}

}  // namespace subtle

// Digits below the millisecond are dropped by UTCExplode, rounding down. Years beyond four digits
// lengthen the text.
std::string TimeFormatAsIso8601(const Time& time) {
  Time::Exploded exploded;
  time.UTCExplode(&exploded);
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ",
                exploded.year, exploded.month, exploded.day_of_month,
                exploded.hour, exploded.minute, exploded.second,
                exploded.millisecond);
  return buffer;
}

}  // namespace base
