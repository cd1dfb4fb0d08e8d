// What the system says about itself: its name and version numbers. The
// stand-in stands in for the Mac: its name is the Mac's, its numbers come
// from the running kernel's release.
#ifndef BASE_SYSTEM_SYS_INFO_H_
#define BASE_SYSTEM_SYS_INFO_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

class SysInfo {
 public:
  // "Mac OS X".
  static std::string OperatingSystemName();
  // The first three numbers of the system's version; 0 for a number the
  // release text does not have.
  static void OperatingSystemVersionNumbers(int32_t* major_version,
                                            int32_t* minor_version,
                                            int32_t* bugfix_version);
  // The same read from a release text ("6.1.0-18-amd64" gives 6, 1, 0).
  static void ParseVersionNumbers(std::string_view release,
                                  int32_t* major_version,
                                  int32_t* minor_version,
                                  int32_t* bugfix_version);
};

}  // namespace base

#endif  // BASE_SYSTEM_SYS_INFO_H_
