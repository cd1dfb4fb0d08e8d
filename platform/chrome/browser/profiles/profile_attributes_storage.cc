/*
 * Keeps a map from profile folder path to an entry and mirrors it into one local-state dictionary.
 * The constructor fills the map from that dictionary without notifying anyone. Afterwards each
 * add, removal or rename first changes the map, then calls Save, then tells the observers, so an
 * observer that queries the storage sees the new state. Entries hold a pointer back to their
 * storage, which is how a rename made on an entry gets saved and announced. The signed-in user
 * name lives in memory alone, since Save writes just the name and the default-name flag.
 */
#include "chrome/browser/profiles/profile_attributes_storage.h"

#include <algorithm>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

namespace {

// Both keys are part of the stored format: Save writes them and the constructor reads them. With a
// different name key, entries already kept would be skipped as nameless.
constexpr char kNameKey[] = "name";
constexpr char kDefaultNameKey[] = "is_using_default_name";

// A single folder name: not empty, not "." or "..", no separator.
bool IsPlainFolderName(const std::string& name) {
  // The key is appended to the user-data folder, so a value like "a/../../etc" would lead out of
  // it. An embedded NUL would cut the path short wherever it is passed on as a C string.
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

ProfileAttributesEntry::ProfileAttributesEntry(const base::FilePath& path,
                                               const std::u16string& name,
                                               bool is_using_default_name)
    : path_(path), name_(name), is_using_default_name_(is_using_default_name) {}

ProfileAttributesEntry::~ProfileAttributesEntry() = default;

// Naming a profile clears the default flag even when the text stays the same. Setting "Person 1"
// on a default "Person 1" therefore saves the changed flag but sends no event. An entry without a
// storage just changes itself.
void ProfileAttributesEntry::SetLocalProfileName(const std::u16string& name) {
  const std::u16string old_name = name_;
  name_ = name;
  is_using_default_name_ = false;
  if (storage_ && old_name != name) {
    storage_->NotifyNameChanged(path_, old_name);
  } else if (storage_) {
    storage_->Save();
  }
}

// static
void ProfileAttributesStorage::RegisterPrefs(PrefRegistrySimple* registry) {
  registry->RegisterDictionaryPref(kInfoCachePref);
}

ProfileAttributesStorage::ProfileAttributesStorage() = default;

ProfileAttributesStorage::ProfileAttributesStorage(
    PrefService* local_state,
    const base::FilePath& user_data_dir)
    : local_state_(local_state && local_state->FindPreference(kInfoCachePref)
                       ? local_state
                       : nullptr) {
  // The initializer has already turned an unregistered preference into null, so this one pointer
  // decides here and in Save whether anything is kept.
  if (!local_state_) {
    return;
  }
  for (const auto [key, value] : local_state_->GetDict(kInfoCachePref)) {
    const base::Value::Dict* info = value.GetIfDict();
    const std::string* name = info ? info->FindString(kNameKey) : nullptr;
    if (!IsPlainFolderName(key) || !name) {
      LOG(WARNING) << "profile.info_cache: skipping the entry \"" << key
                   << "\": not a profile folder with a name";
      continue;
    }
    const base::FilePath path = user_data_dir.Append(key);
    // A flag that is missing or not a boolean counts as false, so the entry still loads, as a name
    // the user chose.
    auto entry = std::make_unique<ProfileAttributesEntry>(
        path, base::UTF8ToUTF16(*name),
        info->FindBool(kDefaultNameKey).value_or(false));
    entry->storage_ = this;
    entries_[path] = std::move(entry);
  }
}
ProfileAttributesStorage::~ProfileAttributesStorage() = default;

ProfileAttributesEntry* ProfileAttributesStorage::AddProfile(
    const base::FilePath& path,
    const std::u16string& name,
    bool is_using_default_name) {
  // operator[] inserts an empty pointer for a new path, so a single lookup serves both the check
  // and the insertion.
  std::unique_ptr<ProfileAttributesEntry>& entry = entries_[path];
  if (entry) {
    // The given name and flag are ignored here, and nothing is saved or announced.
    // ProfileManager::GetProfile relies on this when it adds a profile that already has a name.
    return entry.get();
  }
  entry = std::make_unique<ProfileAttributesEntry>(path, name,
                                                   is_using_default_name);
  entry->storage_ = this;
  ProfileAttributesEntry* added = entry.get();
  Save();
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
  // Copied because the erase destroys the entry, while the observers still need its last name.
  const std::u16string name = it->second->GetName();
  entries_.erase(it);
  Save();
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
  Save();
  for (Observer& observer : observers_) {
    observer.OnProfileNameChanged(path, old_name);
  }
}

ProfileAttributesEntry* ProfileAttributesStorage::GetProfileAttributesWithPath(
    const base::FilePath& path) const {
  auto it = entries_.find(path);
  // The map keeps ownership; the pointer is valid until the profile is removed or the storage is
  // destroyed.
  return it == entries_.end() ? nullptr : it->second.get();
}

std::vector<ProfileAttributesEntry*>
ProfileAttributesStorage::GetAllProfilesAttributesSortedByName() const {
  std::vector<ProfileAttributesEntry*> entries;
  for (const auto& [path, entry] : entries_) {
    entries.push_back(entry.get());
  }
  // The map yields entries in path order and a stable sort keeps that order for equal names. Names
  // compare by code unit, so "Work" comes before "anna".
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const ProfileAttributesEntry* a, const ProfileAttributesEntry* b) {
        return a->GetName() < b->GetName();
      });
  return entries;
}

std::u16string ProfileAttributesStorage::ChooseNameForNewProfile() const {
  // Counts entries and does not look at their names: with two entries the result is "Person 3".
  // Names need not be unique, because entries are keyed by path.
  return u"Person " + base::NumberToString16(entries_.size() + 1);
}

ProfileAttributesEntry*
ProfileAttributesStorage::GetProfileAttributesWithUserName(
    const std::u16string& user_name) const {
  // Signed-out entries have an empty user name, so an empty query would otherwise return the first
  // of them.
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

void ProfileAttributesStorage::Save() {
  if (!local_state_) {
    return;
  }
  // Built from scratch and written as a whole, so removed entries, and those skipped on loading,
  // disappear from local state.
  base::Value::Dict cache;
  for (const auto& [path, entry] : entries_) {
    // Just the base name is stored; the constructor appends it to the user-data folder to get the
    // full path back.
    cache.Set(path.BaseName().AsUTF8Unsafe(),
              base::Value::Dict()
                  .Set(kNameKey, base::UTF16ToUTF8(entry->GetName()))
                  .Set(kDefaultNameKey, entry->IsUsingDefaultName()));
  }
  local_state_->SetDict(kInfoCachePref, std::move(cache));
}
