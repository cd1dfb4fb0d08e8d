// The name a browser profile is shown under in menus and lists.
#ifndef HALVEX_BROWSER_LIBRARY_PROFILE_DISPLAY_NAME_H_
#define HALVEX_BROWSER_LIBRARY_PROFILE_DISPLAY_NAME_H_

#include <string>

class ProfileAttributesEntry;

namespace halvex {

class LibraryModel;

// "Default profile" for a profile that still carries the platform's default
// name; otherwise the name of the library profile mapped to the profile's
// folder, falling back to the platform's own name of the profile.
std::u16string GetProfileDisplayName(const LibraryModel& library,
                                     const ProfileAttributesEntry& entry);
// The same over the process-wide library.
std::u16string GetProfileDisplayName(const ProfileAttributesEntry& entry);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_PROFILE_DISPLAY_NAME_H_
