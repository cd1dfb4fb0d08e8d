// What the profile manager remembers of every profile of the user-data
// folder, loaded or not: its folder and its name.
#ifndef CHROME_BROWSER_PROFILES_PROFILE_ATTRIBUTES_STORAGE_H_
#define CHROME_BROWSER_PROFILES_PROFILE_ATTRIBUTES_STORAGE_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"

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

  // The user named the profile.
  void SetLocalProfileName(const std::u16string& name);

  // The e-mail address of the account signed in to the profile; empty when
  // none.
  const std::u16string& GetUserName() const { return user_name_; }
  void SetAuthInfo(const std::u16string& user_name) { user_name_ = user_name; }

 private:
  const base::FilePath path_;
  std::u16string name_;
  bool is_using_default_name_;
  std::u16string user_name_;
};

class ProfileAttributesStorage {
 public:
  ProfileAttributesStorage();
  ProfileAttributesStorage(const ProfileAttributesStorage&) = delete;
  ProfileAttributesStorage& operator=(const ProfileAttributesStorage&) = delete;
  ~ProfileAttributesStorage();

  // Remembers the profile in |path|; an existing entry stays as it is.
  ProfileAttributesEntry* AddProfile(const base::FilePath& path,
                                     const std::u16string& name,
                                     bool is_using_default_name);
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
  std::map<base::FilePath, std::unique_ptr<ProfileAttributesEntry>> entries_;
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_ATTRIBUTES_STORAGE_H_
