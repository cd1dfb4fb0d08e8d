// What the profile manager remembers of every profile of the user-data
// folder, loaded or not: its folder and its name. A storage made over local
// state keeps its entries there in "profile.info_cache" (keyed by the
// profile folder's base name) and reads them back when it is made again.
#ifndef CHROME_BROWSER_PROFILES_PROFILE_ATTRIBUTES_STORAGE_H_
#define CHROME_BROWSER_PROFILES_PROFILE_ATTRIBUTES_STORAGE_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"

class PrefRegistrySimple;
class PrefService;
class ProfileAttributesStorage;

class ProfileAttributesEntry {
 public:
  ProfileAttributesEntry(const base::FilePath& path,
                         const std::u16string& name,
                         bool is_using_default_name);
  ProfileAttributesEntry(const ProfileAttributesEntry&) = delete;
  ProfileAttributesEntry& operator=(const ProfileAttributesEntry&) = delete;
  ~ProfileAttributesEntry();

  const base::FilePath& GetPath() const { return path_; }
  const std::u16string& GetName() const { return name_; }
  // The profile still carries the name the platform gave it.
  bool IsUsingDefaultName() const { return is_using_default_name_; }

  // The user named the profile; the storage's observers hear of a change.
  void SetLocalProfileName(const std::u16string& name);

  // The e-mail address of the account signed in to the profile; empty when
  // none.
  const std::u16string& GetUserName() const { return user_name_; }
  void SetAuthInfo(const std::u16string& user_name) { user_name_ = user_name; }

 private:
  friend class ProfileAttributesStorage;

  const base::FilePath path_;
  // The storage that holds the entry; null for an entry made apart.
  ProfileAttributesStorage* storage_ = nullptr;
  std::u16string name_;
  bool is_using_default_name_;
  std::u16string user_name_;
};

class ProfileAttributesStorage {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnProfileAdded(const base::FilePath& profile_path) {}
    virtual void OnProfileWasRemoved(const base::FilePath& profile_path,
                                     const std::u16string& profile_name) {}
    virtual void OnProfileNameChanged(const base::FilePath& profile_path,
                                      const std::u16string& old_profile_name) {}
  };

  // The local-state key of the kept entries.
  static constexpr char kInfoCachePref[] = "profile.info_cache";
  static void RegisterPrefs(PrefRegistrySimple* registry);

  // A storage that keeps nothing.
  ProfileAttributesStorage();
  // A storage kept in |local_state| for the profiles of |user_data_dir|. It
  // reads the kept entries; a key that is not a plain folder name or an
  // entry without a text name is skipped with a log line (and dropped at
  // the next write). Without the preference registered it keeps nothing.
  ProfileAttributesStorage(PrefService* local_state,
                           const base::FilePath& user_data_dir);
  ProfileAttributesStorage(const ProfileAttributesStorage&) = delete;
  ProfileAttributesStorage& operator=(const ProfileAttributesStorage&) = delete;
  ~ProfileAttributesStorage();

  // Remembers the profile in |path|; an existing entry stays as it is.
  // Observers hear of a new entry.
  ProfileAttributesEntry* AddProfile(const base::FilePath& path,
                                     const std::u16string& name,
                                     bool is_using_default_name);
  // Forgets the profile in |path|; nothing for an unknown path.
  void RemoveProfile(const base::FilePath& path);

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);
  // The entry of the profile in |path|, or null.
  ProfileAttributesEntry* GetProfileAttributesWithPath(
      const base::FilePath& path) const;
  size_t GetNumberOfProfiles() const { return entries_.size(); }
  // Every entry, ordered by name (then by path).
  std::vector<ProfileAttributesEntry*> GetAllProfilesAttributesSortedByName()
      const;
  // The entry whose signed-in account is |user_name|, or null.
  ProfileAttributesEntry* GetProfileAttributesWithUserName(
      const std::u16string& user_name) const;
  // The name the platform gives the next new profile ("Person N").
  std::u16string ChooseNameForNewProfile() const;

 private:
  friend class ProfileAttributesEntry;
  void NotifyNameChanged(const base::FilePath& path,
                         const std::u16string& old_name);
  // Writes every entry to local state, when the storage keeps them.
  void Save();

  PrefService* const local_state_ = nullptr;
  std::map<base::FilePath, std::unique_ptr<ProfileAttributesEntry>> entries_;
  base::ObserverList<Observer> observers_;
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_ATTRIBUTES_STORAGE_H_
