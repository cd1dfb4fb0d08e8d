#include "chrome/browser/platform_util.h"

#include <utility>

#include "base/logging.h"

namespace platform_util {

namespace {
std::vector<base::FilePath>& ShownItems() {
  static std::vector<base::FilePath>* const shown =
      new std::vector<base::FilePath>;
  return *shown;
}
}  // namespace

void ShowItemInFolder(Profile* profile, const base::FilePath& full_path) {
  VLOG(1) << "Show in folder: " << full_path.value();
  ShownItems().push_back(full_path);
}

std::vector<base::FilePath> TakeShownItemsForTesting() {
  return std::exchange(ShownItems(), {});
}

}  // namespace platform_util
