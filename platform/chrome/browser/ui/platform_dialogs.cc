/*
 * Keeps one process-wide list of the platform dialogs reported as shown, in call order, until it
 * is cleared.
 */
#include "chrome/browser/ui/platform_dialogs.h"

#include <utility>

#include "base/no_destructor.h"

namespace {

std::vector<PlatformDialogShown>& Shown() {
  static base::NoDestructor<std::vector<PlatformDialogShown>> shown;
  return *shown;
}

}  // namespace

void RecordPlatformDialogShown(std::string dialog,
                               const content::WebContents* contents,
                               std::vector<std::string> inputs) {
  Shown().push_back({std::move(dialog), contents, std::move(inputs)});
}

// Returns the live list, so a later record or clear can invalidate references to its elements.
const std::vector<PlatformDialogShown>& GetPlatformDialogsShown() {
  return Shown();
}

void ClearPlatformDialogsShownForTesting() {
  Shown().clear();
}
