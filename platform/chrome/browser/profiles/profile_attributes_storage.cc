#include "chrome/browser/profiles/profile_attributes_storage.h"

#include <algorithm>

#include "base/strings/string_number_conversions.h"

ProfileAttributesEntry::ProfileAttributesEntry(const base::FilePath& path,
                                               const std::u16string& name,
                                               bool is_using_default_name)
    : path_(path), name_(name), is_using_default_name_(is_using_default_name) {}

ProfileAttributesEntry::~ProfileAttributesEntry() = default;

void ProfileAttributesEntry::SetLocalProfileName(const std::u16string& name) {
  const std::u16string old_name = name_;
  name_ = name;
  is_using_default_name_ = false;
  if (storage_ && old_name != name) {
    storage_->NotifyNameChanged(path_, old_name);
  }
}

ProfileAttributesStorage::ProfileAttributesStorage() = default;
ProfileAttributesStorage::~ProfileAttributesStorage() = default;

ProfileAttributesEntry* ProfileAttributesStorage::AddProfile(
    const base::FilePath& path,
    const std::u16string& name,
    bool is_using_default_name) {
  std::unique_ptr<ProfileAttributesEntry>& entry = entries_[path];
  if (entry) {
    return entry.get();
  }
  entry = std::make_unique<ProfileAttributesEntry>(path, name,
                                                   is_using_default_name);
  entry->storage_ = this;
  ProfileAttributesEntry* added = entry.get();
  for (Observer& observer : observers_) {
    observer.OnProfileAdded(path);
  }
  return added;
}

void ProfileAttributesStorage::RemoveProfile(const base::FilePath& path) {
  auto it = entries_.find(path);
  if (it == entries_.end()) {
    return;
  }
  const std::u16string name = it->second->GetName();
  entries_.erase(it);
  for (Observer& observer : observers_) {
    observer.OnProfileWasRemoved(path, name);
  }
}

void ProfileAttributesStorage::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void ProfileAttributesStorage::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void ProfileAttributesStorage::NotifyNameChanged(
    const base::FilePath& path,
    const std::u16string& old_name) {
  for (Observer& observer : observers_) {
    observer.OnProfileNameChanged(path, old_name);
  }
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
