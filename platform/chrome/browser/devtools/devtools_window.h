// The developer tools of one inspected page: the step that brings the
// inspected page to the front, and DevTools docked into the page's view
// (their own page and where they put the inspected one).
#ifndef CHROME_BROWSER_DEVTOOLS_DEVTOOLS_WINDOW_H_
#define CHROME_BROWSER_DEVTOOLS_DEVTOOLS_WINDOW_H_

#include <memory>
#include <string>
#include <vector>

#include "chrome/browser/devtools/devtools_contents_resizing_strategy.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "url/gurl.h"

class Profile;

// Why DevTools were opened, as the caller tells it.
enum class DevToolsOpenedByAction {
  kUnknown = 0,
  kInspectorModeShortcut = 1,
  kToggleShortcut = 2,
  kContextMenuInspect = 3,
  kMainMenuOrMainShortcut = 4,
  kInspectLink = 6,
};

// A target DevTools attach to that is not a tab: an extension's background
// page, a service worker (an extension's or a site's).
struct DevToolsTarget {
  enum class Kind { kBackgroundPage, kServiceWorker };
  Kind kind = Kind::kBackgroundPage;
  // The page's or the worker script's URL.
  GURL url;
  // The extension's id, or the site worker's agent id.
  std::string id;
};

class DevToolsWindow : public content::WebContentsObserver {
 public:
  explicit DevToolsWindow(content::WebContents* inspected_web_contents);
  // Docked DevTools for `inspected_web_contents`, showing their own page.
  DevToolsWindow(content::WebContents* inspected_web_contents,
                 std::unique_ptr<content::WebContents> devtools_contents);
  DevToolsWindow(const DevToolsWindow&) = delete;
  DevToolsWindow& operator=(const DevToolsWindow&) = delete;
  ~DevToolsWindow() override;

  // Null once the inspected page is gone.
  content::WebContents* inspected_web_contents() const {
    return web_contents();
  }

  // Makes the inspected page the active tab of its browser and activates
  // the browser's window; nothing when no browser holds it.
  void ActivateInspectedTab();

  // The page of the DevTools docked to `inspected`, with where they put it;
  // null (and an empty strategy) when none are docked.
  static content::WebContents* GetInTabWebContents(
      content::WebContents* inspected,
      DevToolsContentsResizingStrategy* out_strategy);

  // Opens DevTools on `target` for `profile`. The stand-in has no DevTools
  // front end: every opening is kept, in order, for whoever asks.
  struct OpenedTarget {
    Profile* profile = nullptr;
    DevToolsTarget target;
    DevToolsOpenedByAction opened_by = DevToolsOpenedByAction::kUnknown;
  };
  static void OpenDevToolsWindowForTarget(Profile* profile,
                                          const DevToolsTarget& target,
                                          DevToolsOpenedByAction opened_by);
  static const std::vector<OpenedTarget>& GetOpenedTargets();
  static void ClearOpenedTargetsForTesting();

  // Where docked DevTools put the inspected page; the page's browser lays
  // its dock out again.
  void SetContentsResizingStrategy(
      const DevToolsContentsResizingStrategy& strategy);

 private:
  // Tells the DevTools controller of the browser that holds the inspected
  // page that the docked DevTools changed.
  void NotifyDockChanged();

  std::unique_ptr<content::WebContents> devtools_contents_;
  DevToolsContentsResizingStrategy strategy_;
};

#endif  // CHROME_BROWSER_DEVTOOLS_DEVTOOLS_WINDOW_H_
