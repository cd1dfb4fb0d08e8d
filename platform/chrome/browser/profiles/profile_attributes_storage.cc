#include "chrome/browser/profiles/profile_attributes_storage.h"

#include <algorithm>

#include "base/strings/string_number_conversions.h"

ProfileAttributesEntry::ProfileAttributesEntry(const base::FilePath& path,
                                               const std::u16string& name,
                                               bool is_using_default_name)
    : path_(path), name_(name), is_using_default_name_(is_using_default_name) {}

ProfileAttributesEntry::~ProfileAttributesEntry() = default;

void ProfileAttributesEntry::SetLocalProfileName(const std::u16string& name) {
  name_ = name;
  is_using_default_name_ = false;
}

ProfileAttributesStorage::ProfileAttributesStorage() = default;
ProfileAttributesStorage::~ProfileAttributesStorage() = default;

ProfileAttributesEntry* ProfileAttributesStorage::AddProfile(
    const base::FilePath& path,
    const std::u16string& name,
    bool is_using_default_name) {
  std::unique_ptr<ProfileAttributesEntry>& entry = entries_[path];
  if (!entry) {
    entry = std::make_unique<ProfileAttributesEntry>(path, name,
                                                     is_using_default_name);
  }
  return entry.get();
}

ProfileAttributesEntry* ProfileAttributesStorage::GetProfileAttributesWithPath(
    const base::FilePath& path) const {
  auto it = entries_.find(path);
  return it == entries_.end() ? nullptr : it->second.get();
}

std::vector<ProfileAttributesEntry*>
ProfileAttributesStorage::GetAllProfilesAttributesSortedByName() const {
  std::vector<ProfileAttributesEntry*> entries;
  for (const auto& [path, entry] : entries_) {
    entries.push_back(entry.get());
  }
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const ProfileAttributesEntry* a, const ProfileAttributesEntry* b) {
        return a->GetName() < b->GetName();
      });
  return entries;
}

std::u16string ProfileAttributesStorage::ChooseNameForNewProfile() const {
  return u"Person " + base::NumberToString16(entries_.size() + 1);
}

ProfileAttributesEntry*
ProfileAttributesStorage::GetProfileAttributesWithUserName(
    const std::u16string& user_name) const {
  if (user_name.empty()) {
    return nullptr;
  }
  for (const auto& [path, entry] : entries_) {
    if (entry->GetUserName() == user_name) {
      return entry.get();
    }
  }
  return nullptr;
}
