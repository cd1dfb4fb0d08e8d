#include "chrome/browser/profiles/profile_attributes_storage.h"

#include "base/strings/string_number_conversions.h"

ProfileAttributesEntry::ProfileAttributesEntry(const base::FilePath& path)
    : path_(path) {}

void ProfileAttributesEntry::SetName(const std::u16string& name) {
  name_ = name;
  is_using_default_name_ = false;
}

void ProfileAttributesEntry::SetDefaultName(const std::u16string& name) {
  name_ = name;
  is_using_default_name_ = true;
}

ProfileAttributesStorage::ProfileAttributesStorage() = default;
ProfileAttributesStorage::~ProfileAttributesStorage() = default;

ProfileAttributesEntry* ProfileAttributesStorage::AddProfile(
    const base::FilePath& path) {
  auto& entry = entries_[path];
  if (!entry) {
    entry = std::make_unique<ProfileAttributesEntry>(path);
    entry->SetDefaultName(
        u"Person " + base::NumberToString16(static_cast<int>(entries_.size())));
  }
  return entry.get();
}

ProfileAttributesEntry* ProfileAttributesStorage::GetProfileAttributesWithPath(
    const base::FilePath& path) const {
  auto it = entries_.find(path);
  return it == entries_.end() ? nullptr : it->second.get();
}
