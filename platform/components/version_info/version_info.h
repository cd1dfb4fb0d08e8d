// The version of the platform build the browser is made from, fixed when it
// is built.
#ifndef COMPONENTS_VERSION_INFO_VERSION_INFO_H_
#define COMPONENTS_VERSION_INFO_VERSION_INFO_H_

#include <string_view>

namespace version_info {

// "156.0.8078.114".
constexpr std::string_view GetVersionNumber() {
  return "156.0.8078.114";
}

// The build's revision: the platform build used here carries the
// placeholder of forty zeros, a hyphen and forty zeros.
constexpr std::string_view GetLastChange() {
  return "0000000000000000000000000000000000000000-"
         "0000000000000000000000000000000000000000";
}

// The version of the JavaScript engine the platform build carries.
constexpr std::string_view GetV8VersionNumber() {
  return "15.6.75.63";
}

constexpr bool IsOfficialBuild() {
  return false;
}

}  // namespace version_info

#endif  // COMPONENTS_VERSION_INFO_VERSION_INFO_H_
