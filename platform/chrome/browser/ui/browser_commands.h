// The browser's commands on its active tab and its tab strip.
#ifndef CHROME_BROWSER_UI_BROWSER_COMMANDS_H_
#define CHROME_BROWSER_UI_BROWSER_COMMANDS_H_

class Browser;
class GURL;

namespace content {
class WebContents;
}

namespace chrome {

bool CanGoBack(Browser* browser);
bool CanGoForward(Browser* browser);
void GoBack(Browser* browser);
void GoForward(Browser* browser);
void Reload(Browser* browser);
void ReloadBypassingCache(Browser* browser);
void FocusLocationBar(Browser* browser);
// The close-tab keyboard command: closes the selected tabs.
void CloseTab(Browser* browser);
// Whether the tab at |index| can be duplicated: it exists and has an
// address to load again.
bool CanDuplicateTabAt(Browser* browser, int index);
// Opens a copy of the tab at |index| right after it, in front; the copy's
// page, or null when the tab cannot be duplicated.
content::WebContents* DuplicateTabAt(Browser* browser, int index);
// Activates the tab that shows |url|, or opens it in a new foreground tab.
content::WebContents* ShowSingletonTab(Browser* browser, const GURL& url);
// How a singleton navigation matches a tab's path.
enum class SingletonPathBehavior {
  // The whole address must match.
  kRespect,
  // Same scheme and host match; the matching tab loads |url|.
  kIgnoreAndNavigate,
};
// As ShowSingletonTab, with the path behaviour; when no tab matches and
// the active tab shows the new-tab page, that tab loads |url| instead of a
// new tab opening.
content::WebContents* ShowSingletonTabOverwritingNTP(
    Browser* browser,
    const GURL& url,
    SingletonPathBehavior path_behavior);

}  // namespace chrome

#endif  // CHROME_BROWSER_UI_BROWSER_COMMANDS_H_
