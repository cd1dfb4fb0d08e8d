/*
 * Runs a deletion as a chain of steps: checks and mark, release of the loaded profile, its
 * destruction, folder removal on the thread pool, then the reply. The steps share marked_, which a
 * path enters before anything is touched and leaves just before the caller's callback runs. Steps
 * after the first are bound to weak pointers, so destroying the helper midway drops them and the
 * callback they carry, though a removal already posted can still run.
 */
#include "chrome/browser/profiles/delete_profile_helper.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/thread_pool.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_destroyer.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_manager_service.h"
#include "chrome/browser/ui/browser_window.h"

namespace {

// Removes the folder, or the link that stands in its place (never what
// the link points to). Blocks.
bool RemoveProfileFolder(const base::FilePath& profile_dir) {
  if (base::IsLink(profile_dir)) {
    return base::DeleteFile(profile_dir);
  }
  return base::DeletePathRecursively(profile_dir);
}

}  // namespace

DeleteProfileHelper::DeleteProfileHelper(ProfileManager& manager)
    : manager_(manager) {}

DeleteProfileHelper::~DeleteProfileHelper() = default;

void DeleteProfileHelper::MaybeScheduleProfileForDeletion(
    const base::FilePath& profile_dir,
    DoneCallback done,
    ProfileDeletionSource source) {
  // Running a null OnceCallback crashes, so a no-op stands in and the paths below need no check.
  if (!done) {
    done = base::DoNothing();
  }
  // Checked before the path is marked, so a refusal leaves no mark behind that would block a later
  // request.
  if (!manager_.IsProfileFolderName(profile_dir)) {
    LOG(ERROR) << "DeleteProfileHelper: refusing to delete \""
               << profile_dir.value()
               << "\": not a profile folder of the user-data folder";
    std::move(done).Run(false);
    return;
  }
  // insert() gives false in `second` when the path is already in the set: of two calls for one
  // folder, the second gets false at once while the first deletion carries on.
  if (!marked_.insert(profile_dir).second) {
    LOG(WARNING) << "DeleteProfileHelper: \"" << profile_dir.value()
                 << "\" is already being deleted";
    std::move(done).Run(false);
    return;
  }
  std::unique_ptr<Profile> profile = manager_.ReleaseProfile(profile_dir);
  if (profile) {
    // Copied: a closing window may leave the list at once.
    const std::vector<Browser*> browsers =
        BrowserManagerService::GetForProfile(profile.get())->browsers();
    for (Browser* browser : browsers) {
      if (browser->window()) {
        browser->window()->Close();
      }
    }
  }
  // Done for loaded and unloaded profiles alike, and before the folder goes; a failed removal does
  // not restore the entry.
  manager_.GetProfileAttributesStorage().RemoveProfile(profile_dir);
  if (!profile) {
    RemoveFolder(profile_dir, std::move(done));
    return;
  }
  // The profile writes its preferences as it goes: the folder is removed
  // only after that.
  ProfileDestroyer::DestroyProfileWhenAppropriate(
      std::move(profile),
      base::BindOnce(&DeleteProfileHelper::RemoveFolder,
                     weak_factory_.GetWeakPtr(), profile_dir, std::move(done)));
}

bool DeleteProfileHelper::IsMarkedForDeletion(
    const base::FilePath& profile_dir) const {
  return marked_.contains(profile_dir);
}

void DeleteProfileHelper::RemoveFolder(const base::FilePath& profile_dir,
                                       DoneCallback done) {
  // The removal is bound to a free function and touches no member, while the reply returns to the
  // calling sequence, so marked_ needs no lock.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(&RemoveProfileFolder, profile_dir),
      base::BindOnce(&DeleteProfileHelper::OnFolderRemoved,
                     weak_factory_.GetWeakPtr(), profile_dir, std::move(done)));
}

void DeleteProfileHelper::OnFolderRemoved(const base::FilePath& profile_dir,
                                          DoneCallback done,
                                          bool deleted) {
  if (!deleted) {
    LOG(ERROR) << "DeleteProfileHelper: could not remove \""
               << profile_dir.value() << "\"";
  }
  // Unmarked on failure too, and before the callback, so that the callback itself may ask for the
  // same folder again.
  marked_.erase(profile_dir);
  std::move(done).Run(deleted);
}
