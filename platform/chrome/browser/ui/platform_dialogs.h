// The platform's own page dialogs have no views here: showing one records
// which dialog it was and what it was shown with, so that callers can check
// that a dialog Halvex declined still reached the platform, unchanged.
#ifndef CHROME_BROWSER_UI_PLATFORM_DIALOGS_H_
#define CHROME_BROWSER_UI_PLATFORM_DIALOGS_H_

#include <string>
#include <vector>

namespace content {
class WebContents;
}

struct PlatformDialogShown {
  // The dialog, e.g. "HungRendererDialog".
  std::string dialog;
  // The tab it was shown for; not owned, may be gone.
  const content::WebContents* contents = nullptr;
  // Its inputs, each as "name=value".
  std::vector<std::string> inputs;

  friend bool operator==(const PlatformDialogShown&,
                         const PlatformDialogShown&) = default;
};

void RecordPlatformDialogShown(std::string dialog,
                               const content::WebContents* contents,
                               std::vector<std::string> inputs = {});

// Every platform dialog shown since the last clear, oldest first.
const std::vector<PlatformDialogShown>& GetPlatformDialogsShown();
void ClearPlatformDialogsShownForTesting();

#endif  // CHROME_BROWSER_UI_PLATFORM_DIALOGS_H_
