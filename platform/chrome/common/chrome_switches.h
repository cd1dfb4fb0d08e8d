// Command-line switches of the browser layer.
#ifndef CHROME_COMMON_CHROME_SWITCHES_H_
#define CHROME_COMMON_CHROME_SWITCHES_H_

namespace switches {

// The directory holding the profiles and the browser's own files.
inline constexpr char kUserDataDir[] = "user-data-dir";

}  // namespace switches

#endif  // CHROME_COMMON_CHROME_SWITCHES_H_
