// Showing files with the system's file manager.
#ifndef CHROME_BROWSER_PLATFORM_UTIL_H_
#define CHROME_BROWSER_PLATFORM_UTIL_H_

#include <vector>

#include "base/files/file_path.h"

class Profile;

namespace platform_util {

// Shows |full_path| selected in its folder. There is no file manager here:
// the request is written down for whoever asks (tests).
void ShowItemInFolder(Profile* profile, const base::FilePath& full_path);

// The paths shown since the last call, oldest first.
std::vector<base::FilePath> TakeShownItemsForTesting();

enum OpenItemType { OPEN_FILE, OPEN_FOLDER };

// Opens |full_path| with the system's default handler (a folder in the file
// manager). Written down like ShowItemInFolder.
void OpenItem(Profile* profile,
              const base::FilePath& full_path,
              OpenItemType item_type);

// The paths opened since the last call, oldest first.
std::vector<base::FilePath> TakeOpenedItemsForTesting();

}  // namespace platform_util

#endif  // CHROME_BROWSER_PLATFORM_UTIL_H_
