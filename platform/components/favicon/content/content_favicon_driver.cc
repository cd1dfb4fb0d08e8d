#include "components/favicon/content/content_favicon_driver.h"

namespace favicon {

WEB_CONTENTS_USER_DATA_KEY_IMPL(ContentFaviconDriver);

}  // namespace favicon
