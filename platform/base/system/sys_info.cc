/*
 * Answers with a fixed system name and with version numbers read from the release text of uname().
 * The lookup only fetches the text; ParseVersionNumbers does the reading, keeps no state and can
 * be given any text. It writes all three outputs, so none of the pointers may be null.
 */
#include "base/system/sys_info.h"

#include <sys/utsname.h>

#include <algorithm>

namespace base {

// static
std::string SysInfo::OperatingSystemName() {
  return "Mac OS X";
}

// static
void SysInfo::OperatingSystemVersionNumbers(int32_t* major_version,
                                            int32_t* minor_version,
                                            int32_t* bugfix_version) {
  struct utsname info;
  // If uname() fails, `info` is not read, and the empty text gives 0, 0, 0.
  ParseVersionNumbers(uname(&info) == 0 ? info.release : "", major_version,
                      minor_version, bugfix_version);
}

// static
void SysInfo::ParseVersionNumbers(std::string_view release,
                                  int32_t* major_version,
                                  int32_t* minor_version,
                                  int32_t* bugfix_version) {
  int32_t* const numbers[] = {major_version, minor_version, bugfix_version};
  // Zeroing first lets the parser stop early: "15.2" returns after the 2 with the third number
  // already 0.
  for (int32_t* number : numbers) {
    *number = 0;
  }
  size_t pos = 0;
  for (int32_t* number : numbers) {
    // 64 bits hold the largest step before the cap, 2147483647 * 10 + 9, without overflow.
    int64_t value = 0;
    bool digits = false;
    while (pos < release.size() && release[pos] >= '0' && release[pos] <= '9') {
      // Past 31 bits the number stays at its largest.
      value = std::min<int64_t>(value * 10 + (release[pos] - '0'), INT32_MAX);
      digits = true;
      ++pos;
    }
    *number = static_cast<int32_t>(value);
    // Only a "." after digits goes on to the next number.
    if (!digits || pos >= release.size() || release[pos] != '.') {
      return;
    }
    ++pos;
  }
}

}  // namespace base
