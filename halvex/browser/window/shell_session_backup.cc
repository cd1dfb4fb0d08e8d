/*
 * Copies a profile's sessions folder once, on a background thread, and leaves an existing backup
 * untouched. The copy is built under a temporary name and renamed when complete, so the backup
 * name does not appear on a half-made copy.
 */
#include "halvex/browser/window/shell_session_backup.h"

#include <set>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/task/thread_pool.h"
#include "chrome/browser/profiles/profile.h"

namespace halvex {

namespace {

// There is no lock, so callers must stay on one sequence; the background task does not touch this
// set.
std::set<base::FilePath>& BackedUpProfiles() {
  static base::NoDestructor<std::set<base::FilePath>> profiles;
  return *profiles;
}

SessionsBackupResult Fail(const base::FilePath& sessions,
                          const base::FilePath& temporary) {
  LOG(ERROR) << "halvex: could not back up " << sessions;
  base::DeletePathRecursively(temporary);
  return SessionsBackupResult::kFailed;
}

// Drops the result, because a posted task returns nothing.
void RunBackUp(const base::FilePath& profile_path) {
  BackUpSessionsFolder(profile_path);
}

}  // namespace

SessionsBackupResult BackUpSessionsFolder(const base::FilePath& profile_path) {
  const base::FilePath sessions = profile_path.Append(kSessionsFolderName);
  const base::FilePath backup = profile_path.Append(kSessionsBackupFolderName);
  const base::FilePath temporary =
      profile_path.Append(kSessionsBackupTemporaryName);
  // The link test also catches a link whose target is gone, which PathExists reports as missing.
  if (base::PathExists(backup) || base::IsLink(backup)) {
    return SessionsBackupResult::kAlreadyThere;
  }
  if (!base::DirectoryExists(sessions)) {
    return SessionsBackupResult::kNothingToBackUp;
  }
  // A copy that a crash interrupted is never trusted: start again.
  if (!base::DeletePathRecursively(temporary) ||
      !base::CopyDirectory(sessions, temporary, /*recursive=*/true)) {
    return Fail(sessions, temporary);
  }
  base::File::Error error = base::File::FILE_OK;
  if (!base::ReplaceFile(temporary, backup, &error)) {
    return Fail(sessions, temporary);
  }
  return SessionsBackupResult::kCopied;
}

bool BackUpSessionsOnce(Profile* profile) {
  if (!profile || profile->IsOffTheRecord()) {
    return false;
  }
  const base::FilePath path = profile->GetPath();
  // Recorded before the copy runs, so a failed backup is not tried again until the next run of the
  // browser.
  if (!BackedUpProfiles().insert(path).second) {
    return false;
  }
  base::ThreadPool::PostTask(FROM_HERE,
                             {base::MayBlock(), base::TaskPriority::BEST_EFFORT,
                              base::TaskShutdownBehavior::SKIP_ON_SHUTDOWN},
                             base::BindOnce(&RunBackUp, path));
  return true;
}

void ResetSessionsBackupsForTesting() {
  BackedUpProfiles().clear();
}

}  // namespace halvex
