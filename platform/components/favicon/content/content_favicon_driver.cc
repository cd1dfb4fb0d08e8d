#include "components/favicon/content/content_favicon_driver.h"

namespace favicon {

ContentFaviconDriver::ContentFaviconDriver(content::WebContents* contents)
    : content::WebContentsUserData<ContentFaviconDriver>(*contents) {}
ContentFaviconDriver::~ContentFaviconDriver() = default;

WEB_CONTENTS_USER_DATA_KEY_IMPL(ContentFaviconDriver);

}  // namespace favicon
