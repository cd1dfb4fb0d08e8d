#ifndef BASE_TIME_TIME_TO_ISO8601_H_
#define BASE_TIME_TIME_TO_ISO8601_H_

#include <string>

#include "base/time/time.h"

namespace base {

// "2026-12-19T03:56:52.123Z": UTC with milliseconds, 24 characters for
// years 0000 to 9999.
std::string TimeFormatAsIso8601(const Time& time);

}  // namespace base

#endif  // BASE_TIME_TIME_TO_ISO8601_H_
