// Command-line switches read by base.
#ifndef BASE_BASE_SWITCHES_H_
#define BASE_BASE_SWITCHES_H_

namespace switches {

// Comma-separated names of features to turn off, and to turn on.
inline constexpr char kDisableFeatures[] = "disable-features";
inline constexpr char kEnableFeatures[] = "enable-features";

}  // namespace switches

#endif  // BASE_BASE_SWITCHES_H_
