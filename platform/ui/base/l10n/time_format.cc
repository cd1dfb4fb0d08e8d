/*
 * Turns a time span into English words: it picks a unit, rounds the count to it, then adds the
 * unit's name and the suffix of the format.
 */
#include "ui/base/l10n/time_format.h"

#include <cstdint>

#include "base/strings/string_number_conversions.h"

namespace ui {

// static
std::u16string TimeFormat::Simple(Format format,
                                  Length length,
                                  const base::TimeDelta& delta) {
  struct Unit {
    int64_t seconds;
    const char16_t* short_one;
    const char16_t* short_many;
    const char16_t* long_one;
    const char16_t* long_many;
  };
  // Must stay ordered from largest to smallest, as the search takes the first unit that fits.
  static constexpr Unit kUnits[] = {
      {86400, u"day", u"days", u"day", u"days"},
      {3600, u"hour", u"hours", u"hour", u"hours"},
      {60, u"min", u"mins", u"minute", u"minutes"},
      {1, u"sec", u"secs", u"second", u"seconds"},
  };
  const int64_t seconds = delta.InSeconds() < 0 ? 0 : delta.InSeconds();
  // Seconds remain the choice when no unit fits, which happens only for 0.
  const Unit* unit = &kUnits[3];
  for (const Unit& candidate : kUnits) {
    if (seconds >= candidate.seconds) {
      unit = &candidate;
      break;
    }
  }
  // Adding half a unit rounds to the nearest: 90 seconds give (90 + 30) / 60 = 2 minutes. The unit
  // is already fixed, so 3599 seconds read as 60 minutes, not 1 hour.
  const int64_t count = (seconds + unit->seconds / 2) / unit->seconds;
  std::u16string text = base::NumberToString16(static_cast<long long>(count));
  text += u" ";
  if (length == LENGTH_SHORT) {
    text += count == 1 ? unit->short_one : unit->short_many;
  } else {
    text += count == 1 ? unit->long_one : unit->long_many;
  }
  switch (format) {
    case FORMAT_DURATION:
      break;
    case FORMAT_REMAINING:
      text += u" left";
      break;
    case FORMAT_ELAPSED:
      text += u" ago";
      break;
  }
  return text;
}

}  // namespace ui
