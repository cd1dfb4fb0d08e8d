/*
 * Keeps the page's icon in two places: in the driver, for quick queries about the tab, and in the
 * visible navigation entry.
 */
#include "components/favicon/content/content_favicon_driver.h"

#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"

namespace favicon {

ContentFaviconDriver::ContentFaviconDriver(content::WebContents* contents)
    : content::WebContentsUserData<ContentFaviconDriver>(*contents) {}
ContentFaviconDriver::~ContentFaviconDriver() = default;

void ContentFaviconDriver::SetFavicon(const gfx::Image& favicon) {
  favicon_ = favicon;
  // Without a visible entry only the driver's copy changes. An empty image marks the entry's icon
  // as not valid.
  if (content::NavigationEntry* entry =
          GetWebContents().GetController().GetVisibleEntry()) {
    entry->GetFavicon().valid = !favicon.IsEmpty();
    entry->GetFavicon().image = favicon;
  }
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(ContentFaviconDriver);

}  // namespace favicon
