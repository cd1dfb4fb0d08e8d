/*
 * Records requests to show, open or hand over items in three process-wide lists instead of acting
 * on them. Each request function appends to its own list, and the matching Take function empties
 * that list as it returns it, so a test that takes first starts from a clean state.
 */
#include "chrome/browser/platform_util.h"

#include <utility>

#include "base/logging.h"

namespace platform_util {

namespace {
// Allocated on first use and never freed, so no destructor runs at process exit.
std::vector<base::FilePath>& ShownItems() {
  static std::vector<base::FilePath>* const shown =
      new std::vector<base::FilePath>;
  return *shown;
}
std::vector<base::FilePath>& OpenedItems() {
  static std::vector<base::FilePath>* const opened =
      new std::vector<base::FilePath>;
  return *opened;
}
std::vector<GURL>& OpenedExternal() {
  static std::vector<GURL>* const opened = new std::vector<GURL>;
  return *opened;
}
}  // namespace

void ShowItemInFolder(Profile* profile, const base::FilePath& full_path) {
  VLOG(1) << "Show in folder: " << full_path.value();
  ShownItems().push_back(full_path);
}

std::vector<base::FilePath> TakeShownItemsForTesting() {
  return std::exchange(ShownItems(), {});
}

void OpenItem(Profile* profile,
              const base::FilePath& full_path,
              OpenItemType item_type) {
  // The type changes only the log text: files and folders land in the same list, in call order.
  VLOG(1) << "Open " << (item_type == OPEN_FOLDER ? "folder" : "file") << ": "
          << full_path.value();
  OpenedItems().push_back(full_path);
}

std::vector<base::FilePath> TakeOpenedItemsForTesting() {
  return std::exchange(OpenedItems(), {});
}

void OpenExternal(const GURL& url) {
  if (!url.is_valid()) {
    LOG(WARNING) << "Not opening an invalid address outside the browser: "
                 << url.possibly_invalid_spec();
    return;
  }
  VLOG(1) << "Open outside the browser: " << url.spec();
  OpenedExternal().push_back(url);
}

std::vector<GURL> TakeOpenedExternalForTesting() {
  return std::exchange(OpenedExternal(), {});
}

}  // namespace platform_util
