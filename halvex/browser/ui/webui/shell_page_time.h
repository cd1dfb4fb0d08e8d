// Times as internal pages receive them.
#ifndef HALVEX_BROWSER_UI_WEBUI_SHELL_PAGE_TIME_H_
#define HALVEX_BROWSER_UI_WEBUI_SHELL_PAGE_TIME_H_

#include "base/time/time.h"

namespace halvex {

// Milliseconds since the Unix epoch with their fraction (the microseconds
// since the epoch, the subtraction saturating, divided by 1000); 0 for the
// null time, plus and minus infinity for the platform's largest and
// smallest times.
double ToPageTime(base::Time time);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SHELL_PAGE_TIME_H_
