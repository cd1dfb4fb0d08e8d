// Halvex's names and notes in platform code that does not depend on the
// one-window feature: the keychain item of the local-data encryption key
// and the note on a keywords database written by a newer build.
#ifndef HALVEX_BROWSER_CORE_PLATFORM_NAMES_H_
#define HALVEX_BROWSER_CORE_PLATFORM_NAMES_H_

namespace halvex {

inline constexpr char kSafeStorageServiceName[] = "Halvex Safe Storage";
inline constexpr char kSafeStorageAccountName[] = "Halvex";

// Installs the names and the note into the platform; once, at start-up,
// before the platform first uses them.
void InstallPlatformNames();

// Logs that the keywords database's migration state is ahead of the
// running build's.
void LogKeywordsDatabaseAhead();

}  // namespace halvex

#endif  // HALVEX_BROWSER_CORE_PLATFORM_NAMES_H_
