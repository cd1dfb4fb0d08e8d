// The profiles of one user-data folder, loaded on first use and destroyed
// with the manager. The default profile lives in "<user-data>/Default".
#ifndef CHROME_BROWSER_PROFILES_PROFILE_MANAGER_H_
#define CHROME_BROWSER_PROFILES_PROFILE_MANAGER_H_

#include <map>
#include <memory>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "chrome/browser/profiles/delete_profile_helper.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"

class Profile;

class ProfileManager {
 public:
  // The storage of the profiles' attributes is kept in the browser
  // process's local state when it has one.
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
  // Loads (or creates) the profile in |profile_dir| later on the current
  // sequence and runs |callback| with it; with null when the folder is not
  // a profile folder of this manager's user-data folder (see
  // IsProfileFolderName) or is being deleted.
  using CreateCallback = base::OnceCallback<void(Profile*)>;
  void CreateProfileAsync(const base::FilePath& profile_dir,
                          CreateCallback callback);
  // Creates a new profile named |name| in the next free "Profile N" folder
  // of the browser process's manager and runs |initialized_callback| with
  // it once it is loaded; with null when the process has no manager.
  static void CreateMultiProfileAsync(const std::u16string& name,
                                      size_t icon_index,
                                      bool is_hidden,
                                      CreateCallback initialized_callback);
  // Whether |profile_dir| names a folder directly inside the user-data
  // folder: its base name is not empty, ".", ".." or a path.
  bool IsProfileFolderName(const base::FilePath& profile_dir) const;
  // Gives up the loaded profile in |profile_dir| (null when it is not
  // loaded); the caller ends it.
  std::unique_ptr<Profile> ReleaseProfile(const base::FilePath& profile_dir);
  DeleteProfileHelper& GetDeleteProfileHelper() {
    return delete_profile_helper_;
  }
  // The loaded regular profiles, by path.
  std::vector<Profile*> GetLoadedProfiles() const;

  const base::FilePath& user_data_dir() const { return user_data_dir_; }
  ProfileAttributesStorage& GetProfileAttributesStorage() {
    return attributes_storage_;
  }

 private:
  void FinishCreateProfile(const base::FilePath& profile_dir,
                           CreateCallback callback);

  const base::FilePath user_data_dir_;
  ProfileAttributesStorage attributes_storage_;
  std::map<base::FilePath, std::unique_ptr<Profile>> profiles_;
  DeleteProfileHelper delete_profile_helper_{*this};
  base::WeakPtrFactory<ProfileManager> weak_factory_{this};
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_MANAGER_H_
