// Showing files with the system's file manager, and addresses with the
// system's handler for them.
#ifndef CHROME_BROWSER_PLATFORM_UTIL_H_
#define CHROME_BROWSER_PLATFORM_UTIL_H_

#include <vector>

#include "base/files/file_path.h"
#include "url/gurl.h"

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

// Hands |url| to the system, which opens it with the application that
// handles its scheme (the system settings for their own addresses). There
// is no system here: a valid address is written down for whoever asks
// (tests); an invalid one is logged and dropped, as the system would
// refuse it.
void OpenExternal(const GURL& url);

// The addresses opened since the last call, oldest first.
std::vector<GURL> TakeOpenedExternalForTesting();

}  // namespace platform_util

#endif  // CHROME_BROWSER_PLATFORM_UTIL_H_
