// Time spans as the user reads them.
#ifndef UI_BASE_L10N_TIME_FORMAT_H_
#define UI_BASE_L10N_TIME_FORMAT_H_

#include <string>

#include "base/time/time.h"

namespace ui {

class TimeFormat {
 public:
  enum Format {
    FORMAT_DURATION,   // "2 minutes"
    FORMAT_REMAINING,  // "2 minutes left"
    FORMAT_ELAPSED,    // "2 minutes ago"
  };
  enum Length {
    LENGTH_SHORT,  // "2 mins"
    LENGTH_LONG,   // "2 minutes"
  };

  TimeFormat() = delete;

  // In the largest unit (seconds, minutes, hours, days) that gives at
  // least 1, rounded to the nearest whole one; negative spans read as 0
  // seconds.
  static std::u16string Simple(Format format,
                               Length length,
                               const base::TimeDelta& delta);
};

}  // namespace ui

#endif  // UI_BASE_L10N_TIME_FORMAT_H_
