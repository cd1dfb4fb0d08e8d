// This Mac's name and the application's own UI-language override.
#ifndef HALVEX_BROWSER_CORE_MAC_DEVICE_NAME_H_
#define HALVEX_BROWSER_CORE_MAC_DEVICE_NAME_H_

#include <string>

namespace halvex {

// The localized name of this computer, or "Mac" when it has none. Asking
// the system may take a moment.
std::u16string GetThisMacName();

// The UI language the user chose for this application alone: "zh-CN" when
// the first of its "AppleLanguages" starts with "zh", "en-US" when it starts
// with "en", else empty (also when none is set).
std::string GetAppLanguageOverride();

// Sets the application's "AppleLanguages" to "zh-Hans" for exactly "zh-CN",
// to "en" for any other non-empty |language|, and removes it for an empty one
// so that the system's languages apply again.
void SetAppLanguageOverride(const std::string& language);

}  // namespace halvex

#endif  // HALVEX_BROWSER_CORE_MAC_DEVICE_NAME_H_
