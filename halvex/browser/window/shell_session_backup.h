// The one-time copy of a profile's session folder, made before the shell
// window first writes its window data into the session files, so that the
// sessions of the platform's own windows can still be found afterwards.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_SESSION_BACKUP_H_
#define HALVEX_BROWSER_WINDOW_SHELL_SESSION_BACKUP_H_

#include "base/files/file_path.h"

class Profile;

namespace halvex {

inline constexpr char kSessionsFolderName[] = "Sessions";
inline constexpr char kSessionsBackupFolderName[] =
    "Sessions.before-space-model-v2";
// The copy in progress; renamed into place once whole.
inline constexpr char kSessionsBackupTemporaryName[] =
    ".Sessions.before-space-model-v2.partial";

enum class SessionsBackupResult {
  kCopied,
  // The backup folder exists: it is never replaced.
  kAlreadyThere,
  // The profile has no session folder to back up.
  kNothingToBackUp,
  // Logged; nothing is left under the backup name, so a later run tries
  // again.
  kFailed,
};

// Blocks. Copies "Sessions" of |profile_path| to a temporary sibling
// (removing one a crashed copy left), then renames it to the backup name,
// so the backup is either whole or absent.
SessionsBackupResult BackUpSessionsFolder(const base::FilePath& profile_path);

// UI thread. The first call for each regular profile in this process posts
// BackUpSessionsFolder to the thread pool; later calls, and calls for
// off-the-record profiles, do nothing. Whether a copy was posted.
bool BackUpSessionsOnce(Profile* profile);

// Forgets the profiles backed up so far in this process.
void ResetSessionsBackupsForTesting();

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_SESSION_BACKUP_H_
