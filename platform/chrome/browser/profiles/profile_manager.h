// The profiles of one user-data folder, loaded on first use and destroyed
// with the manager. The default profile lives in "<user-data>/Default".
#ifndef CHROME_BROWSER_PROFILES_PROFILE_MANAGER_H_
#define CHROME_BROWSER_PROFILES_PROFILE_MANAGER_H_

#include <map>
#include <memory>
#include <vector>

#include "base/files/file_path.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"

class Profile;

class ProfileManager {
 public:
  explicit ProfileManager(const base::FilePath& user_data_dir);
  ProfileManager(const ProfileManager&) = delete;
  ProfileManager& operator=(const ProfileManager&) = delete;
  // Destroys the profiles; their browsers must be gone.
  ~ProfileManager();

  static base::FilePath GetDefaultProfileDir(
      const base::FilePath& user_data_dir);

  // The profile the browser opens: the default profile of the browser
  // process's manager; null when the process has no manager.
  static Profile* GetLastUsedProfile();

  // The profile in |profile_dir|, loaded (and its folder created) when it
  // is not loaded yet.
  Profile* GetProfile(const base::FilePath& profile_dir);
  // A loaded profile, or null.
  Profile* GetProfileByPath(const base::FilePath& profile_dir) const;
  // The loaded regular profiles, by path.
  std::vector<Profile*> GetLoadedProfiles() const;

  const base::FilePath& user_data_dir() const { return user_data_dir_; }

  // An entry for every profile loaded so far.
  ProfileAttributesStorage& GetProfileAttributesStorage() {
    return attributes_;
  }

 private:
  const base::FilePath user_data_dir_;
  ProfileAttributesStorage attributes_;
  std::map<base::FilePath, std::unique_ptr<Profile>> profiles_;
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_MANAGER_H_
