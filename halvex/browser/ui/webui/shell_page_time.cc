/*
 * Turns a platform time into the number a page's script receives, handling special times before
 * the arithmetic: 1,500 microseconds after the epoch gives 1.5.
 */
#include "halvex/browser/ui/webui/shell_page_time.h"

#include <limits>

namespace halvex {

double ToPageTime(base::Time time) {
  if (time.is_null()) {
    return 0;
  }
  if (time.is_max()) {
    return std::numeric_limits<double>::infinity();
  }
  if (time.is_min()) {
    return -std::numeric_limits<double>::infinity();
  }
  return static_cast<double>(
             (time - base::Time::UnixEpoch()).InMicroseconds()) /
         1000.0;
}

}  // namespace halvex
