/*
 * Attaches one InstallTracker to each profile as user data, created on first request, and relays
 * finished installs to its observers. The profile owns the tracker, so removing the user data
 * destroys it.
 */
#include "chrome/browser/extensions/install_tracker.h"

#include <memory>
#include <utility>

#include "chrome/browser/profiles/profile.h"

namespace extensions {

namespace {
const char kTrackerKey[] = "InstallTracker";
}  // namespace

// static
InstallTracker* InstallTracker::Get(Profile* profile) {
  if (!profile) {
    return nullptr;
  }
  if (auto* tracker =
          static_cast<InstallTracker*>(profile->GetUserData(kTrackerKey))) {
    return tracker;
  }
  auto tracker = std::make_unique<InstallTracker>(profile);
  // The raw pointer is taken before the move empties the unique_ptr; it stays valid while the
  // profile holds the data.
  InstallTracker* raw = tracker.get();
  profile->SetUserData(kTrackerKey, std::move(tracker));
  return raw;
}

// static
void InstallTracker::ShutdownForProfile(Profile* profile) {
  // Removal runs the destructor, which sends OnShutdown. A later Get would create a fresh tracker
  // without the old observers.
  if (profile) {
    profile->RemoveUserData(kTrackerKey);
  }
}

InstallTracker::InstallTracker(content::BrowserContext* context)
    : context_(context) {}

InstallTracker::~InstallTracker() {
  for (InstallObserver& observer : observers_) {
    observer.OnShutdown();
  }
}

void InstallTracker::AddObserver(InstallObserver* observer) {
  observers_.AddObserver(observer);
}

void InstallTracker::RemoveObserver(InstallObserver* observer) {
  observers_.RemoveObserver(observer);
}

void InstallTracker::OnFinishCrxInstall(const ExtensionId& extension_id,
                                        bool success) {
  for (InstallObserver& observer : observers_) {
    observer.OnFinishCrxInstall(context_, extension_id, success);
  }
}

}  // namespace extensions
