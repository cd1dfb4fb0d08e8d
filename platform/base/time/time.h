// Wall-clock time (Time), monotonic time (TimeTicks) and durations
// (TimeDelta). Arithmetic saturates at the ends of the range instead of
// overflowing, so Time::Max() stays Max() when a delta is added.
#ifndef BASE_TIME_TIME_H_
#define BASE_TIME_TIME_H_

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace base {

namespace time_internal {

// An addition overflows only when both operands have the same sign, so the sign of b alone tells
// which end was passed.
constexpr int64_t SaturatedAdd(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_add_overflow(a, b, &result)) {
    return b > 0 ? std::numeric_limits<int64_t>::max()
                 : std::numeric_limits<int64_t>::min();
  }
  return result;
}

// The test is the reverse of the one in SaturatedAdd: subtracting a negative b is what pushes the
// result past the maximum, as in 0 minus the smallest value.
constexpr int64_t SaturatedSub(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_sub_overflow(a, b, &result)) {
    return b < 0 ? std::numeric_limits<int64_t>::max()
                 : std::numeric_limits<int64_t>::min();
  }
  return result;
}

constexpr int64_t SaturatedMul(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_mul_overflow(a, b, &result)) {
    // A product with a zero factor cannot overflow, so here both signs are real and differing
    // signs mean a negative result.
    return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                              : std::numeric_limits<int64_t>::max();
  }
  return result;
}

// Converts a double count of microseconds, saturating; NaN becomes 0.
constexpr int64_t SaturatedFromDouble(double value) {
  // NaN is the one value that is unequal to itself.
  if (!(value == value)) {
    return 0;
  }
  // The largest int64_t has no exact double; this constant is 2^63, one above it, hence >= and not
  // >. Casting a double outside the range would be undefined behavior, so both ends are handled
  // before the cast.
  if (value >= 9.2233720368547758e18) {
    return std::numeric_limits<int64_t>::max();
  }
  if (value <= -9.2233720368547758e18) {
    return std::numeric_limits<int64_t>::min();
  }
  return static_cast<int64_t>(value);
}

}  // namespace time_internal

// A signed duration in whole microseconds. The two extreme values double as plus and minus
// infinity, which is_max() and is_min() report and the conversions to milliseconds and seconds
// preserve. The constructor from a raw count is private, so callers name a unit through Seconds()
// and its siblings or go through FromInternalValue().
class TimeDelta {
 public:
  constexpr TimeDelta() = default;

  static constexpr TimeDelta FromInternalValue(int64_t microseconds) {
    return TimeDelta(microseconds);
  }
  static constexpr TimeDelta Max() {
    return TimeDelta(std::numeric_limits<int64_t>::max());
  }
  static constexpr TimeDelta Min() {
    return TimeDelta(std::numeric_limits<int64_t>::min());
  }

