// What the browser shows about each profile of the user-data folder,
// whether it is loaded or not: for now its name, and whether that name is
// still the one the browser gave it.
#ifndef CHROME_BROWSER_PROFILES_PROFILE_ATTRIBUTES_STORAGE_H_
#define CHROME_BROWSER_PROFILES_PROFILE_ATTRIBUTES_STORAGE_H_

#include <map>
#include <memory>
#include <string>

#include "base/files/file_path.h"

class ProfileAttributesEntry {
 public:
  explicit ProfileAttributesEntry(const base::FilePath& path);

  const base::FilePath& GetPath() const { return path_; }
  const std::u16string& GetName() const { return name_; }
  // The name is still the browser's default one ("Person 1", ...).
  bool IsUsingDefaultName() const { return is_using_default_name_; }

  void SetName(const std::u16string& name);
  void SetDefaultName(const std::u16string& name);

 private:
  base::FilePath path_;
  std::u16string name_;
  bool is_using_default_name_ = true;
};

class ProfileAttributesStorage {
 public:
  ProfileAttributesStorage();
  ProfileAttributesStorage(const ProfileAttributesStorage&) = delete;
  ProfileAttributesStorage& operator=(const ProfileAttributesStorage&) = delete;
  ~ProfileAttributesStorage();

  // Adds the profile at |path| under the next default name ("Person N");
  // an existing entry is kept.
  ProfileAttributesEntry* AddProfile(const base::FilePath& path);
  // Null when the folder holds no such profile.
  ProfileAttributesEntry* GetProfileAttributesWithPath(
      const base::FilePath& path) const;

 private:
  std::map<base::FilePath, std::unique_ptr<ProfileAttributesEntry>> entries_;
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_ATTRIBUTES_STORAGE_H_
