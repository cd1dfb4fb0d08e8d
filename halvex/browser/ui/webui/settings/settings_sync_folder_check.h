// The check of a folder the settings page asks the library to sync to,
// before the library sees it.
#ifndef HALVEX_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_SYNC_FOLDER_CHECK_H_
#define HALVEX_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_SYNC_FOLDER_CHECK_H_

#include "base/files/file_path.h"

namespace halvex {

// |folder| with its links resolved; a folder that does not exist yet keeps
// the missing part of its path below its nearest existing ancestor, which
// is resolved. Empty (refused) when |folder| is empty, relative or holds
// "..", when its existing part cannot be resolved (a dangling link, a loop
// of links, a path too long), and when it is |user_data| or inside it (the
// library's own folder lives there). Blocks.
base::FilePath CheckSyncFolderPath(const base::FilePath& folder,
                                   const base::FilePath& user_data);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_SYNC_FOLDER_CHECK_H_
