// Deletes a profile of the profile manager's user-data folder: closes the
// profile's browsers, forgets its entry in the profile-attributes storage,
// ends the loaded profile (ProfileDestroyer) and then removes its folder on
// a runner that may block. Only a folder directly inside the user-data
// folder is ever removed; a link there is removed as a link.
#ifndef CHROME_BROWSER_PROFILES_DELETE_PROFILE_HELPER_H_
#define CHROME_BROWSER_PROFILES_DELETE_PROFILE_HELPER_H_

#include <set>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"

class ProfileManager;

// Who asked for a deletion. The values are kept as they are.
enum class ProfileDeletionSource {
  kSettingsPage = 0,
  kProfilePicker = 1,
};

class DeleteProfileHelper {
 public:
  // Runs once the deletion has ended; true when the folder is gone.
  using DoneCallback = base::OnceCallback<void(bool deleted)>;

  explicit DeleteProfileHelper(ProfileManager& manager);
  DeleteProfileHelper(const DeleteProfileHelper&) = delete;
  DeleteProfileHelper& operator=(const DeleteProfileHelper&) = delete;
  ~DeleteProfileHelper();

  // Starts deleting the profile in |profile_dir|. Refused with a log line
  // (|done| gets false at once) when the folder is not a direct child of
  // the user-data folder or its deletion is already under way. |done| may
  // be null.
  void MaybeScheduleProfileForDeletion(const base::FilePath& profile_dir,
                                       DoneCallback done,
                                       ProfileDeletionSource source);
  // Whether the profile in |profile_dir| is being deleted.
  bool IsMarkedForDeletion(const base::FilePath& profile_dir) const;

 private:
  void RemoveFolder(const base::FilePath& profile_dir, DoneCallback done);
  void OnFolderRemoved(const base::FilePath& profile_dir,
                       DoneCallback done,
                       bool deleted);

  ProfileManager& manager_;
  std::set<base::FilePath> marked_;
  base::WeakPtrFactory<DeleteProfileHelper> weak_factory_{this};
};

#endif  // CHROME_BROWSER_PROFILES_DELETE_PROFILE_HELPER_H_
