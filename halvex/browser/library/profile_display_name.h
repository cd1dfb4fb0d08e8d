// The name a browser profile is shown under in menus and lists.
#ifndef HALVEX_BROWSER_LIBRARY_PROFILE_DISPLAY_NAME_H_
#define HALVEX_BROWSER_LIBRARY_PROFILE_DISPLAY_NAME_H_

#include <string>
#include <vector>

class Profile;
class ProfileAttributesEntry;
class ProfileAttributesStorage;

namespace halvex {

class LibraryModel;

// "Default profile" for a profile that still carries the platform's default
// name; otherwise the name of the library profile mapped to the profile's
// folder, falling back to the platform's own name of the profile.
std::u16string GetProfileDisplayName(const LibraryModel& library,
                                     const ProfileAttributesEntry& entry);
// The same over the process-wide library.
std::u16string GetProfileDisplayName(const ProfileAttributesEntry& entry);

// One profile as pages see it: the base name of its folder, its display
// name and the names of the library spaces bound to it, in library order.
struct ProfileInfo {
  std::string key;
  std::string name;
  std::vector<std::string> spaces;
  friend bool operator==(const ProfileInfo&, const ProfileInfo&) = default;
};

// The page's own profile and every other profile with a space bound to it.
struct ProfileList {
  ProfileList();
  ProfileList(const ProfileList&);
  ProfileList& operator=(const ProfileList&);
  ~ProfileList();
  ProfileInfo current;
  std::vector<ProfileInfo> others;
  friend bool operator==(const ProfileList&, const ProfileList&) = default;
};

// `key` and the UTF-8 form of `display_name` (unpaired surrogates as
// U+FFFD), with the spaces bound to `key` (compared byte for byte).
ProfileInfo MakeProfileInfo(const LibraryModel& library,
                            const std::string& key,
                            const std::u16string& display_name);
ProfileInfo MakeProfileInfo(const std::string& key,
                            const std::u16string& display_name);

// The profile block of a page of `profile`: every entry of `storage` in its
// order, the page's own as `current` (with an empty name when the storage
// does not know it), the others only when a space is bound to them.
ProfileList ListProfiles(const LibraryModel& library,
                         const ProfileAttributesStorage& storage,
                         const Profile& profile);
// The same over the process-wide library and profile storage.
ProfileList ListProfiles(const Profile& profile);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_PROFILE_DISPLAY_NAME_H_
