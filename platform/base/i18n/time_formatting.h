// Times as people read them, in a locale's own format.
#ifndef BASE_I18N_TIME_FORMATTING_H_
#define BASE_I18N_TIME_FORMATTING_H_

#include <string>
#include <string_view>

#include "base/time/time.h"

namespace base {

// The date of |time| in the short form of |locale| ("12/19/26",
// "2026/12/19"), in the local time zone; empty for a null time.
std::u16string TimeFormatShortDate(const Time& time, std::string_view locale);

}  // namespace base

#endif  // BASE_I18N_TIME_FORMATTING_H_
