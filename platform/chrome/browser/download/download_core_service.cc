/*
 * Gathers the download managers of the loaded profiles, then either sums what would block a
 * shutdown or cancels it. Both public functions build the manager list afresh on each call, so
 * they share no state, and a download started between the two calls is seen only by the second.
 */
#include "chrome/browser/download/download_core_service.h"

#include <vector>

#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "components/download/public/common/download_item.h"
#include "content/public/browser/download_manager.h"

namespace {

// The download managers of the loaded profiles and their off-the-record
// profiles, where they exist.
std::vector<content::DownloadManager*> AllDownloadManagers() {
  std::vector<content::DownloadManager*> managers;
  ProfileManager* profile_manager =
      g_browser_process ? g_browser_process->profile_manager() : nullptr;
  // Early in startup or late in shutdown there may be no profile manager; the empty list then
  // makes the count 0 and the cancel a no-op.
  if (!profile_manager) {
    return managers;
  }
  for (Profile* profile : profile_manager->GetLoadedProfiles()) {
    std::vector<Profile*> candidates{profile};
    // Asked first so that merely counting downloads never brings an off-the-record profile into
    // being; false likewise means "do not create".
    if (profile->HasPrimaryOTRProfile()) {
      candidates.push_back(profile->GetPrimaryOTRProfile(false));
    }
    for (Profile* candidate : candidates) {
      if (content::DownloadManager* manager =
              content::DownloadManager::GetForBrowserContextIfExists(
                  candidate)) {
        managers.push_back(manager);
      }
    }
  }
  return managers;
}

}  // namespace

int InProgressDownloadCountAllProfiles() {
  int count = 0;
  for (content::DownloadManager* manager : AllDownloadManagers()) {
    count += manager->BlockingShutdownCount();
  }
  return count;
}

void CancelDownloadsAllProfiles() {
  for (content::DownloadManager* manager : AllDownloadManagers()) {
    // Filled with item pointers before anything is cancelled, so the loop walks its own list and
    // not the manager's collection.
    content::DownloadManager::DownloadVector downloads;
    manager->GetAllDownloads(&downloads);
    for (download::DownloadItem* item : downloads) {
      // Finished and interrupted items have nothing left to cancel, and transient ones are passed
      // over to match the count above.
      if (item->GetState() == download::DownloadItem::IN_PROGRESS &&
          !item->IsTransient()) {
        manager->CancelDownload(item->GetId());
      }
    }
  }
}
