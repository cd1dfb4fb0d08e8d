#include "halvex/browser/library/profile_display_name.h"

#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/library/library_model.h"

namespace halvex {

std::u16string GetProfileDisplayName(const LibraryModel& library,
                                     const ProfileAttributesEntry& entry) {
  if (entry.IsUsingDefaultName()) {
    return Localized(u"Default profile", u"默认 Profile");
  }
  const std::string id =
      library.FindProfileIdForLocalProfile(entry.GetPath().BaseName().value());
  std::u16string name =
      id.empty() ? std::u16string() : library.GetProfileName(id);
  return name.empty() ? entry.GetName() : name;
}

std::u16string GetProfileDisplayName(const ProfileAttributesEntry& entry) {
  return GetProfileDisplayName(*LibraryModel::Get(), entry);
}

}  // namespace halvex