  constexpr int64_t InMicroseconds() const { return delta_; }
  // Truncates toward zero, so -1500 us is -1 ms. Max() and Min() are passed through undivided and
  // still read as the extreme values.
  constexpr int64_t InMilliseconds() const {
    if (is_max()) {
      return std::numeric_limits<int64_t>::max();
    }
    if (is_min()) {
      return std::numeric_limits<int64_t>::min();
    }
    return delta_ / 1000;
  }
  constexpr int64_t InSeconds() const {
    if (is_max()) {
      return std::numeric_limits<int64_t>::max();
    }
    if (is_min()) {
      return std::numeric_limits<int64_t>::min();
    }
    return delta_ / 1000000;
  }
  constexpr int InMinutes() const { return static_cast<int>(InSeconds() / 60); }
  constexpr int InHours() const { return static_cast<int>(InSeconds() / 3600); }
  constexpr int InDays() const { return static_cast<int>(InSeconds() / 86400); }
  // The extreme values become infinities, so printing TimeDelta::Max() shows an infinite number of
  // seconds and not a large finite one.
  constexpr double InSecondsF() const {
    if (is_max()) {
      return std::numeric_limits<double>::infinity();
    }
    if (is_min()) {
      return -std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(delta_) / 1e6;
  }

  constexpr bool is_zero() const { return delta_ == 0; }
  constexpr bool is_positive() const { return delta_ > 0; }
  constexpr bool is_negative() const { return delta_ < 0; }
  constexpr bool is_max() const {
    return delta_ == std::numeric_limits<int64_t>::max();
  }
  constexpr bool is_min() const {
    return delta_ == std::numeric_limits<int64_t>::min();
  }
  // The smallest value has no positive counterpart in 64 bits; the saturating subtraction turns
  // Min() into Max().
  constexpr TimeDelta magnitude() const {
    return delta_ < 0 ? TimeDelta(time_internal::SaturatedSub(0, delta_))
                      : *this;
  }

  constexpr TimeDelta operator+(TimeDelta other) const {
    return TimeDelta(time_internal::SaturatedAdd(delta_, other.delta_));
  }
  constexpr TimeDelta operator-(TimeDelta other) const {
    return TimeDelta(time_internal::SaturatedSub(delta_, other.delta_));
  }
  // -Min() is Max(), but -Max() is one above Min(), so is_min() is false for it.
  constexpr TimeDelta operator-() const {
    return TimeDelta(time_internal::SaturatedSub(0, delta_));
  }
  constexpr TimeDelta& operator+=(TimeDelta other) {
    return *this = *this + other;
  }
  constexpr TimeDelta& operator-=(TimeDelta other) {
    return *this = *this - other;
  }
  template <std::integral T>
  constexpr TimeDelta operator*(T factor) const {
    return TimeDelta(
        time_internal::SaturatedMul(delta_, static_cast<int64_t>(factor)));
  }
  // The divisor must not be zero. The quotient truncates toward zero: Microseconds(7) / 2 is 3 us.
  template <std::integral T>
  constexpr TimeDelta operator/(T divisor) const {
    return TimeDelta(delta_ / static_cast<int64_t>(divisor));
  }
  // The ratio of two durations, without a unit and with its fraction: Seconds(3) /
  // Milliseconds(1500) is 2.0.
  constexpr double operator/(TimeDelta other) const {
    return static_cast<double>(delta_) / static_cast<double>(other.delta_);
  }
  // Compares delta_ and also supplies ==, so Min() and Max() sort before and after the finite
  // durations.
  constexpr auto operator<=>(const TimeDelta&) const = default;

 private:
  constexpr explicit TimeDelta(int64_t microseconds) : delta_(microseconds) {}

  int64_t delta_ = 0;
};

// A floating-point count loses its fraction toward zero, so 2.9 gives 2 us, and NaN gives a zero
// delta.
template <typename T>
constexpr TimeDelta Microseconds(T n) {
  if constexpr (std::is_floating_point_v<T>) {
    return TimeDelta::FromInternalValue(
        time_internal::SaturatedFromDouble(static_cast<double>(n)));
  } else {
    return TimeDelta::FromInternalValue(static_cast<int64_t>(n));
  }
}
// Floating-point input is scaled before it is truncated, so Milliseconds(1.5) keeps its half and
// gives 1500 us.
template <typename T>
constexpr TimeDelta Milliseconds(T n) {
  if constexpr (std::is_floating_point_v<T>) {
    return Microseconds(static_cast<double>(n) * 1e3);
  } else {
    return TimeDelta::FromInternalValue(
        time_internal::SaturatedMul(static_cast<int64_t>(n), 1000));
  }
}
template <typename T>
constexpr TimeDelta Seconds(T n) {
  if constexpr (std::is_floating_point_v<T>) {
    return Microseconds(static_cast<double>(n) * 1e6);
  } else {
    return TimeDelta::FromInternalValue(
        time_internal::SaturatedMul(static_cast<int64_t>(n), 1000000));
  }
}
// Saturation in Seconds() carries through: a clamped value multiplied by 60 overflows again on the
// same side. Fractions work too, as Minutes(0.5) is Seconds(0.5) * 60, or 30 s.
template <typename T>
constexpr TimeDelta Minutes(T n) {
  return Seconds(n) * 60;
}
template <typename T>
constexpr TimeDelta Hours(T n) {
  return Seconds(n) * 3600;
}
template <typename T>
constexpr TimeDelta Days(T n) {
  return Seconds(n) * 86400;
}

std::ostream& operator<<(std::ostream& out, TimeDelta delta);

// A point in wall-clock time, kept as microseconds since the Unix epoch.
// The default value is the null time.
class Time {
 public:
  // Calendar fields; month is 1-12, day_of_week 0 (Sunday) to 6.
  struct Exploded {
    int year = 0;
    // Zero is out of range for the month and for the day, so an Exploded that nobody filled in
    // fails HasValidValues().
    int month = 0;
    // Set by UTCExplode and LocalExplode, but ignored when a Time is made from the fields.
    int day_of_week = 0;
    int day_of_month = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // True when every field is in range and the day exists in its month.
    bool HasValidValues() const;
  };

