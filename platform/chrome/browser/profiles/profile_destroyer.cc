/*
 * Ends profiles from later tasks, never inside the caller's own call. A regular profile travels
 * inside the posted task, which posts itself again while browsers remain. An off-the-record
 * profile stays with its owner and carries a destroyer as user data; when the wait ends, the
 * destroyer either withdraws or has the original profile destroy it.
 */
#include "chrome/browser/profiles/profile_destroyer.h"

#include <memory>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/single_thread_task_runner.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser_manager_service.h"

namespace {
// Its address serves as the user-data key; the value is not used.
const int kProfileDestroyerKey = 0;

void DestroyOnceWithoutBrowsers(std::unique_ptr<Profile> profile,
                                base::OnceClosure destroyed) {
  if (!BrowserManagerService::GetForProfile(profile.get())
           ->browsers()
           .empty()) {
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(&DestroyOnceWithoutBrowsers, std::move(profile),
                       std::move(destroyed)),
        ProfileDestroyer::kTimeout);
    return;
  }
  // The profile must be gone before the closure runs, since the closure reports exactly that.
  profile.reset();
  std::move(destroyed).Run();
}

}  // namespace

// static
void ProfileDestroyer::DestroyProfileWhenAppropriate(
    std::unique_ptr<Profile> profile,
    base::OnceClosure destroyed) {
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&DestroyOnceWithoutBrowsers, std::move(profile),
                                std::move(destroyed)));
}

// static
void ProfileDestroyer::DestroyOTRProfileWhenAppropriate(Profile* profile) {
  if (!profile || !profile->IsOffTheRecord() || IsPending(profile)) {
    return;
  }
  auto destroyer = std::make_unique<ProfileDestroyer>(profile);
  // Taken before the destroyer moves into the profile. If the profile dies first, its destroyer
  // dies too and the pending Timeout does not run.
  base::WeakPtr<ProfileDestroyer> weak = destroyer->weak_factory_.GetWeakPtr();
  profile->SetUserData(&kProfileDestroyerKey, std::move(destroyer));
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE, base::BindOnce(&ProfileDestroyer::Timeout, weak), kTimeout);
}

// static
bool ProfileDestroyer::IsPending(Profile* profile) {
  return profile && profile->GetUserData(&kProfileDestroyerKey);
}

ProfileDestroyer::ProfileDestroyer(Profile* profile) : profile_(profile) {}

ProfileDestroyer::~ProfileDestroyer() = default;

void ProfileDestroyer::Timeout() {
  // Copied to a local because removing the user data deletes this object. After that IsPending is
  // false, so a later request starts a new wait.
  Profile* profile = profile_;
  if (!BrowserManagerService::GetForProfile(profile)->browsers().empty()) {
    // A browser came back meanwhile: the profile stays.
    profile->RemoveUserData(&kProfileDestroyerKey);
    return;
  }
  // Destroys this destroyer with the profile.
  profile->GetOriginalProfile()->DestroyOffTheRecordProfile(profile);
}
