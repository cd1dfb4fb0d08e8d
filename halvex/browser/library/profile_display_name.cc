/*
 * Turns the platform's profile entries into the records that pages are given. ListProfiles walks
 * the storage, names each entry through GetProfileDisplayName and gathers its spaces through
 * MakeProfileInfo. All of them join on the base name of the profile's folder. The overloads
 * without a library argument pass in the process-wide model, so the full forms also run on a model
 * and storage built by a test.
 */
#include "halvex/browser/library/profile_display_name.h"

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/library/library_model.h"

namespace halvex {

std::u16string GetProfileDisplayName(const LibraryModel& library,
                                     const ProfileAttributesEntry& entry) {
  // Tested first, so a library name mapped to the folder does not show while the entry keeps its
  // default name.
  if (entry.IsUsingDefaultName()) {
    return Localized(u"Default profile", u"默认 Profile");
  }
  const std::string id =
      library.FindProfileIdForLocalProfile(entry.GetPath().BaseName().value());
  // An empty id (no mapping) and an empty library name both end in the entry's own name.
  std::u16string name =
      id.empty() ? std::u16string() : library.GetProfileName(id);
  return name.empty() ? entry.GetName() : name;
}

std::u16string GetProfileDisplayName(const ProfileAttributesEntry& entry) {
  return GetProfileDisplayName(*LibraryModel::Get(), entry);
}

ProfileList::ProfileList() = default;
ProfileList::ProfileList(const ProfileList&) = default;
ProfileList& ProfileList::operator=(const ProfileList&) = default;
ProfileList::~ProfileList() = default;

ProfileInfo MakeProfileInfo(const LibraryModel& library,
                            const std::string& key,
                            const std::u16string& display_name) {
  ProfileInfo info;
  info.key = key;
  info.name = base::UTF16ToUTF8(display_name);
  // Spaces are not merged by name: two called "Work" on one key give "Work" twice.
  for (const LibrarySpace& space : library.spaces()) {
    if (space.profile == key) {
      info.spaces.push_back(base::UTF16ToUTF8(space.name));
    }
  }
  return info;
}

ProfileInfo MakeProfileInfo(const std::string& key,
                            const std::u16string& display_name) {
  return MakeProfileInfo(*LibraryModel::Get(), key, display_name);
}

ProfileList ListProfiles(const LibraryModel& library,
                         const ProfileAttributesStorage& storage,
                         const Profile& profile) {
  const std::string current = profile.GetPath().BaseName().value();
  ProfileList list;
  bool found = false;
  for (const ProfileAttributesEntry* entry :
       storage.GetAllProfilesAttributesSortedByName()) {
    const std::string key = entry->GetPath().BaseName().value();
    ProfileInfo info =
        MakeProfileInfo(library, key, GetProfileDisplayName(library, *entry));
    // The page's own profile is kept even without spaces, hence this test before the one on
    // spaces.
    if (key == current) {
      list.current = std::move(info);
      found = true;
    } else if (!info.spaces.empty()) {
      list.others.push_back(std::move(info));
    }
  }
  if (!found) {
    // The library may bind spaces to a folder the storage lacks, so they are still looked up.
    list.current = MakeProfileInfo(library, current, std::u16string());
  }
  return list;
}

ProfileList ListProfiles(const Profile& profile) {
  return ListProfiles(
      *LibraryModel::Get(),
      g_browser_process->profile_manager()->GetProfileAttributesStorage(),
      profile);
}

}  // namespace halvex
