// The two notices a shell window shows about the sync folder: the folder
// cannot be found ("shell.error.sync-folder"), and favorites files are still
// downloading from iCloud Drive ("shell.error.cloud-download").
#ifndef HALVEX_BROWSER_WINDOW_SHELL_SYNC_NOTICES_H_
#define HALVEX_BROWSER_WINDOW_SHELL_SYNC_NOTICES_H_

#include <cstdint>
#include <optional>

#include "base/files/file_path.h"
#include "halvex/browser/window/shell_view_records.h"

namespace halvex {

class LibraryModel;

inline constexpr char kSyncFolderNoticeId[] = "shell.error.sync-folder";
inline constexpr char kCloudDownloadNoticeId[] = "shell.error.cloud-download";

// What the sync notices are built from.
struct ShellSyncNoticeState {
  // Empty when no sync folder is chosen.
  base::FilePath folder;
  bool folder_missing = false;
  // Files of the folder iCloud Drive has not downloaded yet, of all.
  int64_t pending_files = 0;
  int64_t total_files = 0;
  // The user answered "Not Now" to the missing folder in this run.
  bool muted = false;
};

// The library's sync state and the run's mute; all empty without a library.
ShellSyncNoticeState ReadSyncNoticeState(const LibraryModel* library);

std::optional<ShellNotice> BuildSyncFolderNotice(
    const ShellSyncNoticeState& state);
std::optional<ShellNotice> BuildCloudDownloadNotice(
    const ShellSyncNoticeState& state);

// "Not Now" on the missing folder: no such notice for the rest of the run.
void MuteSyncFolderNotice();
void ResetSyncFolderNoticeMuteForTesting();

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_SYNC_NOTICES_H_
