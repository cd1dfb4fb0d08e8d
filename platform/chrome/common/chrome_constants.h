// File names of the browser layer.
#ifndef CHROME_COMMON_CHROME_CONSTANTS_H_
#define CHROME_COMMON_CHROME_CONSTANTS_H_

namespace chrome {

// The installation's preferences, in the user-data folder.
inline constexpr char kLocalStateFilename[] = "Local State";
// A profile's preferences, in its folder.
inline constexpr char kPreferencesFilename[] = "Preferences";
// The folder of the default profile.
inline constexpr char kInitialProfile[] = "Default";

// The files of the one process that runs over a user-data folder, in it:
// the lock it holds while it runs and the socket a later start talks to.
inline constexpr char kSingletonLockFilename[] = "SingletonLock";
inline constexpr char kSingletonSocketFilename[] = "SingletonSocket";

}  // namespace chrome

#endif  // CHROME_COMMON_CHROME_CONSTANTS_H_