  constexpr Time() = default;

  static Time Now();
  // The same value as the null time, so is_null() is true for the epoch itself. Use the bool
  // results of the conversions, not is_null(), to tell failure from 1970-01-01T00:00:00Z.
  static constexpr Time UnixEpoch() { return Time(0); }
  static constexpr Time Max() {
    return Time(std::numeric_limits<int64_t>::max());
  }
  static constexpr Time Min() {
    return Time(std::numeric_limits<int64_t>::min());
  }

  static constexpr Time FromMillisecondsSinceUnixEpoch(int64_t ms) {
    return Time(time_internal::SaturatedMul(ms, 1000));
  }
  // Keeps fractions down to the microsecond: 1.5 becomes 1500000 us. NaN ends up as the null time.
  static constexpr Time FromSecondsSinceUnixEpoch(double seconds) {
    return Time(time_internal::SaturatedFromDouble(seconds * 1e6));
  }
  static constexpr Time FromDeltaSinceUnixEpoch(TimeDelta delta) {
    return Time(delta.InMicroseconds());
  }

  // Whole milliseconds since the epoch, rounded toward negative infinity.
  constexpr int64_t InMillisecondsSinceUnixEpoch() const {
    // Near the minimum the subtraction of 999 below would overflow, so the extreme values are
    // divided directly.
    if (is_max() || is_min()) {
      return us_ / 1000;
    }
    // The shift by 999 turns truncation into rounding down: -1 us gives -1000 / 1000 = -1, while
    // -1000 us gives -1999 / 1000, also -1.
    return us_ >= 0 ? us_ / 1000 : (us_ - 999) / 1000;
  }
  constexpr double InSecondsFSinceUnixEpoch() const {
    return static_cast<double>(us_) / 1e6;
  }
  // Whole seconds, rounded down like the milliseconds above: -1 us is second -1. LocalExplode
  // relies on this for its millisecond field.
  constexpr int64_t ToTimeT() const {
    return us_ >= 0 ? us_ / 1000000 : (us_ - 999999) / 1000000;
  }
  constexpr TimeDelta ToDeltaSinceUnixEpoch() const {
    return Microseconds(us_);
  }

  // Fails (returns false, leaves *time null) for impossible dates such as
  // February 30 or an hour of 24.
  [[nodiscard]] static bool FromUTCExploded(const Exploded& exploded,
                                            Time* time);
  // Takes the fields as local time, under the same validity rules as FromUTCExploded.
  [[nodiscard]] static bool FromLocalExploded(const Exploded& exploded,
                                              Time* time);
  // Exploded stops at milliseconds, so a trip through it and back loses the microseconds below.
  void UTCExplode(Exploded* exploded) const;
  void LocalExplode(Exploded* exploded) const;

  // Parses "YYYY-MM-DDTHH:MM:SS[.fff]Z" and the same with an offset
  // "+HH:MM"; a missing time-zone designator is read as UTC.
  [[nodiscard]] static bool FromUTCString(std::string_view text, Time* time);

  constexpr bool is_null() const { return us_ == 0; }
  constexpr bool is_max() const {
    return us_ == std::numeric_limits<int64_t>::max();
  }
  constexpr bool is_min() const {
    return us_ == std::numeric_limits<int64_t>::min();
  }

