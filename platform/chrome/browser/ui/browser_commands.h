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
