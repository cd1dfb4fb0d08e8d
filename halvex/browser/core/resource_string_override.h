// Puts Halvex's name in place of the platform's in the localized texts of
// the platform's resource packs, while they are loaded.
#ifndef HALVEX_BROWSER_CORE_RESOURCE_STRING_OVERRIDE_H_
#define HALVEX_BROWSER_CORE_RESOURCE_STRING_OVERRIDE_H_

#include <string>

namespace halvex {

// The product's display name.
inline constexpr char16_t kProductDisplayName[] = u"Halvex";

// Makes OverrideResourceString the resource bundle's text override,
// replacing any earlier one.
void InstallStringOverride();

// Rewrites the text of message `message_id`: "Chrome" becomes the display
// name in the messages that name the platform's branded product; elsewhere
// "Chromium" does, except in two messages that must keep it and in texts
// that also say "ChromiumOS".
void OverrideResourceString(int message_id, std::u16string* text);

}  // namespace halvex

#endif  // HALVEX_BROWSER_CORE_RESOURCE_STRING_OVERRIDE_H_