  // The extreme times absorb any delta, even one of the opposite sign: Max() + Days(-1) is still
  // Max(). A finite time that overflows becomes extreme and then stays so.
  constexpr Time operator+(TimeDelta delta) const {
    if (is_max() || is_min()) {
      return *this;
    }
    return Time(time_internal::SaturatedAdd(us_, delta.InMicroseconds()));
  }
  constexpr Time operator-(TimeDelta delta) const {
    if (is_max() || is_min()) {
      return *this;
    }
    return Time(time_internal::SaturatedSub(us_, delta.InMicroseconds()));
  }
  // The extreme times get no special treatment here: Max() - Max() is zero, and Max() -
  // UnixEpoch() is TimeDelta::Max().
  constexpr TimeDelta operator-(Time other) const {
    return Microseconds(time_internal::SaturatedSub(us_, other.us_));
  }
  constexpr Time& operator+=(TimeDelta delta) { return *this = *this + delta; }
  constexpr Time& operator-=(TimeDelta delta) { return *this = *this - delta; }
  constexpr auto operator<=>(const Time&) const = default;

 private:
  constexpr explicit Time(int64_t us) : us_(us) {}

  int64_t us_ = 0;
};

std::ostream& operator<<(std::ostream& out, Time time);

// A point on the monotonic clock; only differences are meaningful.
class TimeTicks {
 public:
  constexpr TimeTicks() = default;

  static TimeTicks Now();
  // Serves as a deadline that is never reached, since operator+ leaves it unchanged.
  static constexpr TimeTicks Max() {
    return TimeTicks(std::numeric_limits<int64_t>::max());
  }
  static constexpr TimeTicks FromInternalValue(int64_t us) {
    return TimeTicks(us);
  }
  constexpr int64_t ToInternalValue() const { return us_; }

  // Marks an unset value. The real clock adds one to its readings to stay clear of it.
  constexpr bool is_null() const { return us_ == 0; }
  constexpr bool is_max() const {
    return us_ == std::numeric_limits<int64_t>::max();
  }

  constexpr TimeTicks operator+(TimeDelta delta) const {
    if (is_max()) {
      return *this;
    }
    return TimeTicks(time_internal::SaturatedAdd(us_, delta.InMicroseconds()));
  }
  constexpr TimeTicks operator-(TimeDelta delta) const {
    return TimeTicks(time_internal::SaturatedSub(us_, delta.InMicroseconds()));
  }
  constexpr TimeDelta operator-(TimeTicks other) const {
    return Microseconds(time_internal::SaturatedSub(us_, other.us_));
  }
  constexpr TimeTicks& operator+=(TimeDelta delta) {
    return *this = *this + delta;
  }
  constexpr auto operator<=>(const TimeTicks&) const = default;

 private:
  constexpr explicit TimeTicks(int64_t us) : us_(us) {}

  int64_t us_ = 0;
};

std::ostream& operator<<(std::ostream& out, TimeTicks ticks);

namespace subtle {

using TimeNowFunction = Time (*)();
using TimeTicksNowFunction = TimeTicks (*)();

// Replaces Time::Now and TimeTicks::Now while alive (mock time in tests).
// A null function keeps that clock as it is. Not nestable.
class ScopedTimeClockOverrides {
 public:
  ScopedTimeClockOverrides(TimeNowFunction time_override,
                           TimeTicksNowFunction time_ticks_override);
  // Not copyable, because the destructor of a copy would clear the overrides while the first
  // object is still alive.
  ScopedTimeClockOverrides(const ScopedTimeClockOverrides&) = delete;
  ScopedTimeClockOverrides& operator=(const ScopedTimeClockOverrides&) = delete;
  ~ScopedTimeClockOverrides();
};

// These two read the system clocks even while an override is installed; PlatformThread::Sleep
// depends on that to wait for real time.
Time TimeNowIgnoringOverride();
TimeTicks TimeTicksNowIgnoringOverride();

}  // namespace subtle

}  // namespace base

#endif  // BASE_TIME_TIME_H_
