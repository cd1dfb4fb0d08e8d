/*
 * Carries out browser commands on the active tab's navigation controller and on the tab strip. The
 * history and reload functions look the active tab up at each call through ActiveController, and
 * do nothing when there is none. They record the user action before that check, so an attempt
 * without effect is counted too, whereas DuplicateTabAt records only once its check has passed.
 * The singleton functions scan the strip from index 0, reuse the first match, and otherwise end in
 * AddTabAt.
 */
#include "chrome/browser/ui/browser_commands.h"

#include "base/metrics/user_metrics.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/webui_url_constants.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
// Halvex: the close-tab command keeps the shell window's browser alive.
#include "halvex/browser/window/shell_empty_tab.h"
#include "url/gurl.h"

namespace chrome {

namespace {

// The controller belongs to the tab's contents, so the pointer must not outlive the tab; callers
// fetch it again instead of keeping it.
content::NavigationController* ActiveController(Browser* browser) {
  content::WebContents* contents =
      browser->tab_strip_model()->GetActiveWebContents();
  return contents ? &contents->GetController() : nullptr;
}

}  // namespace

bool CanGoBack(Browser* browser) {
  content::NavigationController* controller = ActiveController(browser);
  return controller && controller->CanGoBack();
}

bool CanGoForward(Browser* browser) {
  content::NavigationController* controller = ActiveController(browser);
  return controller && controller->CanGoForward();
}

void GoBack(Browser* browser) {
  base::RecordAction(base::UserMetricsAction("Back"));
  // This check also proves that ActiveController is not null in the next call, which dereferences
  // it untested.
  if (CanGoBack(browser)) {
    ActiveController(browser)->GoBack();
  }
}

void GoForward(Browser* browser) {
  base::RecordAction(base::UserMetricsAction("Forward"));
  if (CanGoForward(browser)) {
    ActiveController(browser)->GoForward();
  }
}

void Reload(Browser* browser) {
  base::RecordAction(base::UserMetricsAction("Reload"));
  if (content::NavigationController* controller = ActiveController(browser)) {
    // The second argument asks for the repost check, so that reloading the result of a submitted
    // form does not silently send the form again.
    controller->Reload(content::ReloadType::NORMAL, true);
  }
}

void ReloadBypassingCache(Browser* browser) {
  base::RecordAction(base::UserMetricsAction("ReloadBypassingCache"));
  if (content::NavigationController* controller = ActiveController(browser)) {
    controller->Reload(content::ReloadType::BYPASSING_CACHE, true);
  }
}

void FocusLocationBar(Browser* browser) {
  base::RecordAction(base::UserMetricsAction("FocusLocation"));
  browser->window()->FocusLocationBar();
}

void CloseTab(Browser* browser) {
  base::RecordAction(base::UserMetricsAction("CloseTab_Accelerator"));
  // Halvex: nothing closes on the placeholder; the last real tab leaves the
  // placeholder behind.
  if (halvex::HandleShellCloseTab(browser)) {
    return;
  }
  // Works on the whole selection, not just the active tab: with three tabs selected, one command
  // asks to close all three.
  browser->tab_strip_model()->CloseSelectedTabs();
}

bool CanDuplicateTabAt(Browser* browser, int index) {
  TabStripModel* tab_strip = browser->tab_strip_model();
  // The range is tested before the lookup, so an index past the end gives false. A tab that has no
  // address yet has an empty, invalid URL and is refused below.
  if (!tab_strip->ContainsIndex(index)) {
    return false;
  }
  content::WebContents* contents = tab_strip->GetWebContentsAt(index);
  return contents && contents->GetVisibleURL().is_valid();
}

content::WebContents* DuplicateTabAt(Browser* browser, int index) {
  if (!CanDuplicateTabAt(browser, index)) {
    return nullptr;
  }
  base::RecordAction(base::UserMetricsAction("Duplicate"));
  // Copied, because GetVisibleURL returns a reference held by the tab while AddTabAt changes the
  // strip. Only this address is passed on, so the copy starts without the source's back and
  // forward history. Duplicating tab 2 asks for the copy at index 3.
  const GURL url =
      browser->tab_strip_model()->GetWebContentsAt(index)->GetVisibleURL();
  return AddTabAt(browser, url, index + 1, /*foreground=*/true);
}

content::WebContents* ShowSingletonTab(Browser* browser, const GURL& url) {
  TabStripModel* tab_strip = browser->tab_strip_model();
  // Addresses are compared whole, so a different query or fragment is no match and leads to a new
  // tab.
  for (int i = 0; i < tab_strip->count(); ++i) {
    content::WebContents* contents = tab_strip->GetWebContentsAt(i);
    // A page shown under another address (a rewritten internal one) is
    // matched by the address it loaded.
    if (contents->GetVisibleURL() == url ||
        contents->GetLastCommittedURL() == url) {
      tab_strip->ActivateTabAt(i);
      return contents;
    }
  }
  return AddTabAt(browser, url, -1, /*foreground=*/true);
}

content::WebContents* ShowSingletonTabOverwritingNTP(
    Browser* browser,
    const GURL& url,
    SingletonPathBehavior path_behavior) {
  TabStripModel* tab_strip = browser->tab_strip_model();
  const bool ignore_path =
      path_behavior == SingletonPathBehavior::kIgnoreAndNavigate;
  for (int i = 0; i < tab_strip->count(); ++i) {
    content::WebContents* contents = tab_strip->GetWebContentsAt(i);
    const GURL& shown = contents->GetVisibleURL();
    const bool match =
        ignore_path
            ? shown.scheme() == url.scheme() && shown.host() == url.host()
            : shown == url || contents->GetLastCommittedURL() == url;
    if (!match) {
      continue;
    }
    tab_strip->ActivateTabAt(i);
    // A tab already at the address is only activated, so its page is not loaded again. Under
    // kRespect a tab matched by its committed address is left as it is, even if it shows another
    // one.
    if (ignore_path && shown != url) {
      contents->GetController().LoadURLWithParams(
          content::NavigationController::LoadURLParams(url));
    }
    return contents;
  }
  // Reached only when no tab matched. Just the active tab can be reused; a new-tab page in the
  // background stays untouched.
  content::WebContents* active = tab_strip->GetActiveWebContents();
  if (active && active->GetVisibleURL().SchemeIs("chrome") &&
      active->GetVisibleURL().host() == chrome::kChromeUINewTabHost) {
    active->GetController().LoadURLWithParams(
        content::NavigationController::LoadURLParams(url));
    return active;
  }
  return AddTabAt(browser, url, -1, /*foreground=*/true);
}

}  // namespace chrome
