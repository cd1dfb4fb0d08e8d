#include "chrome/browser/ui/browser_tabstrip.h"

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tab_helpers.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "url/gurl.h"

namespace chrome {

content::WebContents* AddTabAt(Browser* browser,
                               const GURL& url,
                               int index,
                               bool foreground) {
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
  raw->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(url));
  tab_strip->InsertWebContentsAt(index < 0 ? tab_strip->count() : index,
                                 std::move(contents), add_types);
  return raw;
}

}  // namespace chrome
