#include "chrome/browser/ui/browser_tabstrip.h"

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tab_helpers.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "url/gurl.h"

namespace chrome {

namespace {

content::WebContents* InsertTab(Browser* browser,
                                const GURL& url,
                                int index,
                                bool foreground,
                                ui::PageTransition transition) {
  TabStripModel* tab_strip = browser->tab_strip_model();
  std::unique_ptr<content::WebContents> contents = content::WebContents::Create(
      content::WebContents::CreateParams(browser->profile()));
  content::WebContents* raw = contents.get();
  TabHelpers::AttachTabHelpers(raw);
  const int add_types =
      foreground
          ? (TabStripModel::ADD_ACTIVE | TabStripModel::ADD_INHERIT_OPENER)
          : TabStripModel::ADD_NONE;
  // The tab comes into the strip showing its address, as a new tab shows
  // the address it is loading; the session writes the whole tab then.
  content::NavigationController::LoadURLParams params(url);
  params.transition_type = transition;
  raw->GetController().LoadURLWithParams(params);
  tab_strip->InsertWebContentsAt(index < 0 ? tab_strip->count() : index,
                                 std::move(contents), add_types);
  return raw;
}

}  // namespace

content::WebContents* AddTabAt(Browser* browser,
                               const GURL& url,
                               int index,
                               bool foreground) {
  return InsertTab(browser, url, index, foreground, ui::PAGE_TRANSITION_LINK);
}

content::WebContents* AddSelectedTabWithURL(Browser* browser,
                                            const GURL& url,
                                            ui::PageTransition transition) {
  if (!url.is_valid()) {
    return nullptr;
  }
  return InsertTab(browser, url, -1, /*foreground=*/true, transition);
}

}  // namespace chrome
